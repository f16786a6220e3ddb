/*
 * Turns SDL events into engine input. Mouse and finger positions become bottom-left screen pixels,
 * then go either to the event system as a single pointer or into an accumulated look angle. Key
 * events update a set of held steering keys, and first presses also go to the help toggle or a
 * shortcut. Events only change state here; takeLook and takeSteering hand it over and reset or
 * advance it, so each suits one consumer. setWindowSize has to be kept current, because every
 * position is scaled by the sizes it stores.
 */
#include "engine/render/InputRouter.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

namespace wr {

namespace {

bool isSteeringKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
        return true;
    default:
        return false;
    }
}

} // namespace

// With a 100x50 window on a 200x100 drawable both scales are 2, so the top-left unit (0, 0) lands
// at (1, 99) and the bottom row, y 49, at height 1. A zero window size falls back to scale 1
// instead of dividing by zero.
Vec2 windowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawable) {
    const float sx = windowSize.x > 0 ? drawable.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawable.y / windowSize.y : 1;
    return {(windowPoint.x + 0.5f) * sx, drawable.y - (windowPoint.y + 0.5f) * sy};
}

InputRouter::InputRouter(World& world, std::vector<ControlShortcut> shortcuts)
    : world_(world), shortcuts_(std::move(shortcuts)) {}

void InputRouter::setWindowSize(Vec2 window, Vec2 drawable) {
    window_ = window;
    drawable_ = drawable;
}

void InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN: {
        // Touches arrive as finger events; SDL's mouse copies of them would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || finger_) break;
        const Vec2 at =
            windowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, window_, drawable_);
        // A left press off the controls starts a look and still goes on to pointerDown below, so
        // the event system sees that press too.
        if (e.button.button == SDL_BUTTON_RIGHT || (e.button.button == SDL_BUTTON_LEFT && !onControl(at))) {
            mouseLook_ = true;
            lookFrom_ = at;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        pointerDown(at);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 at =
            windowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, window_, drawable_);
        if (mouseLook_) lookTo(at);
        if (mouseDown_) pointerMove(at);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_LEFT) mouseLook_ = false;
        // A left release without a recorded press is dropped, which keeps pointerUp paired with
        // pointerDown.
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        pointerUp(windowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, window_, drawable_));
        break;
    case SDL_FINGERDOWN: {
        // SDL gives finger positions as 0..1 fractions with y down: 0.25 on a drawable 800 high
        // becomes 600.
        const Vec2 at{e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y};
        // The right half of the screen, away from the controls, is for looking round.
        if (!lookFinger_ && e.tfinger.x > 0.5f && !onControl(at)) {
            lookFinger_ = e.tfinger.fingerId;
            lookFrom_ = at;
            break;
        }
        // One pointer at a time: further fingers are ignored while a finger or the left button
        // holds it.
        if (finger_ || mouseDown_) break;
        finger_ = e.tfinger.fingerId;
        pointerDown(at);
        break;
    }
    case SDL_FINGERMOTION:
        // An empty optional equals no id, so this is false when no finger is looking.
        if (lookFinger_ == e.tfinger.fingerId) {
            lookTo({e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y});
            break;
        }
        if (finger_ != e.tfinger.fingerId) break;
        pointerMove({e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y});
        break;
    case SDL_FINGERUP:
        if (lookFinger_ == e.tfinger.fingerId) {
            lookFinger_.reset();
            break;
        }
        if (finger_ != e.tfinger.fingerId) break;
        finger_.reset();
        pointerUp({e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y});
        break;
    case SDL_KEYDOWN:
        setHeld(e.key.keysym.scancode, true);
        // Auto-repeat would flip the help overlay and press shortcuts again while a key stays
        // down.
        if (!e.key.repeat) keyDown(e.key);
        break;
    case SDL_KEYUP:
        setHeld(e.key.keysym.scancode, false);
        break;
    case SDL_WINDOWEVENT:
        // Key releases made in another window never arrive; steering must not stick.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
        break;
    default:
        break;
    }
}

bool InputRouter::onControl(Vec2 screen) { return world_.module<EventSystem>().raycast(screen) != nullptr; }

void InputRouter::lookTo(Vec2 screen) {
    // Motions add up until takeLook: 40 pixels to the right add 10 degrees. Moving lookFrom_ along
    // counts each stretch once.
    look_ = look_ + (screen - lookFrom_) * kLookDegreesPerPixel;
    lookFrom_ = screen;
    looked_ = true;
}

std::optional<Vec2> InputRouter::takeLook() {
    // The flag, not the angle, decides, so a drag that returns to its start still yields a zero
    // turn.
    if (!looked_) return std::nullopt;
    const Vec2 out = look_;
    look_ = {};
    looked_ = false;
    return out;
}

void InputRouter::pointerDown(Vec2 screen) {
    EventSystem& events = world_.module<EventSystem>();
    GameObject* hit = events.raycast(screen);
    GameObject* press = EventSystem::handlerObject(hit, EventTriggerType::PointerDown);
    // An object handling the press itself is preferred; one that handles only clicks is the
    // fallback.
    if (!press) press = EventSystem::handlerObject(hit, EventTriggerType::PointerClick);
    pressed_.reset(press);
    events.pointerDown(screen);
}

void InputRouter::pointerMove(Vec2 screen) { world_.module<EventSystem>().pointerMove(screen); }

void InputRouter::pointerUp(Vec2 screen) {
    pressed_.reset();
    world_.module<EventSystem>().pointerUp(screen);
}

void InputRouter::keyDown(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_F1) {
        helpVisible_ = !helpVisible_;
        return;
    }
    const ControlShortcut* shortcut = shortcutForKey(shortcuts_, key.keysym.sym);
    if (!shortcut) return;
    const std::string problem = pressShortcut(world_, *shortcut);
    if (problem.empty()) return;
    // A new scene empties the set, so each failing action is logged once until the scene changes
    // again.
    if (reportedScene_ != world_.activeScene()) {
        reported_.clear();
        reportedScene_ = world_.activeScene();
    }
    if (reported_.insert(shortcut->action).second)
        world_.log().write(fmt::format("Key {} ({}): {}", keyNames(*shortcut), shortcut->action, problem));
}

void InputRouter::setHeld(SDL_Scancode code, bool down) {
    if (!isSteeringKey(code)) return;
    if (down)
        held_.insert(code);
    else
        held_.erase(code);
}

Vec2 InputRouter::keyboardAxes() const {
    // Two keys for one direction still give 1, and opposite directions cancel to 0.
    auto held = [this](SDL_Scancode a, SDL_Scancode b) { return held_.count(a) || held_.count(b) ? 1.0f : 0.0f; };
    return {held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
            held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)};
}

std::optional<Vec2> InputRouter::takeSteering() {
    const Vec2 now = keyboardAxes();
    // Read before lastSteering_ is overwritten. Holding D gives (1, 0) on every call, the first
    // call after release gives (0, 0), and later ones give nothing. A and D together count as
    // released.
    const bool wasSteering = lastSteering_ != Vec2{};
    lastSteering_ = now;
    if (now != Vec2{} || wasSteering) return now;
    return std::nullopt;
}

} // namespace wr
