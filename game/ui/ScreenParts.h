#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <string>

namespace wr {

class GameObject;
class RectTransform;
class World;

// The parts every menu and selection screen is built from, so the screens look and behave
// as one game.

// The flat-coloured view a screen without a 3D showcase is seen through.
GameObject& addScreenCamera(World& world, Color background);
// The screen's texts in the saved language and its button sounds.
void addTextAndSounds(World& world);
// Hidden until the screen hands over to the next one.
GameObject& makeLoadingOverlay(World& world, GameObject& canvas, Color color);
// Moves and sizes a control that was made with the standard size.
RectTransform& resizeControl(GameObject& control, Vec2 anchor, Vec2 position, Vec2 size);
// A hidden full-screen shade with a box of `boxSize` and a heading at its top; the box is
// the child "Box", the heading's text "Box/Heading/Text". Buttons go into the box.
GameObject& makeDialog(World& world, GameObject& canvas, const std::string& name, const std::string& heading,
                       const std::string& key, Vec2 boxSize);

} // namespace wr
