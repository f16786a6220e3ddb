#pragma once

#include "engine/core/Component.h"
#include "kit/animal/AnimalKinds.h"

namespace wr {

// Marks where an opponent of `animalName` is placed, at this object's position and
// rotation, when its level is set up. Lives under a level's "AnimalsToKill" child.
class AnimalSpawnTransformPoint final : public Component {
public:
    WR_COMPONENT_TYPE

    AnimalName animalName = AnimalName::Horse1;
    // Authoring settings; the game does not read them.
    bool debug = false;
    int layerMask = -1; // every layer
};

} // namespace wr
