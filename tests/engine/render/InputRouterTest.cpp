/*
 * Feeds hand-made SDL events to an input router over a scene with one button, and checks the
 * clicks, view turns, steering and shortcuts that result. Mouse positions come in window units and
 * touches as fractions of the window, both with y down, while controls are laid out in drawable
 * pixels with y up. Presses, drags and held keys carry over from event to event, so the order
 * inside a test matters. Each test starts with its own scene and router.
 */
#include "engine/render/InputRouter.h"

#include "ControlsScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// The defaults describe a left button on an ordinary mouse, with which telling it apart from SDL's
// touch copies.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Positions are fractions from 0 to 1, not window units.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The key carries both a keycode and a scancode, because steering is tested with the scancode
// alone.
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowToScreen, FlipsYAndScalesToDrawablePixelsAtUnitCentres) {
    struct Case {
        const char* what;
        Vec2 point, window, drawable, expected;
    };
    // A unit's centre is half a unit in. On the dense screen x is (10 + 0.5) * 2 = 21 and y is 720
    // - (20 + 0.5) * 2 = 679.
    const Case cases[] = {
        {"top-left unit", {0, 0}, {1280, 720}, {1280, 720}, {0.5f, 719.5f}},
        {"bottom-right unit", {1279, 719}, {1280, 720}, {1280, 720}, {1279.5f, 0.5f}},
        {"a dense screen doubles", {10, 20}, {640, 360}, {1280, 720}, {21, 679}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 s = windowToScreen(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(s.x, c.expected.x);
        EXPECT_FLOAT_EQ(s.y, c.expected.y);
    }
}

// The window is half the drawable's size, as on a dense screen; Jump covers screen pixels
// (100..300, 100..200), which is window units (50..150, 260..310).
class InputRouterTest : public ::testing::Test {
protected:
    // The declaration order matters: the button is made in the scene and keeps a reference to
    // clicks, and the router is built on the scene's world.
    test::ControlsScene scene;
    int clicks = 0;
    Button& jump = scene.button("JumpButton", {100, 100, 200, 100}, clicks);
    InputRouter router{scene.world, defaultControlShortcuts()};

    void SetUp() override { router.setWindowSize({640, 360}, {1280, 720}); }
    void send(const SDL_Event& e) { router.handle(e); }
};

TEST_F(InputRouterTest, AMouseClickOnAButtonClicksItAndShowsItPressedMeanwhile) {
    // Window point (100, 280) becomes screen pixel (201, 159), inside Jump.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 280));
    EXPECT_EQ(router.pressedControl(), &jump.gameObject());
    EXPECT_EQ(clicks, 0);
    // The release is one unit away but still on the button, so it counts. The click comes with the
    // release, not the press.
    send(mouseButton(SDL_MOUSEBUTTONUP, 101, 281));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(router.pressedControl(), nullptr);
}

TEST_F(InputRouterTest, PressesThatAreNotThePlayersLeftPointerAreIgnored) {
    struct Case {
        const char* what;
        Uint8 button;
        Uint32 which;
    };
    // Both cases press and release right on Jump, where a plain left button would click.
    const Case cases[] = {
        {"right button", SDL_BUTTON_RIGHT, 0},
        {"SDL's mouse copy of a touch", SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 280, c.button, c.which));
        send(mouseButton(SDL_MOUSEBUTTONUP, 100, 280, c.button, c.which));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(router.pressedControl(), nullptr);
    }
}

TEST_F(InputRouterTest, DraggingOffTheButtonBeforeReleasingDoesNotClick) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 280));
    // This point becomes screen pixel (801, 619), far outside Jump.
    send(mouseMotion(400, 50));
    send(mouseButton(SDL_MOUSEBUTTONUP, 400, 50));
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouterTest, TheFirstFingerIsThePointerAndOthersWaitTheirTurn) {
    // Normalised touch coordinates: x 100/640, y 280/360 is inside Jump.
    send(finger(SDL_FINGERDOWN, 7, 100.0f / 640, 280.0f / 360));
    EXPECT_EQ(router.pressedControl(), &jump.gameObject());
    // Finger 8 comes and goes while finger 7 is still down, so it must neither take over the press
    // nor end it.
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
    send(finger(SDL_FINGERUP, 8, 0.9f, 0.1f));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 600, 20));
    send(mouseButton(SDL_MOUSEBUTTONUP, 600, 20));
    EXPECT_EQ(router.pressedControl(), &jump.gameObject()) << "neither a second finger nor the mouse takes over";
    send(finger(SDL_FINGERUP, 7, 100.0f / 640, 280.0f / 360));
    EXPECT_EQ(clicks, 1);
    // With finger 7 up the pointer is free again, and the finger ignored before can now click.
    send(finger(SDL_FINGERDOWN, 8, 100.0f / 640, 280.0f / 360));
    send(finger(SDL_FINGERUP, 8, 100.0f / 640, 280.0f / 360));
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouterTest, DragsThatStartOffTheControlsTurnTheView) {
    // Expected angles are built from the router's own constant, so changing the sensitivity does
    // not break the test.
    const float k = InputRouter::kLookDegreesPerPixel;
    EXPECT_FALSE(router.takeLook()) << "nothing dragged yet";
    // Window units are half the drawable's pixels; screen y runs up.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 100));
    // The two moves add up to 30 units right and 10 up, which is 60 and 20 drawable pixels. Upward
    // motion lowers the window's y but gives a positive look.
    send(mouseMotion(420, 90));
    send(mouseMotion(430, 90));
    auto look = router.takeLook();
    ASSERT_TRUE(look);
    EXPECT_NEAR(look->x, 60 * k, 1e-4f);
    EXPECT_NEAR(look->y, 20 * k, 1e-4f);
    EXPECT_FALSE(router.takeLook()) << "taken once";
    send(mouseButton(SDL_MOUSEBUTTONUP, 430, 90));
    send(mouseMotion(500, 90));
    EXPECT_FALSE(router.takeLook()) << "the drag ended with the release";

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 280));
    // The pointer moves but stays on Jump, so the release below still clicks; that is the one
    // click counted further down.
    send(mouseMotion(140, 280));
    EXPECT_FALSE(router.takeLook()) << "a press on a control does not turn the view";
    send(mouseButton(SDL_MOUSEBUTTONUP, 140, 280));

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 280, SDL_BUTTON_RIGHT));
    send(mouseMotion(110, 280));
    EXPECT_TRUE(router.takeLook()) << "the right button always turns it";
    send(mouseButton(SDL_MOUSEBUTTONUP, 110, 280, SDL_BUTTON_RIGHT));
    EXPECT_EQ(clicks, 1) << "the left press on the control clicked it; the right one did not";

    // On a touch screen: a finger on the right half looks while another steers on the left.
    send(finger(SDL_FINGERDOWN, 3, 100.0f / 640, 280.0f / 360));
    send(finger(SDL_FINGERDOWN, 4, 0.8f, 0.5f));
    send(finger(SDL_FINGERMOTION, 4, 0.85f, 0.5f));
    look = router.takeLook();
    ASSERT_TRUE(look);
    // The finger moved 0.05 of a 1280 pixel width, which is 64 pixels. The tolerance is wider
    // because 0.85 - 0.8 is rounded in float.
    EXPECT_NEAR(look->x, 0.05f * 1280 * k, 1e-3f);
    EXPECT_EQ(router.pressedControl(), &jump.gameObject()) << "the first finger keeps its control";
    send(finger(SDL_FINGERUP, 4, 0.85f, 0.5f));
    // This finger is off the controls, so only its place on the left half keeps it from looking.
    send(finger(SDL_FINGERDOWN, 5, 0.2f, 0.1f));
    send(finger(SDL_FINGERMOTION, 5, 0.3f, 0.1f));
    EXPECT_FALSE(router.takeLook()) << "the left half does not look";
}

