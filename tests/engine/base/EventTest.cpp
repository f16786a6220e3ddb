/*
 * Checks the order, lifetime and re-entrancy rules of Event, then its use by Log. Listeners join
 * through add(), which gives nothing back, or through connect(), whose Connection ends the
 * subscription when it is destroyed. Most of the harder cases change the event while it is being
 * raised: removals count at once, additions wait for the next raise, and a raise that has begun
 * survives the destruction of its event. Each test records its calls in order and compares them
 * with the expected list.
 */
#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersAreCalledInTheOrderAddedWithTheArgument) {
    Event<int> event;
    std::vector<std::string> heard;
    event.add([&](int v) { heard.push_back("a" + std::to_string(v)); });
    // The result must be kept in a variable. A discarded Connection would be destroyed at the end
    // of the statement, and the listener would leave before the raise.
    Connection b = event.connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    event.add([&](int v) { heard.push_back("c" + std::to_string(v)); });
    event(4);
    EXPECT_THAT(heard, ElementsAre("a4", "b4", "c4"));
    EXPECT_EQ(event.listenerCount(), 3u);
}

TEST(EventTest, AnEventWithoutArgumentsCanBeRaisedWithNoListeners) {
    Event<> event;
    event();
    int calls = 0;
    event.add([&] { ++calls; });
    event();
    event();
    EXPECT_EQ(calls, 2);
}

