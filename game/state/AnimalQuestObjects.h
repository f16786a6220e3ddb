#pragma once

#include "engine/core/Object.h"
#include "game/state/SharedEnums.h"

namespace wr {

class GameObject;

// One row of the kill-progress panel: the kind it counts and the row's object, whose first
// child shows the number killed and whose second child "/ " and the total.
struct AnimalQuestObjects {
    AnimalName animalType = AnimalName::Horse1;
    Ref<GameObject> questObject;
};

} // namespace wr
