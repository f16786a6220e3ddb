/*
 * Maps keys to on-screen controls and presses them through the event system. A key press goes
 * through shortcutForKey() to find the entry, then pressShortcut() to find its control in the
 * current world and press it. The list belongs to the caller, who may redirect entries with
 * rebindControlShortcut(). Functions that can fail return the reason as text, empty on success.
 */
#include "engine/render/ControlShortcuts.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

#include <SDL2/SDL_keyboard.h>
#include <fmt/format.h>

#include <algorithm>

namespace wr {

std::vector<ControlShortcut> defaultControlShortcuts() {
    return {
        {"jump", {SDLK_SPACE}, "JumpButton", "jump"},
        {"attack", {SDLK_f, SDLK_LCTRL}, "AttackButton", "attack"},
        {"action", {SDLK_e}, "ActionButton", "action (eat, drink, ...)"},
        {"speed", {SDLK_LSHIFT, SDLK_RSHIFT}, "SpeedButton", "next speed"},
        {"weapon", {SDLK_q}, "ChangeWeaponButton", "change weapon"},
        {"pause", {SDLK_ESCAPE}, "PauseButton", "pause"},
        {"run", {SDLK_r}, "StaminaToggle", "run / walk"},
        {"call", {SDLK_c}, "CallAnimalButton", "call your animal"},
        {"mount", {SDLK_m}, "MountButton", "mount or dismount"},
    };
}

std::string rebindControlShortcut(std::vector<ControlShortcut>& shortcuts, std::string_view assignment) {
    // Splits at the first '=', so "jump=Pad=2" names the control "Pad=2".
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == assignment.size())
        return fmt::format("\"{}\" is not ACTION=CONTROL", assignment);
    const std::string_view action = assignment.substr(0, eq);
    auto it =
        std::find_if(shortcuts.begin(), shortcuts.end(), [&](const ControlShortcut& s) { return s.action == action; });
    if (it == shortcuts.end()) {
        std::string known;
        for (const auto& s : shortcuts) known += (known.empty() ? "" : ", ") + s.action;
        return fmt::format("no action \"{}\" (actions: {})", action, known);
    }
    // The control is not looked up here; a wrong name shows when the shortcut is pressed. Keys and
    // description stay as they were.
    it->control = std::string(assignment.substr(eq + 1));
    return {};
}

const ControlShortcut* shortcutForKey(const std::vector<ControlShortcut>& shortcuts, SDL_Keycode key) {
    // The first entry holding the key wins. The result points into the list, so changing the
    // list's size can invalidate it.
    for (const auto& s : shortcuts)
        if (std::find(s.keys.begin(), s.keys.end(), key) != s.keys.end()) return &s;
    return nullptr;
}

GameObject* findControl(World& world, std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) return world.find(nameOrPath);
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    world.forEachObject([&](GameObject& o) {
        // Once an active match is found, the remaining objects are passed over.
        if (active || o.name != nameOrPath) return;
        if (o.activeInHierarchy())
            active = &o;
        else if (!inactive)
            inactive = &o;
    });
    // With an inactive "JumpButton" visited before an active one, the active one is returned.
    return active ? active : inactive;
}

std::string pressShortcut(World& world, const ControlShortcut& shortcut) {
    // Looked up at each press, so no object pointer is kept from one scene to the next.
    GameObject* control = findControl(world, shortcut.control);
    if (!control) return fmt::format("no control {} in scene {}", shortcut.control, world.activeScene());
    return world.module<EventSystem>().pressControl(*control);
}

std::string keyNames(const ControlShortcut& shortcut) {
    std::string out;
    for (SDL_Keycode key : shortcut.keys) out += (out.empty() ? "" : " / ") + std::string(SDL_GetKeyName(key));
    return out;
}

} // namespace wr
