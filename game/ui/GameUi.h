#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <type_traits>

namespace wr {

class Button;
class GameObject;
class Text;
class World;

// Small builders for the game's screens: a scaled screen canvas, panels, labels and
// buttons, laid out in a 1280 by 720 reference screen.
GameObject& makeCanvas(World& world, const std::string& name, int sortOrder = 0);
// A tinted rectangle anchored at `anchor` (fractions of the parent), `size` in canvas units.
GameObject& makePanel(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                      Color color);
// A full-stretch panel over its parent.
GameObject& makeCover(World& world, GameObject& parent, const std::string& name, Color color);
// With a language-table key the label shows the key's text in the saved language, `words`
// until the table is read.
Text& makeLabel(World& world, GameObject& parent, const std::string& name, const std::string& words, int fontSize,
                const std::string& key = {});
// A button with a label; `onClick` runs on every click.
Button& makeButton(World& world, GameObject& parent, const std::string& name, const std::string& words, Vec2 position,
                   std::function<void()> onClick, const std::string& key = {});

// Shows or hides the object a field names; nothing when the field is empty or its object gone.
void setActiveIfSet(const Ref<GameObject>& object, bool active);
// The same for a button's object.
void setActiveIfSet(const Ref<Button>& button, bool active);

// A click handler that reaches the component only while it lives.
template <typename C, typename... Args>
std::function<void()> bindTo(C& component, void (C::*operation)(Args...), std::type_identity_t<Args>... args) {
    const Ref<C> owner(&component);
    return [owner, operation, args...] {
        if (C* c = owner.get()) (c->*operation)(args...);
    };
}

} // namespace wr