TEST(EventTest, AnEmptyListenerIsNotKeptSoRaisingStillCallsTheOthers) {
    Event<int> event;
    int heard = 0;
    // The empty listeners go in first, so a raise that failed on one of them would never reach the
    // real listener behind them.
    event.add(Event<int>::Listener{});
    Connection none = event.connect(Event<int>::Listener{});
    event.add([&](int v) { heard += v; });
    EXPECT_NO_THROW(event(3));
    EXPECT_EQ(heard, 3);
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(EventTest, AConnectionDisconnectsWhenItEnds) {
    Event<> event;
    int calls = 0;
    {
        Connection connection = event.connect([&] { ++calls; });
        EXPECT_TRUE(connection.connected());
        event();
    }
    event();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(EventTest, MovingAConnectionKeepsOneSubscription) {
    Event<> event;
    int first = 0, second = 0;
    Connection a = event.connect([&] { ++first; });
    // The subscription passes to the new object. The emptied one must not end it when it is
    // destroyed.
    Connection moved(std::move(a));
    EXPECT_FALSE(a.connected()); // NOLINT(bugprone-use-after-move): the moved-from state is what is checked
    EXPECT_TRUE(moved.connected());
    event();
    EXPECT_EQ(first, 1) << "a moved connection still listens";

    Connection b = event.connect([&] { ++second; });
    // Two subscriptions meet here: the one held so far ends, and the one from b takes its place,
    // which leaves one listener in the event.
    moved = std::move(b);
    event();
    EXPECT_EQ(first, 1) << "assigning over a connection ends the old subscription";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(EventTest, DisconnectingByHandOrRemovingAllStopsTheCalls) {
    Event<> event;
    int kept = 0, dropped = 0;
    Connection connection = event.connect([&] { ++dropped; });
    event.add([&] { ++kept; });
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
    event();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 1);

    // This also reaches listeners joined by add(), which have no Connection to remove them with.
    event.removeAll();
    event();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(EventTest, AConnectionMayOutliveItsEvent) {
    // Declared outside the block so that it is destroyed after the event. Both disconnect() and
    // the destructor then run with the event gone and must not touch it.
    Connection connection;
    {
        Event<int> event;
        connection = event.connect([](int) {});
    }
    EXPECT_FALSE(connection.connected());
    connection.disconnect();
}

TEST(EventTest, RemovalsDuringARaiseTakeEffectAtOnce) {
    struct Case {
        const char* name;
        int remover; // the listener that removes
        int victim;  // the one removed; -1 for all
        std::vector<std::string> firstRaise, secondRaise;
    };
    // A listener removed before its turn is skipped in the same raise: when 0 removes 2, only 0
    // and 1 are heard. One that has already run, or is running, stays in the first list and is
    // missing only from the second.
    const Case cases[] = {
        {"a listener removes itself", 1, 1, {"0", "1", "2"}, {"0", "2"}},
        {"an earlier listener removes a later one", 0, 2, {"0", "1"}, {"0", "1"}},
        {"a later listener removes an earlier one", 2, 0, {"0", "1", "2"}, {"1", "2"}},
        {"a listener removes its neighbour", 0, 1, {"0", "2"}, {"0", "2"}},
        {"a listener removes all", 1, -1, {"0", "1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        std::vector<std::string> heard;
        // Sized in advance, because the listeners reach into it by index and disconnect entries
        // while the event is being raised.
        std::vector<Connection> connections(3);
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value, as the loop variable is gone by the time the
            // listener runs.
            connections[i] = event.connect([&, i] {
                heard.push_back(std::to_string(i));
                if (i != c.remover) return;
                if (c.victim < 0)
                    event.removeAll();
                else
                    connections[c.victim].disconnect();
            });
        }
        event();
        EXPECT_EQ(heard, c.firstRaise);
        heard.clear();
        event();
        EXPECT_EQ(heard, c.secondRaise);
    }
}

TEST(EventTest, ListenersAddedDuringARaiseAreCalledFromTheNextRaiseOn) {
    Event<> event;
    std::vector<std::string> heard;
    bool added = false;
    event.add([&] {
        heard.push_back("first");
        // Without this flag every raise would add another late listener, and the second raise
        // would leave a third one waiting.
        if (added) return;
        added = true;
        event.add([&] { heard.push_back("late"); });
    });
    event();
    EXPECT_THAT(heard, ElementsAre("first"));
    event();
    EXPECT_THAT(heard, ElementsAre("first", "first", "late"));
}

TEST(EventTest, ARemovalInsideANestedRaiseIsSeenByTheOuterRaise) {
    Event<> event;
    std::vector<std::string> heard;
    int depth = 0;
    // Declared before they are connected, so that b's listener can refer to its own Connection.
    Connection a, b, c;
    a = event.connect([&] {
        heard.push_back("a");
        // Only the very first call raises again, otherwise the nesting would never end. The
        // counter is not reset, so the raise after heard.clear() stays flat and gives just a and
        // c.
        if (depth++ == 0) event();
    });
    b = event.connect([&] {
        heard.push_back("b");
        b.disconnect();
    });
    c = event.connect([&] { heard.push_back("c"); });
    event();
    // The inner raise calls a, b (which leaves) and c; the outer one goes on past b to c.
    EXPECT_THAT(heard, ElementsAre("a", "a", "b", "c", "c"));
    heard.clear();
    event();
    EXPECT_THAT(heard, ElementsAre("a", "c"));
}

TEST(EventTest, AListenerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> heard;
    owner->changed.add([&] {
        heard.push_back("first");
        // Destroys the event while its first listener is still running. The second is heard all
        // the same, so the raise must keep the listeners alive until it finishes. This differs
        // from removeAll(), which silences those whose turn has not come.
        owner.reset();
    });
    owner->changed.add([&] { heard.push_back("second"); });
    owner->changed();
    EXPECT_EQ(owner, nullptr);
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST(LogTest, WrittenLinesReachEveryListener) {
    Log log;
    std::vector<std::string> lines;
    {
        // The connection lasts only for this block, so the line written after it reaches no one.
        Connection connection = log.messageReceived.connect([&](const std::string& line) { lines.push_back(line); });
        log.write("Scene not found: Moon");
    }
    log.write("unheard");
    EXPECT_THAT(lines, ElementsAre("Scene not found: Moon"));
}

TEST(LogTest, WritingWithNoListenerIsHarmless) {
    Log log;
    // Lines are passed on only to current listeners, so writing with none must simply do nothing.
    log.write("nobody hears this");
    EXPECT_EQ(log.messageReceived.listenerCount(), 0u);
}

} // namespace
} // namespace wr
