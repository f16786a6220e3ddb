#pragma once

#include <SDL2/SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

namespace wr {

class GameObject;
class World;

// A key that presses an on-screen control of the current scene, as the player's finger
// would: the control is found by `control`, an object name searched through the whole
// scene or, with a '/', a path from a scene root.
struct ControlShortcut {
    std::string action; // "jump"; what --bind names
    std::vector<SDL_Keycode> keys;
    std::string control;     // "JumpButton"
    std::string description; // for the help overlay
};

// jump Space, attack F or left Ctrl, action E, speed Shift, change weapon Q, pause Escape,
// run/walk R, call animal C, mount or dismount M.
std::vector<ControlShortcut> defaultControlShortcuts();

// "action=NameOrPath" points an action at another control; the reason when it cannot.
std::string rebindControlShortcut(std::vector<ControlShortcut>& shortcuts, std::string_view assignment);

// The shortcut a key press triggers, or null.
const ControlShortcut* shortcutForKey(const std::vector<ControlShortcut>& shortcuts, SDL_Keycode key);

// The control a shortcut names: by path, or the first object of that name, an active one
// before an inactive one. Null when there is none.
GameObject* findControl(World& world, std::string_view nameOrPath);

// Presses the shortcut's control through the event system; empty when it was pressed,
// otherwise why not.
std::string pressShortcut(World& world, const ControlShortcut& shortcut);

// "Space / F", for the help overlay.
std::string keyNames(const ControlShortcut& shortcut);

} // namespace wr
