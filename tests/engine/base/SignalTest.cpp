/*
 * Checks how signals call their listeners and how connections end them, including copies, moves
 * and changes made in the middle of a raise. Most tests let listeners write to a local log or
 * counter, raise the signal, and compare what was heard. A listener given to add stays with the
 * signal, while one given to connect lasts only as long as the returned connection. The later
 * tests cover the variant that only its owner may raise, through a small class that stands in for
 * such an owner.
 */
#include "engine/base/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;

TEST(Signal, ListenersAreCalledInOrderAndEndWithTheirConnections) {
    Signal<int> signal;
    signal(1); // nobody listens yet
    std::vector<std::string> heard;
    signal.add([&](int v) { heard.push_back("a" + std::to_string(v)); });
    {
        // The connection must be kept in a variable: its destructor at the end of this block is
        // what removes the listener, so "b3" is not heard.
        Connection b = signal.connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
        EXPECT_TRUE(b.connected());
        signal(2);
    }
    signal(3);
    EXPECT_THAT(heard, ElementsAre("a2", "b2", "a3"));
    EXPECT_EQ(signal.listenerCount(), 1u);
    signal.removeAll();
    EXPECT_EQ(signal.listenerCount(), 0u);
}

// An empty function kept as a listener would throw std::bad_function_call at whoever
// raised the signal, and the listeners after it would never hear.
TEST(Signal, AnEmptyListenerIsNotKeptSoRaisingStillCallsTheOthers) {
    Signal<int> signal;
    int heard = 0;
    signal.add(Signal<int>::Listener{});
    // Connecting an empty function still returns a connection, one that reads as disconnected from
    // the start.
    Connection none = signal.connect(Signal<int>::Listener{});
    signal.add([&](int v) { heard += v; });
    EXPECT_NO_THROW(signal(3));
    EXPECT_EQ(heard, 3);
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST(Signal, ACopyStartsWithoutListenersAndNeitherSideHearsTheOther) {
    Signal<> original;
    int originalHeard = 0, copyHeard = 0;
    original.add([&] { ++originalHeard; });
    // Copying a signal copies no listeners, so an object holding one can be copied without its
    // copy calling back into the listeners of the first.
    Signal<> copy = original;
    EXPECT_EQ(copy.listenerCount(), 0u);
    copy();
    EXPECT_EQ(originalHeard, 0);
    copy.add([&] { ++copyHeard; });
    original();
    EXPECT_EQ(originalHeard, 1);
    EXPECT_EQ(copyHeard, 0);
}

TEST(Signal, CopyAssigningKeepsTheTargetsOwnListeners) {
    Signal<> source, target;
    int sourceHeard = 0, targetHeard = 0;
    source.add([&] { ++sourceHeard; });
    Connection kept = target.connect([&] { ++targetHeard; });
    // Assignment leaves both lists as they were: the target neither takes over the source's
    // listener nor loses its own.
    target = source;
    target();
    EXPECT_EQ(targetHeard, 1);
    EXPECT_EQ(sourceHeard, 0);
    EXPECT_TRUE(kept.connected());
}

TEST(Signal, AMoveCarriesTheListenersAndTheirConnections) {
    Signal<int> from;
    std::vector<int> heard;
    Connection c = from.connect([&](int v) { heard.push_back(v); });
    Signal<int> to = std::move(from);
    from(1); // NOLINT(bugprone-use-after-move): a moved-from signal is empty, not broken
    EXPECT_EQ(from.listenerCount(), 0u);
    to(2);
    EXPECT_THAT(heard, ElementsAre(2));
    // The connection was made on the signal moved from, yet it has to reach the listener at its
    // new place.
    c.disconnect();
    to(3);
    EXPECT_THAT(heard, ElementsAre(2)) << "the carried connection still ends the listener";
}

TEST(Signal, MoveAssigningDropsTheTargetsFormerListeners) {
    Signal<> from, to;
    int fromHeard = 0, toHeard = 0;
    from.add([&] { ++fromHeard; });
    Connection former = to.connect([&] { ++toHeard; });
    to = std::move(from);
    to();
    EXPECT_EQ(fromHeard, 1);
    EXPECT_EQ(toHeard, 0);
    // The replaced listener is gone for good, and its connection has to notice.
    EXPECT_FALSE(former.connected());
}

// A growing vector moves its elements only when the move cannot throw; otherwise it copies
// them, and every listener would be left behind.
TEST(Signal, ListenersStayWithTheirElementsInAGrowingVector) {
    static_assert(std::is_nothrow_move_constructible_v<Signal<int>>);
    static_assert(std::is_nothrow_move_assignable_v<Signal<int>>);
    struct Record {
        std::string name;
        Signal<int> changed;
    };
    static_assert(std::is_nothrow_move_constructible_v<Record>);
    std::vector<Record> records;
    std::vector<std::string> heard;
    records.push_back({"first", {}});
    records[0].changed.add([&](int v) { heard.push_back("first " + std::to_string(v)); });
    // These additions outgrow the vector's storage, which moves the records to new memory several
    // times.
    for (int i = 0; i < 50; ++i) records.push_back({"more", {}});
    // Inserting at the front shifts "first" to index 1, and the erase below brings it back to 0.
    // Both go through the moves of the record and its signal.
    records.insert(records.begin(), Record{"front", {}});
    records[1].changed(7);
    EXPECT_THAT(heard, ElementsAre("first 7"));
    records.erase(records.begin());
    records[0].changed(8);
    EXPECT_THAT(heard, ElementsAre("first 7", "first 8"));
}

TEST(Signal, ListenersMayDisconnectAndConnectWhileItIsRaised) {
    Signal<> signal;
    std::vector<std::string> heard;
    Connection second;
    Connection added;
    // The listener captures both connections by reference because they are assigned only later:
    // second after this call, added during the raise.
    Connection first = signal.connect([&] {
        heard.push_back("first");
        second.disconnect();
        added = signal.connect([&] { heard.push_back("added"); });
    });
    second = signal.connect([&] { heard.push_back("second"); });
    signal();
    EXPECT_THAT(heard, ElementsAre("first")) << "a removal counts at once, an addition from the next raise";
    heard.clear();
    // Without this, the next raise would log "first" again and connect yet another listener.
    first.disconnect();
    signal();
    EXPECT_THAT(heard, ElementsAre("added"));
}

TEST(Signal, AListenerMayDestroyTheSignalsOwner) {
    struct Owner {
        Signal<> gone;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> heard;
    owner->gone.add([&] {
        heard.push_back("first");
        // This destroys the signal while it is still calling its listeners. What the listeners
        // capture lives in the test, not in the owner, so the second one can still run.
        owner.reset();
    });
    owner->gone.add([&] { heard.push_back("second"); });
    owner->gone();
    EXPECT_THAT(heard, ElementsAre("first", "second")) << "the raise ends over the list it started with";
    EXPECT_EQ(owner, nullptr);
}

TEST(Signal, AConnectionOutlivingItsSignalReadsDisconnected) {
    Connection c;
    {
        Signal<> signal;
        c = signal.connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    // Disconnecting must not reach for the signal, which no longer exists.
    c.disconnect(); // harmless
}

// Only the owner raises; the test is that owner, everyone else can only connect.
class Announcer {
public:
    // The first template argument names the class allowed to raise; the rest are the listener's
    // parameters.
    OwnedSignal<Announcer, const std::string&> announced;
    void announce(const std::string& what) { announced.raise(what); }
};

// Asks whether a raise written outside the class would compile. Access counts in a requires
// expression, so an inaccessible raise makes the concept false instead of breaking the build.
template <typename T>
concept RaisableFromOutside = requires(T& t) {
    t.announced.raise(std::string());
};

TEST(OwnedSignal, AnyoneConnectsButOnlyTheOwnerRaises) {
    static_assert(!RaisableFromOutside<Announcer>, "raising is the owner's alone");
    Announcer announcer;
    std::vector<std::string> heard;
    {
        Connection listening = announcer.announced.connect([&](const std::string& w) { heard.push_back(w); });
        EXPECT_EQ(announcer.announced.listenerCount(), 1u);
        announcer.announce("dawn");
    }
    announcer.announce("dusk");
    EXPECT_THAT(heard, ElementsAre("dawn"));
    EXPECT_EQ(announcer.announced.listenerCount(), 0u);
}

TEST(OwnedSignal, AnEmptyListenerIsNotKeptSoTheOwnerStillReachesTheOthers) {
    Announcer announcer;
    std::vector<std::string> heard;
    Connection none = announcer.announced.connect({});
    Connection listening = announcer.announced.connect([&](const std::string& w) { heard.push_back(w); });
    EXPECT_NO_THROW(announcer.announce("dawn"));
    EXPECT_THAT(heard, ElementsAre("dawn"));
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(announcer.announced.listenerCount(), 1u);
}

TEST(OwnedSignal, AReceiverThatIsGoneHearsNothing) {
    struct Receiver {
        // The listener captures this, so a receiver must stay at one address while connected; the
        // test holds it through a unique_ptr.
        explicit Receiver(Announcer& a, std::vector<std::string>& log)
            : connection(a.announced.connect([this, &log](const std::string& w) { log.push_back(name + " " + w); })) {}
        std::string name = "receiver";
        // Declared after name so that it is destroyed first: the listener reads name and must be
        // disconnected before name goes away.
        Connection connection;
    };
    Announcer announcer;
    std::vector<std::string> heard;
    auto receiver = std::make_unique<Receiver>(announcer, heard);
    announcer.announce("one");
    receiver.reset();
    announcer.announce("two");
    EXPECT_THAT(heard, ElementsAre("receiver one"));
}

} // namespace
} // namespace wr
