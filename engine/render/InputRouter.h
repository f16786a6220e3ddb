#pragma once

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ControlShortcuts.h"

#include <SDL2/SDL_events.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wr {

class GameObject;
class World;

// A window point (SDL: in window units, origin top-left, y down) as a screen pixel of the
// engine (origin bottom-left, y up) on a drawable of `drawable` pixels; the point is taken
// at the centre of its unit, so the top row is inside the screen.
Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawable);

// Feeds the player's input to the world: the left mouse button and the first finger as
// the event system's one touch-like pointer, shortcut keys as presses of the scene's
// controls, WASD and the arrows as steering axes, F1 as the help overlay. A drag that
// starts on no control (with the left mouse button, always with the right one, or with a
// finger on the right half of a touch screen) turns the view instead.
class InputRouter {
public:
    InputRouter(World& world, std::vector<ControlShortcut> shortcuts);

    // Sizes of the window in SDL units and of its drawable in pixels, after every resize.
    void setWindowSize(Vec2 window, Vec2 drawable);
    void handle(const SDL_Event& event);

    // -1..1 each: (right - left, up - down) from the keys held.
    Vec2 keyboardAxes() const;
    // What to write to the steering axes this frame: the keys' axes while any is held, then
    // one centring when the last is let go, otherwise nothing, so an on-screen stick being
    // dragged is left alone.
    std::optional<Vec2> takeSteering();
    // Degrees to turn the view by since the last call (x right, y up), from look drags;
    // nothing when there was none.
    std::optional<Vec2> takeLook();
    // Degrees of turn per pixel dragged.
    static constexpr float kLookDegreesPerPixel = 0.25f;

    bool helpVisible() const { return helpVisible_; }
    bool quitRequested() const { return quit_; }
    // The control that took the pointer's press, while it is held.
    GameObject* pressedControl() const { return pressed_.get(); }
    const std::vector<ControlShortcut>& shortcuts() const { return shortcuts_; }

private:
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    bool onControl(Vec2 screen);
    void lookTo(Vec2 screen);
    void keyDown(const SDL_KeyboardEvent& key);
    void setHeld(SDL_Scancode code, bool down);

    World& world_;
    std::vector<ControlShortcut> shortcuts_;
    Vec2 window_{1, 1};
    Vec2 drawable_{1, 1};
    Ref<GameObject> pressed_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
    std::optional<SDL_FingerID> lookFinger_;
    bool mouseLook_ = false;
    Vec2 lookFrom_{};
    Vec2 look_{};
    bool looked_ = false;
    std::set<SDL_Scancode> held_;
    Vec2 lastSteering_{};
    bool helpVisible_ = false;
    bool quit_ = false;
    // Actions whose control was missing, reported once per scene.
    std::set<std::string> reported_;
    std::string reportedScene_;
};

} // namespace wr
