#pragma once

#include "engine/base/Math.h"

#include <string>

namespace wr {

class GameObject;
class RectTransform;
class Text;
class World;

// Small helpers for scene builders that lay out UI in code.

// A rectangle of `size` whose anchors both sit at `anchor` of the parent, `position` away.
RectTransform& placeRect(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size);
// A rectangle that covers its parent exactly.
RectTransform& stretchRect(GameObject& object);
// A child covering `parent` with centred text that lets pointer events through.
Text& addLabel(World& world, GameObject& parent, const std::string& name, const std::string& words, int fontSize);

} // namespace wr
