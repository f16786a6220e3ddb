#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <string>

namespace wr {

class GameObject;
class RectTransform;
class Text;
class World;

// Small helpers for scene builders that lay out UI in code.

// A root screen canvas laid out in a 1280 by 720 reference screen and scaled with the real
// one: `matchWidthOrHeight` 0 follows its width, 1 its height, between them a blend.
GameObject& createScreenCanvas(World& world, const std::string& name, float matchWidthOrHeight = 0.5f,
                               int sortOrder = 0);

// A rectangle of `size` whose anchors both sit at `anchor` of the parent, `position` away.
RectTransform& placeRect(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size);
// A rectangle that covers its parent exactly.
RectTransform& stretchRect(GameObject& object);
// A child of `parent` placed as placeRect does and filled with `color`: the boxes, frames
// and backdrops screens are made of.
GameObject& createPanel(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color);
// A child covering `parent` with centred text that lets pointer events through.
Text& addLabel(World& world, GameObject& parent, const std::string& name, const std::string& words, int fontSize);

} // namespace wr
