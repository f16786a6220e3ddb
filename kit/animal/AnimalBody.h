#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/visual/PrimitiveShape.h"

#include <string>

namespace wr {

class GameObject;
class World;

// The size of an animal, in metres, with its feet at the root's origin and its head
// towards +z: what its collider, health bar and seat are placed by, and what its model is
// made to fit.
struct AnimalBodyShape {
    Vec3 bodySize{0.7f, 0.8f, 1.8f}; // width, height, length
    float legLength = 1.0f;
    int legCount = 4;     // in pairs along the body
    float neckLength = 0; // 0: the head sits on the front of the body
    float headSize = 0.45f;
    PrimitiveShape bodyPrimitive = PrimitiveShape::Box;
    Color color{0.45f, 0.3f, 0.15f, 1};
    bool pullsCart = false; // a cart with two wheels behind the body
};

// Heights of what was built, for the parts placed above it.
struct AnimalBodyLayout {
    float backHeight = 0; // top of the body, where a rider sits
    float topHeight = 0;  // the highest point, head or back
    float length = 0;     // from the back of the body (or cart) to the front of the head
    float frontZ = 0;     // z of the front of the head
};

// Where the parts of a body of this shape reach.
AnimalBodyLayout animalBodyLayout(const AnimalBodyShape& shape);

// Adds "Model" under `root`: a SkinnedMeshRenderer of the model `modelName`, drawn at
// `modelScale` (a young animal's own model, with its bigger head, drawn at its size),
// with one material named after the root. Returns the layout of `shape`.
AnimalBodyLayout buildAnimalBody(World& world, GameObject& root, const AnimalBodyShape& shape,
                                 const std::string& modelName, float modelScale = 1.0f);

} // namespace wr