TEST_F(InputRouterTest, AShortcutKeyPressesItsControlOncePerPress) {
    send(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
    send(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, true));
    send(key(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE));
    EXPECT_EQ(clicks, 1) << "the key's auto-repeat is not a press";
    send(key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE));
    // Counted before the key goes up, so a shortcut clicks on the way down, unlike the pointer.
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouterTest, AMissingControlIsReportedOncePerSceneAndAction) {
    // None of these is marked as a repeat, so each is a real press and only the router's own
    // memory keeps the log to one line.
    for (int i = 0; i < 3; ++i) send(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q));
    EXPECT_EQ(scene.logged.countContaining("Key Escape (pause): no control PauseButton in scene Controls"), 1);
    EXPECT_EQ(scene.logged.countContaining("(weapon): no control ChangeWeaponButton"), 1);
    // A new scene makes the same missing control worth reporting again.
    scene.world.registerScene("Other", [](World&) {});
    scene.world.loadSceneNow("Other");
    send(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(scene.logged.countContaining("no control PauseButton in scene Other"), 1);
}

TEST_F(InputRouterTest, F1TogglesTheHelpOverlay) {
    EXPECT_FALSE(router.helpVisible());
    send(key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
    EXPECT_TRUE(router.helpVisible());
    send(key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, true));
    EXPECT_TRUE(router.helpVisible());
    send(key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
    EXPECT_FALSE(router.helpVisible());
}

TEST_F(InputRouterTest, HeldSteeringKeysMakeTheAxes) {
    struct Case {
        const char* what;
        std::vector<SDL_Scancode> held;
        Vec2 expected;
    };
    // Each axis stays within -1 to 1: A with the left arrow gives -1, not -2. A diagonal is (1, 1)
    // and is not scaled to length 1.
    const Case cases[] = {
        {"W is forward", {SDL_SCANCODE_W}, {0, 1}},
        {"down arrow is back", {SDL_SCANCODE_DOWN}, {0, -1}},
        {"A and right arrow cancel", {SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, {0, 0}},
        {"D with up arrow is a diagonal", {SDL_SCANCODE_D, SDL_SCANCODE_UP}, {1, 1}},
        {"both keys of one side count once", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {-1, 0}},
        {"other keys do not steer", {SDL_SCANCODE_SPACE, SDL_SCANCODE_E}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new router for each case, since keys are never released here and would carry over into
        // the next one.
        InputRouter fresh{scene.world, {}};
        for (SDL_Scancode code : c.held) fresh.handle(key(SDL_KEYDOWN, SDLK_UNKNOWN, code));
        EXPECT_EQ(fresh.keyboardAxes(), c.expected);
    }
}

TEST_F(InputRouterTest, SteeringIsWrittenWhileHeldThenCentredOnceThenLeftAlone) {
    // An empty result means there is nothing to write, which differs from (0, 0), the value that
    // centres the stick.
    EXPECT_EQ(router.takeSteering(), std::nullopt) << "an on-screen stick may be steering";
    send(key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W));
    EXPECT_EQ(router.takeSteering(), (Vec2{0, 1}));
    EXPECT_EQ(router.takeSteering(), (Vec2{0, 1}));
    send(key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W));
    // The single zero after the release recentres the stick; without it the last push would
    // remain.
    EXPECT_EQ(router.takeSteering(), (Vec2{0, 0}));
    EXPECT_EQ(router.takeSteering(), std::nullopt);
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfTheSteeringKeys) {
    send(key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
    // No key-up follows, so without this the axes would stay at (1, 0).
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(router.keyboardAxes(), (Vec2{0, 0}));
}

TEST_F(InputRouterTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(router.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    send(e);
    EXPECT_TRUE(router.quitRequested());
}

} // namespace
} // namespace wr
