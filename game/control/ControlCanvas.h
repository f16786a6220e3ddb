#pragma once

namespace wr {

class GameObject;
class World;

// The gameplay scene's player controls, built around the rider and the camera rig: the
// rider's weapons, the control managers, the on-screen controls laid out as on a phone
// (stick under the left thumb, actions under the right), the flee points of every level
// and the ambient critters. Call it after the levels exist.
void buildControlCanvas(World& world, GameObject& rider, GameObject& cameraRig);

} // namespace wr
