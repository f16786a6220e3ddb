#pragma once

#include "game/state/SharedEnums.h"

namespace wr {

// One paired quest: a wave of these two kinds.
struct RoamingAnimalPair {
    AnimalName firstAnimal = AnimalName::Lion;
    AnimalName secondAnimal = AnimalName::Hyena;
};

// One roaming level: the experience it takes to complete it.
struct RoamingLevelInfo {
    int maximumXpLevel = 100;
};

// The experience a kill of an animal of that nature gives.
struct XpStats {
    AnimalNature animalNature = AnimalNature::Calmful;
    int killingXp = 0;
};

} // namespace wr
