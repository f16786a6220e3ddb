/*
 * Drives a small UI with presses, moves and releases and checks which objects receive events, in
 * what order, and what gets clicked, selected or dragged. One scene, a button with a label on a
 * panel, serves nearly all tests; recording triggers turn the events into text lines that can be
 * compared in order. Events look for a handler from the object under the pointer upwards, so
 * adding a trigger to an object changes the routing as well as the log. The later tests cover
 * operating a control by reference, where an empty string means success and other text gives the
 * reason for failure.
 */
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include "UiTestScene.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace wr {
namespace {

const char* name(EventTriggerType type) {
    // The enumerator's value is the index, so this order must match the order of the enum.
    constexpr const char* names[] = {"Enter", "Exit", "Down", "Up", "Click", "BeginDrag", "Drag", "EndDrag"};
    return names[static_cast<int>(type)];
}

// Records, as "Object:Event", every pointer event that reaches the object's trigger.
void recordAll(GameObject& object, std::vector<std::string>& log) {
    // The callbacks keep references to both the log and the object, so both must live as long as
    // events can arrive. The loop counts from 0 to EndDrag and relies on the types being
    // consecutive with EndDrag last.
    auto& trigger = object.addComponent<EventTrigger>();
    for (int t = 0; t <= static_cast<int>(EventTriggerType::EndDrag); ++t) {
        const auto type = static_cast<EventTriggerType>(t);
        trigger.addEntry(type).callback.add(
            [&log, &object, type](const PointerEventData&) { log.push_back(object.name + ":" + name(type)); });
    }
}

// A panel with a play button on it, a label on the button, and a free spot on the panel.
struct PlayScreen {
    test::UiScene ui;
    EventSystem& events = ui.world.module<EventSystem>();
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& panel = ui.panel(canvas, "Panel", {0, 0, 600, 400});
    // Rectangles are relative to the parent. On screen the button spans x 100 to 300 and y 100 to
    // 200, and the label x 150 to 250 and y 125 to 175, so both have their centre at (200, 150).
    Button& play = ui.button(panel, "Play", {100, 100, 200, 100});
    GameObject& label = ui.panel(play.gameObject(), "Label", {50, 25, 100, 50});
    int clicks = 0;

    // On the button but left of and below the label, so the button itself is hit.
    static constexpr Vec2 kOnPlay{120, 110};
    // The exact centre of both label and button; the label is the one hit.
    static constexpr Vec2 kOnLabel{200, 150};
    static constexpr Vec2 kOnPanel{500, 300};
    // Outside the 600x400 panel but still within the 1280x720 screen.
    static constexpr Vec2 kOffUi{900, 600};

