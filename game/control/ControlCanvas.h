#pragma once

#include <memory>
#include <string>

namespace wr {

class GameObject;
struct Sprite;
class World;

// The gameplay scene's player controls, built around the rider and the camera rig: the
// rider's weapons, the control managers, the on-screen controls laid out as on a phone
// (stick under the left thumb, actions under the right), the flee points of every level
// and the ambient critters. Call it after the levels exist.
void buildControlCanvas(World& world, GameObject& rider, GameObject& cameraRig);

// Puts the generated icon textures/icons/<icon>.png on a button: above its label on a
// square button, left of it on a wide one; the label keeps the rest.
void addButtonIcon(World& world, GameObject& button, const std::string& icon);
// The sprite of a generated icon, to change a button's icon later.
std::shared_ptr<const Sprite> buttonIcon(const std::string& icon);

} // namespace wr
