/*
 * Follows a key shortcut from table lookup to button click: the default bindings, rebinding from
 * text, finding a control in a scene, and pressing it. A lookup that misses gives a null pointer,
 * while rebinding and pressing return a string that is empty on success and otherwise says what
 * went wrong. Each test builds its own table or scene, so changes made in one don't reach another.
 */
#include "engine/render/ControlShortcuts.h"

#include "ControlsScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

TEST(ControlShortcuts, TheDefaultKeysPressTheDocumentedControls) {
    const auto shortcuts = defaultControlShortcuts();
    struct Case {
        SDL_Keycode key;
        const char* control;
    };
    const Case cases[] = {
        {SDLK_SPACE, "JumpButton"},     {SDLK_f, "AttackButton"},     {SDLK_LCTRL, "AttackButton"},
        {SDLK_e, "ActionButton"},       {SDLK_LSHIFT, "SpeedButton"}, {SDLK_RSHIFT, "SpeedButton"},
        {SDLK_q, "ChangeWeaponButton"}, {SDLK_ESCAPE, "PauseButton"}, {SDLK_r, "StaminaToggle"},
        {SDLK_c, "CallAnimalButton"},   {SDLK_m, "MountButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const ControlShortcut* s = shortcutForKey(shortcuts, c.key);
        // Must be fatal, because the next check dereferences the pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->control, c.control);
    }
    // Steering and the help key are not shortcuts of a control.
    for (SDL_Keycode free : {SDLK_w, SDLK_a, SDLK_UP, SDLK_F1}) EXPECT_EQ(shortcutForKey(shortcuts, free), nullptr);
}

TEST(ControlShortcuts, RebindingPointsAnActionAtAnotherControl) {
    struct Case {
        const char* assignment;
        const char* expectedProblem; // part of it; "" when it is accepted
        const char* jumpControl;
    };
    const Case cases[] = {
        {"jump=Canvas/Controls/Jump", "", "Canvas/Controls/Jump"},
        {"jump=BigJump", "", "BigJump"},
        {"fly=Wings", "no action \"fly\"", "JumpButton"},
        {"jump", "is not ACTION=CONTROL", "JumpButton"},
        {"jump=", "is not ACTION=CONTROL", "JumpButton"},
        {"=JumpButton", "is not ACTION=CONTROL", "JumpButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // A fresh table per case keeps an accepted rebind such as BigJump from leaking into the
        // rejected cases, which expect JumpButton to be still bound.
        auto shortcuts = defaultControlShortcuts();
        const std::string problem = rebindControlShortcut(shortcuts, c.assignment);
        // Success needs an exact comparison: searching for an empty string matches at position 0
        // of any message, so the find below would let an unexpected error pass.
        if (*c.expectedProblem == 0)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.expectedProblem), std::string::npos) << problem;
        EXPECT_EQ(shortcutForKey(shortcuts, SDLK_SPACE)->control, c.jumpControl);
    }
}

TEST(ControlShortcuts, AControlIsFoundByNameAnywhereOrByPath) {
    test::ControlsScene scene;
    int clicks = 0;
    GameObject& panel = scene.world.createObject("Panel", scene.canvas);
    // Creation order matters: this inactive button becomes the panel's first child with the name,
    // ahead of the active one.
    Button& hidden = scene.button("JumpButton", {0, 0, 10, 10}, clicks, &panel);
    hidden.gameObject().setActive(false);
    Button& deep = scene.button("JumpButton", {0, 0, 10, 10}, clicks, &panel);
    Button& other = scene.button("JumpButton", {20, 0, 10, 10}, clicks);

    EXPECT_EQ(findControl(scene.world, "JumpButton"), &deep.gameObject()) << "an active one before an inactive one";
    EXPECT_EQ(findControl(scene.world, "Canvas/JumpButton"), &other.gameObject());
    EXPECT_EQ(findControl(scene.world, "Canvas/Panel/JumpButton"), &hidden.gameObject())
        << "a path names the first child";
    EXPECT_EQ(findControl(scene.world, "Nothing"), nullptr);
    EXPECT_EQ(findControl(scene.world, "Canvas/Nothing"), nullptr);
}

TEST(ControlShortcuts, PressingClicksTheControlOrSaysWhyNot) {
    test::ControlsScene scene;
    int clicks = 0;
    Button& jump = scene.button("JumpButton", {100, 100, 80, 80}, clicks);
    ControlShortcut shortcut{"jump", {SDLK_SPACE}, "JumpButton", "jump"};

    EXPECT_EQ(pressShortcut(scene.world, shortcut), "");
    EXPECT_EQ(clicks, 1);

    jump.interactable = false;
    EXPECT_NE(pressShortcut(scene.world, shortcut).find("not interactable"), std::string::npos);
    // Restored so that the next refusal can only come from the cover.
    jump.interactable = true;
    int coverClicks = 0;
    // Spans 90 to 190 on both axes, enclosing the jump button's 100 to 180.
    scene.button("Cover", {90, 90, 100, 100}, coverClicks);
    EXPECT_NE(pressShortcut(scene.world, shortcut).find("covered"), std::string::npos);
    // Still 1 from the first press: neither refused press reached the button, and the covering
    // button wasn't clicked in its place.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 0);

    shortcut.control = "PauseButton";
    EXPECT_EQ(pressShortcut(scene.world, shortcut), "no control PauseButton in scene Controls");
}

TEST(ControlShortcuts, KeyNamesListEveryKey) {
    const auto shortcuts = defaultControlShortcuts();
    // Both keys belong to one shortcut, so looking up F also lists Left Ctrl; a single key gets no
    // separator.
    EXPECT_EQ(keyNames(*shortcutForKey(shortcuts, SDLK_f)), "F / Left Ctrl");
    EXPECT_EQ(keyNames(*shortcutForKey(shortcuts, SDLK_SPACE)), "Space");
}

} // namespace
} // namespace wr