    PlayScreen() {
        // The callback captures this object's address, so a PlayScreen has to stay where it was
        // built.
        play.onClick.add([this] { ++clicks; });
    }
    void tap(Vec2 at) {
        events.pointerDown(at);
        events.pointerUp(at);
    }
};

class EventSystemTest : public ::testing::Test, public PlayScreen {};

TEST_F(EventSystemTest, DownAndUpOnTheSameButtonIsOneClick) {
    tap(kOnPlay);
    EXPECT_EQ(clicks, 1);
    tap(kOnLabel);
    EXPECT_EQ(clicks, 2) << "the label's nearest click handler is the button";
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int expectedClicks;
    };
    // Every row also passes over the panel between press and release. The last row shows that such
    // a detour alone does not cost the click; only where the press and the release land decides.
    const Case cases[] = {
        {"down on the button, up on the panel", kOnPlay, kOnPanel, 0},
        {"down on the panel, up on the button", kOnPanel, kOnPlay, 0},
        {"down off the UI, up on the button", kOffUi, kOnPlay, 0},
        {"away and back, with nothing to drag", kOnPlay, kOnPlay, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        events.pointerDown(c.down);
        events.pointerMove(kOnPanel);
        events.pointerUp(c.up);
        EXPECT_EQ(clicks, c.expectedClicks);
    }
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    std::vector<std::string> log;
    recordAll(panel, log);
    tap(kOnPlay);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Click"), 0) << "the button is nearer";
    tap(kOnPanel);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Click"), 1);
}

TEST_F(EventSystemTest, ANonInteractableButtonSwallowsTheClickWithoutActing) {
    std::vector<std::string> log;
    recordAll(panel, log);
    // The button still counts as the nearest handler, so the click stops there and does not reach
    // the panel. Compare the disabled button in the next test.
    play.interactable = false;
    tap(kOnPlay);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Click"), 0);
}

TEST_F(EventSystemTest, ADisabledButtonIsNoHandlerSoTheClickGoesUp) {
    std::vector<std::string> log;
    recordAll(panel, log);
    play.setEnabled(false);
    tap(kOnPlay);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Click"), 1);
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingAnythingElseClearsIt) {
    struct Step {
        const char* what;
        std::function<void()> before;
        Vec2 at;
        GameObject* expected;
    };
    // The steps run in order on one scene. The first two steps that expect null follow one that
    // selected the button, which shows that a selection is cleared and not merely absent. The step
    // that makes the button non-interactable is last because nothing turns it back.
    const Step steps[] = {
        {"an interactable button", [] {}, kOnPlay, &play.gameObject()},
        {"the panel, which has no selectable", [] {}, kOnPanel, nullptr},
        {"its label", [] {}, kOnLabel, &play.gameObject()},
        {"nothing at all", [] {}, kOffUi, nullptr},
        {"a button that is not interactable", [this] { play.interactable = false; }, kOnPlay, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        events.pointerDown(s.at);
        EXPECT_EQ(events.currentSelectedGameObject(), s.expected) << "on press";
        events.pointerUp(s.at);
        EXPECT_EQ(events.currentSelectedGameObject(), s.expected) << "remembered after release";
    }
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughTheHierarchy) {
    std::vector<std::string> log;
    recordAll(panel, log);
    recordAll(label, log);
    events.pointerDown(kOnLabel);
    // Enter reaches both recorded objects on the way up, the inner one first, while Down goes only
    // to the nearest handler, so there is no Panel:Down.
    EXPECT_EQ(log, (std::vector<std::string>{"Label:Enter", "Panel:Enter", "Label:Down"}));
    log.clear();
    events.pointerMove(kOnPanel);
    // One move is enough to pass the threshold, and it delivers both BeginDrag and the first Drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Label:Exit", "Label:BeginDrag", "Label:Drag"}))
        << "still over the panel, so it is not left; the label takes the drag it was pressed for";
    log.clear();
    events.pointerUp(kOnPanel);
    EXPECT_EQ(log, (std::vector<std::string>{"Label:Up", "Label:EndDrag", "Panel:Exit"}))
        << "no click: released over another handler; the touch ends over the panel";
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndKeepsTheClickOnTheSameObject) {
    std::vector<std::string> log;
    recordAll(label, log);
    events.pointerDown(kOnLabel);
    events.pointerMove(kOnLabel + Vec2{9, 0});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Label:BeginDrag"), 0) << "9 pixels is under the threshold";
    // Distance counts from the press point: this step is only 3 pixels beyond the last one, yet 12
    // from the press, and so the drag begins.
    events.pointerMove(kOnLabel + Vec2{12, 0});
    events.pointerMove(kOnLabel + Vec2{20, 0});
    events.pointerUp(kOnLabel + Vec2{20, 0});
    // The release at (220, 150) is still on the label, which ends at x 250, so the click survives
    // the drag. It comes after Up and before EndDrag.
    EXPECT_EQ(log, (std::vector<std::string>{"Label:Enter", "Label:Down", "Label:BeginDrag", "Label:Drag", "Label:Drag",
                                             "Label:Up", "Label:Click", "Label:EndDrag", "Label:Exit"}));
}

TEST_F(EventSystemTest, ADragTakenByAnotherObjectReleasesThePressWithoutAClick) {
    // The panel scrolls: its drag handler sits above the button that takes the press.
    auto& scroll = panel.addComponent<ScrollRect>();
    scroll.content = panel.getComponent<RectTransform>();
    events.pointerDown(kOnPlay);
    // The pointer is at (120, 140), still on the button, but 30 pixels is past the threshold and
    // the panel's scroll takes the drag. Without it, the release back on the button would click,
    // as in the away-and-back row above.
    events.pointerMove(kOnPlay + Vec2{0, 30});
    events.pointerUp(kOnPlay);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    // The trigger sits on the same object as the Button, and both handle the click. The exception
    // must not keep the button's own listener from running.
    auto& trigger = play.gameObject().addComponent<EventTrigger>();
    trigger.addEntry(EventTriggerType::PointerClick).callback.add([](const PointerEventData&) {
        throw std::runtime_error("boom");
    });
    tap(kOnPlay);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(ui.logged.lines.size(), 1u);
    EXPECT_EQ(ui.logged.lines[0], "PointerClick on Canvas/Panel/Play failed: boom");
}

TEST_F(EventSystemTest, TheEventDataTellsWhereAndWhat) {
    PointerEventData seen;
    auto& trigger = label.addComponent<EventTrigger>();
    // Copies the data, so it can be checked after the call has returned.
    trigger.addEntry(EventTriggerType::Drag).callback.add([&](const PointerEventData& d) { seen = d; });
    events.pointerDown(kOnLabel);
    events.pointerMove(kOnLabel + Vec2{30, 5});
    EXPECT_EQ(seen.position, (kOnLabel + Vec2{30, 5}));
    EXPECT_EQ(seen.pressPosition, kOnLabel);
    // This is the first move after the press, so the delta equals the whole distance from the
    // press point.
    EXPECT_EQ(seen.delta, (Vec2{30, 5}));
    EXPECT_EQ(seen.pointerPress.get(), &label);
    EXPECT_EQ(seen.pointerDrag.get(), &label);
    EXPECT_TRUE(seen.dragging);
    events.pointerUp(kOnLabel);
}

TEST_F(EventSystemTest, ASecondPressReleasesTheFirstWithoutAClick) {
    std::vector<std::string> log;
    recordAll(label, log);
    events.pointerDown(kOnLabel);
    // No release came before this press. The label gets its Up and Exit but no Click, and as this
    // point is off the label, the log shows nothing of the second press.
    events.pointerDown(kOnPlay);
    events.pointerUp(kOnPlay);
    EXPECT_EQ(log, (std::vector<std::string>{"Label:Enter", "Label:Down", "Label:Up", "Label:Exit"}));
    EXPECT_EQ(clicks, 1) << "the second press is a tap of its own";
}

TEST_F(EventSystemTest, MovesWithoutAPressAreIgnored) {
    std::vector<std::string> log;
    recordAll(panel, log);
    events.pointerMove(kOnPanel);
    events.pointerUp(kOnPanel);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(events.pointerPressed());
}

// pressControl: what the headless runner's "click" does.
class PressControlTest : public EventSystemTest {};

TEST_F(PressControlTest, PressesAButtonAtTheCentreOfItsRectangle) {
    // The button's centre lies on the label, which handles nothing itself, so the press passes up
    // to the button.
    EXPECT_EQ(events.pressControl(play.gameObject()), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.currentSelectedGameObject(), &play.gameObject());
}

TEST_F(PressControlTest, PressesAnEventTriggerLikeAPerson) {
    std::vector<std::string> log;
    recordAll(panel, log);
    // The panel's centre (300, 200) is on the button: move the button out of the way.
    test::UiScene::placeAt(play.gameObject(), {0, 0, 50, 50});
    EXPECT_EQ(events.pressControl(panel), "");
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click", "Panel:Exit"}));
}

TEST_F(PressControlTest, SaysWhyAControlCannotBePressed) {
    // The function prepares a scene and returns the control to press. It gets the scene as an
    // argument because each row is run on a new one.
    struct Case {
        const char* what;
        std::function<GameObject&(PlayScreen&)> arrange;
        std::string expected;
    };
    const Case cases[] = {
        {"inactive itself",
         [](PlayScreen& t) -> GameObject& {
             t.play.gameObject().setActive(false);
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is inactive"},
        {"inside an inactive panel",
         [](PlayScreen& t) -> GameObject& {
             // Only the parent is switched off, yet the message names the button, since that is
             // the control asked for.
             t.panel.setActive(false);
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is inactive"},
        {"not interactable",
         [](PlayScreen& t) -> GameObject& {
             t.play.interactable = false;
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is not interactable"},
        {"button disabled",
         [](PlayScreen& t) -> GameObject& {
             t.play.setEnabled(false);
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is disabled"},
        {"covered by an overlay on a later canvas",
         [](PlayScreen& t) -> GameObject& {
             GameObject& overlayCanvas = t.ui.canvas("Overlay", 1);
             t.ui.panel(overlayCanvas, "Dim", {0, 0, 1280, 720});
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is covered by Overlay/Dim"},
        {"covered by a later sibling",
         [](PlayScreen& t) -> GameObject& {
             // Covers x 150 to 250 and y 120 to 170, which includes the button's centre (200,
             // 150). The rest of the button stays free, so it is the centre that counts.
             t.ui.panel(t.panel, "Popup", {150, 120, 100, 50});
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is covered by Canvas/Panel/Popup"},
        {"covered by a handler of its own child",
         [](PlayScreen& t) -> GameObject& {
             // The label lies over the centre in the other rows too, but it only blocks the button
             // once it handles events itself.
             t.label.addComponent<EventTrigger>();
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is covered by Canvas/Panel/Play/Label"},
        {"nothing to press on it", [](PlayScreen& t) -> GameObject& { return t.label; },
         "Canvas/Panel/Play/Label has no Button, Toggle or EventTrigger"},
        {"off screen",
         [](PlayScreen& t) -> GameObject& {
             // The reported point is the centre: 2000 plus half the width of 200, and 100 plus
             // half the height of 100, gives (2100, 150).
             t.play.gameObject().getComponent<RectTransform>()->anchoredPosition = {2000, 100};
             return t.play.gameObject();
         },
         "Canvas/Panel/Play is off screen at (2100, 150)"},
        {"no raycast target",
         [](PlayScreen& t) -> GameObject& {
             // Label, button and panel all lie under the centre point, so all three must stop
             // being targets before nothing is hit there.
             t.play.gameObject().getComponent<Image>()->raycastTarget = false;
             t.label.getComponent<Image>()->raycastTarget = false;
             t.panel.getComponent<Image>()->raycastTarget = false;
             return t.play.gameObject();
         },
         "Canvas/Panel/Play has no raycast target at its centre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScreen fresh;
        GameObject& control = c.arrange(fresh);
        EXPECT_EQ(fresh.events.pressControl(control), c.expected);
        EXPECT_EQ(fresh.clicks, 0);
        // A refusal must not leave a press behind.
        EXPECT_FALSE(fresh.events.pointerPressed());
    }
}

class SetToggleTest : public EventSystemTest {
protected:
    Toggle& toggle = makeToggle("Run", {400, 100, 100, 100});
    std::vector<bool> changes;

    Toggle& makeToggle(const std::string& toggleName, Rect r) {
        GameObject& o = ui.panel(panel, toggleName, r);
        auto& t = o.addComponent<Toggle>();
        // Sets the starting value before the listener is added and without notifying, so the
        // recorded changes hold only what the tests cause. This also runs before the vector of
        // changes is constructed, so nothing may fire here.
        t.setIsOnWithoutNotify(false);
        t.onValueChanged.add([this](bool on) { changes.push_back(on); });
        return t;
    }
};

TEST_F(SetToggleTest, ClicksOnlyWhenTheValueDiffers) {
    EXPECT_EQ(events.setToggle(toggle.gameObject(), false), "");
    EXPECT_TRUE(changes.empty()) << "already off: not clicked";
    EXPECT_EQ(events.setToggle(toggle.gameObject(), true), "");
    EXPECT_EQ(events.setToggle(toggle.gameObject(), true), "");
    EXPECT_EQ(events.setToggle(toggle.gameObject(), false), "");
    // Four calls give two changes, because those asking for the value already set do not click.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(SetToggleTest, SaysWhyItCouldNotSetIt) {
    EXPECT_EQ(events.setToggle(play.gameObject(), true), "Canvas/Panel/Play is not a toggle");
    toggle.interactable = false;
    EXPECT_EQ(events.setToggle(toggle.gameObject(), true), "Canvas/Panel/Run is not interactable");
    EXPECT_FALSE(toggle.isOn());

    toggle.interactable = true;
    GameObject& groupObject = ui.world.createObject("Group", &panel);
    auto& group = groupObject.addComponent<ToggleGroup>();
    toggle.group = &group;
    EXPECT_EQ(events.setToggle(toggle.gameObject(), true), "");
    // The click is made but the group keeps the toggle on, so the value has to be compared after
    // the click to report this.
    EXPECT_EQ(events.setToggle(toggle.gameObject(), false), "Canvas/Panel/Run stayed on when clicked")
        << "the last toggle on in a group that cannot be switched off";
}

} // namespace
} // namespace wr
