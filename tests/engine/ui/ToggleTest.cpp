/*
 * Checks that a Toggle keeps its value, its check graphic and its listeners in step, whether it is
 * changed from code, by a click or by its ToggleGroup. The fixture's factory builds a toggle with
 * a check image and logs each change as the object's name plus on or off. That log gives both the
 * number and the order of notifications, which the group tests depend on.
 */
#include "engine/ui/Toggle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ToggleGroup.h"

#include "UiTestScene.h"

namespace wr {
namespace {

class ToggleTest : public ::testing::Test {
protected:
    test::UiScene ui;
    GameObject& canvas = ui.canvas("Canvas");
    std::vector<std::string> changes;

    // The graphic is set before the value so that the check is shown or hidden from the start. The
    // starting value is set silently and before the listener is added, so it leaves nothing in the
    // log. The listener holds a reference to the object, which must outlive the toggle's
    // notifications.
    Toggle& makeToggle(const std::string& name, bool on, GameObject* parent = nullptr) {
        GameObject& o = ui.panel(parent ? *parent : canvas, name, {0, 0, 50, 50});
        GameObject& check = ui.panel(o, "Check", {10, 10, 30, 30});
        auto& t = o.addComponent<Toggle>();
        t.graphic = check.getComponent<Image>();
        t.setIsOnWithoutNotify(on);
        t.onValueChanged.add([this, &o](bool value) { changes.push_back(o.name + (value ? " on" : " off")); });
        return t;
    }
    static bool checkShown(const Toggle& t) { return t.graphic->enabled(); }
};

TEST_F(ToggleTest, SettingFromCodeRaisesOnlyAChange) {
    struct Case {
        bool initial, set;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, true, {"T on"}},
        {true, false, {"T off"}},
        {true, true, {}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " -> " << c.set);
        // The log belongs to the fixture, so entries of the previous case would otherwise be
        // counted again.
        changes.clear();
        Toggle& t = makeToggle("T", c.initial);
        t.setIsOn(c.set);
        EXPECT_EQ(t.isOn(), c.set);
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(checkShown(t), c.set) << "the check graphic follows the value";
    }
}

TEST_F(ToggleTest, WithoutNotifyChangesTheValueAndGraphicSilently) {
    Toggle& t = makeToggle("T", false);
    t.setIsOnWithoutNotify(true);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(checkShown(t));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, TheGraphicMatchesTheAuthoredValueOnceStarted) {
    GameObject& o = ui.panel(canvas, "T", {0, 0, 50, 50});
    auto& t = o.addComponent<Toggle>();
    // Off is the telling value: an image is enabled by default, so the check would stay visible if
    // starting did not apply the value.
    t.setIsOnWithoutNotify(false);
    // Assigned after the value, as a scene builder may.
    t.graphic = ui.panel(o, "Check", {0, 0, 10, 10}).getComponent<Image>();
    ui.world.frame(1.0 / 60);
    EXPECT_FALSE(checkShown(t));
}

TEST_F(ToggleTest, AClickFlipsItUnlessItCannotAct) {
    auto& events = ui.world.module<EventSystem>();
    Toggle& t = makeToggle("T", false);
    events.pointerDown({25, 25});
    events.pointerUp({25, 25});
    EXPECT_TRUE(t.isOn());
    t.interactable = false;
    // The second click must leave the toggle on and the log at one entry.
    events.pointerDown({25, 25});
    events.pointerUp({25, 25});
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"T on"}));
}

TEST_F(ToggleTest, InAGroupTurningOneOnTurnsTheOthersOffFirst) {
    GameObject& groupObject = ui.world.createObject("Group", &canvas);
    auto& group = groupObject.addComponent<ToggleGroup>();
    Toggle& a = makeToggle("A", true);
    Toggle& b = makeToggle("B", false);
    Toggle& outside = makeToggle("Outside", true);
    // Joining a group after the value is set raises nothing; A is simply the one that is on.
    a.group = &group;
    b.group = &group;
    b.setIsOn(true);
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(outside.isOn()) << "not in the group";
    // With this order, a listener hearing that B is on has already heard that A went off.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
    // Each pass creates its own group and toggle, so the first pass's objects have no say in the
    // second.
    for (bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff);
        changes.clear();
        GameObject& groupObject = ui.world.createObject("Group", &canvas);
        auto& group = groupObject.addComponent<ToggleGroup>();
        group.allowSwitchOff = allowSwitchOff;
        Toggle& a = makeToggle("A", true);
        a.group = &group;
        a.setIsOn(false);
        EXPECT_EQ(a.isOn(), !allowSwitchOff);
        EXPECT_EQ(changes.size(), allowSwitchOff ? 1u : 0u) << "staying on is no change";
        // This matters in the pass without allowSwitchOff, where A is still on because the group
        // refused. Once the group is inactive, the same call succeeds.
        groupObject.setActive(false);
        a.setIsOn(false);
        EXPECT_FALSE(a.isOn()) << "an inactive group does not hold its toggles";
    }
}

} // namespace
} // namespace wr
