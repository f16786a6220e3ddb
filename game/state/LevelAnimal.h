#pragma once

#include "engine/core/Component.h"

namespace wr {

// On a level's entry in level selection: whether the player chooses the horse for that
// level in the garage (Horse) or plays the level's own animal (Other_Animal). Stored by
// value.
class LevelAnimal final : public Component {
public:
    WR_COMPONENT_TYPE

    enum class AnimalInCurrentLevel : int { Other_Animal = 0, Horse = 1 };

    AnimalInCurrentLevel animalInCurrentLevel = AnimalInCurrentLevel::Other_Animal;
};

} // namespace wr
