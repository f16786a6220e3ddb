/*
 * Checks the mounted state of a Mountable: who hears of a change and in what order, when mounting
 * is allowed, and where the rider sits. The mount's own events and the world's notices are written
 * to one list, so a single comparison shows their order. No rider takes part; the tests switch the
 * state directly.
 */
#include "RidingTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::addMount;
using kittest::kFrame;
using kittest::NoticeRecorder;
using test::LogCapture;

class MountableTest : public ::testing::Test {
protected:
    MountableTest() {
        world.beginBuild();
        mount = &addMount(world, "Horse", {});
        world.endBuild();
        // The handler appends to the recorder's own list, under the prefix "event." to tell it
        // from "notice.".
        mountedHeard = mount->onMounted.connect(
            [this](AnimalController& a) { notices.calls.push_back("event.mounted " + a.gameObject().name); });
        dismountedHeard = mount->onDismounted.connect(
            [this](AnimalController& a) { notices.calls.push_back("event.dismounted " + a.gameObject().name); });
    }

    World world;
    NoticeRecorder notices{world};
    Mountable* mount = nullptr;
    Connection mountedHeard;
    Connection dismountedHeard;
};

TEST_F(MountableTest, RaisesItsOwnEventBeforeTheWorldsNotice) {
    mount->setMounted(true);
    EXPECT_TRUE(mount->isMounted());
    mount->setMounted(false);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"event.mounted Horse", "notice.mounted Horse",
                                                       "event.dismounted Horse", "notice.dismounted Horse"}));
}

TEST_F(MountableTest, SettingTheStateItAlreadyHasCallsNothing) {
    struct Case {
        bool start, again;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.start);
        mount->setMounted(c.start);
        // Reaching the start state may itself have been a change, as it is for true, so what it
        // recorded is dropped before the repeat.
        notices.calls.clear();
        mount->setMounted(c.again);
        EXPECT_TRUE(notices.calls.empty());
        EXPECT_EQ(mount->isMounted(), c.start);
    }
}

TEST_F(MountableTest, WithoutAnAnimalTheStateChangesButNobodyIsTold) {
    LogCapture log(world);
    GameObject& cart = world.createObject("Cart");
    auto& bare = cart.addComponent<Mountable>();
    bare.setMounted(true);
    EXPECT_TRUE(bare.isMounted());
    // The missing animal is logged once and the state still changes; there is no animal to pass to
    // the listeners.
    EXPECT_EQ(log.countContaining("has no AnimalController"), 1);
    EXPECT_TRUE(notices.calls.empty());
}

TEST_F(MountableTest, OnlyAnActiveFreeLiveMountCanBeMounted) {
    struct Case {
        const char* name;
        std::function<void(Mountable&)> spoil;
    };
    const std::vector<Case> cases = {
        {"switched off", [](Mountable& m) { m.active = false; }},
        {"already mounted", [](Mountable& m) { m.setMounted(true); }},
        {"inactive object", [](Mountable& m) { m.gameObject().setActive(false); }},
        {"dead animal", [](Mountable& m) { m.animal()->getDamaged({1000}); }},
    };
    EXPECT_TRUE(mount->canBeMounted());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since a dead animal or a switched-off mount would spoil the
        // cases after it.
        World fresh;
        fresh.beginBuild();
        Mountable& m = addMount(fresh, "Horse", {});
        fresh.endBuild();
        fresh.frame(kFrame);
        // Without this check a mount that was unavailable from the start would pass the case for
        // the wrong reason.
        ASSERT_TRUE(m.canBeMounted());
        c.spoil(m);
        EXPECT_FALSE(m.canBeMounted());
    }
}

TEST_F(MountableTest, SeatIsTheMountPointOrElseTheAnimal) {
    EXPECT_EQ(&mount->seat(), &world.find("Horse/Seat")->transform());
    // This clears the reference alone; the Seat object stays in the world, yet seat() must fall
    // back to the mount's own transform.
    mount->mountPoint.reset();
    EXPECT_EQ(&mount->seat(), &mount->transform());
}

} // namespace
} // namespace wr
