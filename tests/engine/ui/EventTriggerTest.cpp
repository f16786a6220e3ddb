/*
 * Checks how a trigger's entries answer pointer events: which fire, in what order, and what
 * happens when the entries change while one is firing. Real presses go through the event system to
 * a 100x100 control, and each listener adds its tag to a shared list that is compared as a whole.
 * A trigger takes part in the routing as soon as it is enabled, whatever entries it has.
 */
#include "engine/ui/EventTrigger.h"
#include "engine/ui/EventSystem.h"

#include "UiTestScene.h"

namespace wr {
namespace {

class EventTriggerTest : public ::testing::Test {
protected:
    test::UiScene ui;
    EventSystem& events = ui.world.module<EventSystem>();
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& control = ui.panel(canvas, "Control", {0, 0, 100, 100});
    EventTrigger& trigger = control.addComponent<EventTrigger>();
    std::vector<std::string> fired;

    void listen(EventTriggerType type, const std::string& tag) {
        // The tag is captured by copy, because the argument may be a temporary that is gone when
        // the event fires.
        trigger.addEntry(type).callback.add([this, tag](const PointerEventData&) { fired.push_back(tag); });
    }
    void tap() {
        events.pointerDown({50, 50});
        events.pointerUp({50, 50});
    }
};

TEST_F(EventTriggerTest, EachEntryFiresForItsOwnEventType) {
    listen(EventTriggerType::PointerClick, "click");
    listen(EventTriggerType::PointerDown, "down");
    listen(EventTriggerType::PointerUp, "up");
    listen(EventTriggerType::PointerEnter, "enter");
    listen(EventTriggerType::PointerExit, "exit");
    listen(EventTriggerType::BeginDrag, "begin");
    listen(EventTriggerType::Drag, "drag");
    listen(EventTriggerType::EndDrag, "end");
    // Entries were added in a different order from the one in which events arrive, so only the two
    // click entries depend on the order of adding.
    listen(EventTriggerType::PointerClick, "second click");

    tap();
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "down", "up", "click", "second click", "exit"}));
    fired.clear();
    events.pointerDown({50, 50});
    // 30 pixels start a drag, but x 80 is still on the control, so the release also clicks.
    events.pointerMove({80, 50});
    events.pointerUp({80, 50});
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click", "second click", "end",
                                               "exit"}));
}

TEST_F(EventTriggerTest, ANewEntryListensToPointerEnter) {
    // The new entry is given no type, so this tests the default.
    trigger.triggers.emplace_back().callback.add([this](const PointerEventData&) { fired.push_back("entered"); });
    events.pointerDown({50, 50});
    EXPECT_EQ(fired, (std::vector<std::string>{"entered"}));
    events.pointerUp({50, 50});
}

TEST_F(EventTriggerTest, RemovedEntriesNoLongerFire) {
    listen(EventTriggerType::PointerClick, "click");
    listen(EventTriggerType::PointerDown, "down");
    trigger.removeEntries(EventTriggerType::PointerClick);
    tap();
    EXPECT_EQ(fired, (std::vector<std::string>{"down"}));
    EXPECT_EQ(trigger.triggers.size(), 1u);
}

// What a help lesson does: the entry's action empties the entry when it first fires.
TEST_F(EventTriggerTest, AnEntryThatEmptiesItselfFiresOnce) {
    auto& entry = trigger.addEntry(EventTriggerType::PointerClick);
    entry.callback.add([this](const PointerEventData&) {
        fired.push_back("first");
        // Index 0 is the entry now firing, the only one on this trigger, so its list is emptied
        // while it is being called.
        trigger.triggers[0].callback.removeAll();
    });
    entry.callback.add([this](const PointerEventData&) { fired.push_back("second listener"); });
    tap();
    tap();
    EXPECT_EQ(fired, (std::vector<std::string>{"first"})) << "emptying stops the entry's other listeners at once";
}

TEST_F(EventTriggerTest, EntriesAddedWhileFiringCountFromTheNextEvent) {
    trigger.addEntry(EventTriggerType::PointerClick).callback.add([this](const PointerEventData&) {
        fired.push_back("click");
        // The size is 2 on the first tap and 3 from then on, so just one entry is added. It misses
        // the tap that added it and fires on the second.
        if (trigger.triggers.size() == 2) listen(EventTriggerType::PointerClick, "added");
    });
    listen(EventTriggerType::PointerClick, "other");
    tap();
    EXPECT_EQ(fired, (std::vector<std::string>{"click", "other"}));
    tap();
    EXPECT_EQ(fired, (std::vector<std::string>{"click", "other", "click", "other", "added"}));
}

TEST_F(EventTriggerTest, ItTakesEveryEventSoNoneReachesAHandlerAbove) {
    GameObject& child = ui.panel(control, "Child", {0, 0, 50, 50});
    auto& childTrigger = child.addComponent<EventTrigger>();
    listen(EventTriggerType::PointerClick, "parent click");
    childTrigger.addEntry(EventTriggerType::PointerDown); // no click entry on the child
    // The child covers this point and takes the click although it has only a Down entry, so the
    // parent hears nothing.
    events.pointerDown({25, 25});
    events.pointerUp({25, 25});
    EXPECT_TRUE(fired.empty());
    // Once disabled, the child's trigger is passed over and the same tap reaches the parent.
    childTrigger.setEnabled(false);
    events.pointerDown({25, 25});
    events.pointerUp({25, 25});
    EXPECT_EQ(fired, (std::vector<std::string>{"parent click"}));
}

} // namespace
} // namespace wr
