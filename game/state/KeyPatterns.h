#pragma once

#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"

#include <string>
#include <string_view>

// Saved-progress keys built from a prefix and a name. Like the plain keys, they are a
// stored format; renaming an AnimalName or GameMode member changes the keys built from it.
namespace wr {

// "AnimalUnlockedIndex_Zebra": 1 when the animal is unlocked.
inline std::string animalUnlockedKey(AnimalName animal) {
    return std::string(PrefsConstants::ANIMAL_UNLOCKED_INDEX) + std::string(toString(animal));
}

// "CurrentPairedQuestCount" + "RoamingMode": quest waves completed in that mode.
inline std::string pairedQuestCountKey(GameMode mode) {
    return std::string(PrefsConstants::CURRENT_PAIRED_QUEST_COUNT) + std::string(toString(mode));
}

// "IsStartHelpShown_" + the help's scene object name: 1 once the help was closed.
inline std::string helpShownKey(std::string_view helpObjectName) {
    return std::string(PrefsConstants::START_HELP_SHOWN_ONCE) + "_" + std::string(helpObjectName);
}

// The unlock item's scene object name + its suffix ("3" + "_weapon" is HAS_SNIPER).
inline std::string itemUnlockKey(std::string_view itemName,
                                 std::string_view suffix = PrefsConstants::HORSE_UNLOCKED_PREF) {
    return std::string(itemName) + std::string(suffix);
}

} // namespace wr
