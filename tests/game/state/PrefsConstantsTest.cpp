/*
 * Pins the texts and numbers used for saved progress, so that renaming a key or reordering an enum
 * fails here before it reaches a player. Tables pair each constant or member with a literal, and
 * loops compare the two. Animal and mode names are checked in both directions, to text and back.
 * The last test checks whole keys built from a constant and a name, so a change to either part
 * would alter keys already saved.
 */
#include "game/state/PrefsConstants.h"
#include "game/state/KeyPatterns.h"
#include "game/state/SharedEnums.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace wr {
namespace {

using Pin = std::pair<std::string, std::string>;

// These texts are in every player's saved progress: a change here loses their progress.
TEST(PrefsConstants, SceneNamesAndKeysKeepTheirStoredTexts) {
    using P = PrefsConstants;
    // The texts are written out on purpose: an expected value built from the constants would
    // change along with them. A new key needs its own row, as nothing here notices a missing one.
    const std::vector<Pin> pins = {
        {P::MAIN_MENU_SCENE_NAME, "MainMenu"},
        {P::GAME_PLAY_SCENE_NAME, "GamePlay"},
        {P::MODE_SELECTION_SCENE_NAME, "ModeSelection"},
        {P::ANIMAL_SELECTION_SCENE_NAME, "AnimalSelection"},
        {P::LEVEL_SELECTION_SCENE_NAME, "LevelSelection"},
        {P::WEAPON_SELECTION_SCENE_NAME, "WeaponSelection"},
        {P::GAME_COMPLETE_SCENE_NAME, "GameComplete"},
        {P::SELECTED_LEVEL, "SelectedLevel"},
        {P::UNLOCKED_LEVELS_COUNT, "UnlockedLevelsCount"},
        {P::TOTAL_LEVELS, "TotalLevels"},
        {P::SELECTED_HORSE, "SelectedHorse"},
        {P::HAS_BOW_ARROW, "4_weapon"},
        {P::HAS_SWORD, "1_weapon"},
        {P::HAS_GUN, "2_weapon"},
        {P::HAS_SNIPER, "3_weapon"},
        {P::FIRST_SELECTABLE_WEAPON, "FirstSelectableWeapon"},
        {P::HORSE_UNLOCKED_PREF, "_horse_cash"},
        {P::WEAPON_UNLOCKED_PREF, "_weapon"},
        {P::LOCALIZED_FILE_NAME, "LocalizedFileName"},
        {P::LOCALIZED_FILE_INDEX, "LocalizedFileIndex"},
        {P::START_HELP_SHOWN_ONCE, "IsStartHelpShown"},
        {P::TOTAL_COINS, "TotalCoins"},
        {P::GAME_ENDED_SCREEN, "GameEndedScreen"},
        {P::PLAYER_CLOTHES_INDEX, "PlayerClothesIndex"},
        {P::FIRST_TIME_BONUS_CLAIM, "FirstTimeBonusClaim"},
        {P::SELECTED_MODE, "SelectedMode"},
        {P::CURRENT_ROAMING_LEVEL, "CurrentRoamingLevel"},
        {P::CURRENT_XP, "CurrentXP"},
        {P::CURRENT_PAIRED_QUEST_COUNT, "CurrentPairedQuestCount"},
        {P::SELECTED_ANIMAL_INDEX, "SelectedAnimalIndex"},
        {P::ANIMAL_UNLOCKED_INDEX, "AnimalUnlockedIndex_"},
        {P::IS_HORSE_IN_LEVEL_MODE, "IsHorseInLevelMode"},
        {P::STAMINA_CURRENT_UPGRADE_COUNT, "StaminaCurrentUpgradeCount"},
        {P::HUNGER_CURRENT_UPGRADE_COUNT, "HungerCurrentUpgradeCount"},
        {P::THIRST_CURRENT_UPGRADE_COUNT, "ThirstCurrentUpgradeCount"},
        {P::STAMINA_CURRENT_VALUE, "StaminaCurrentValue"},
        {P::HUNGER_CURRENT_VALUE, "HungerCurrentValue"},
        {P::THIRST_CURRENT_VALUE, "ThirstCurrentValue"},
    };
    // Both halves of a Pin are std::string, so the characters are compared and not the addresses
    // of two literals.
    for (const auto& [constant, text] : pins) EXPECT_EQ(constant, text);
}

// The callers name E themselves, because it cannot be deduced from a nested braced list.
template <typename E>
void expectValues(const std::vector<std::pair<E, int>>& pins) {
    // Checks the listed pairs only, so a member added to an enum passes unnoticed until it gets a
    // pair.
    for (const auto& [member, value] : pins) EXPECT_EQ(static_cast<int>(member), value);
}

TEST(SharedEnums, MembersKeepTheirStoredValues) {
    expectValues<GameMode>({{GameMode::LevelMode, 0}, {GameMode::RoamingMode, 1}, {GameMode::FreeMode, 2}});
    // None sits at 3, before Sniper at 4. A new weapon has to go after Sniper, since one placed
    // earlier would shift the numbers behind it.
    expectValues<WeaponType>({{WeaponType::Sword, 0},
                              {WeaponType::Gun, 1},
                              {WeaponType::BowArrow, 2},
                              {WeaponType::None, 3},
                              {WeaponType::Sniper, 4}});
    expectValues<ActionsType>({{ActionsType::EAT, 0}, {ActionsType::DRINK, 1}, {ActionsType::SWIM, 2}});
    expectValues<GameEndedScreensEnum>({{GameEndedScreensEnum::GAME_COMPLETE, 0},
                                        {GameEndedScreensEnum::GAME_FAILED, 1},
                                        {GameEndedScreensEnum::TIMES_UP, 2}});
    expectValues<AnimalSize>({{AnimalSize::Small, 0},
                              {AnimalSize::Normal, 1},
                              {AnimalSize::Big, 2},
                              {AnimalSize::Huge, 3},
                              {AnimalSize::ExtraLarge, 4}});
    expectValues<AnimalNature>({{AnimalNature::Calmful, 0},
                                {AnimalNature::Harmful, 1},
                                {AnimalNature::Fearful, 2},
                                {AnimalNature::PartnerParentFollower, 3}});
    expectValues<RewardType>({{RewardType::Cash, 0},
                              {RewardType::Level, 1},
                              {RewardType::Weapon, 2},
                              {RewardType::Animal, 3},
                              {RewardType::Hunger, 4},
                              {RewardType::Stamina, 5},
                              {RewardType::Health, 6},
                              {RewardType::Item, 7}});
}

TEST(SharedEnums, AnimalNamesKeepTheirValuesAndTexts) {
    // The horses are not next to each other: Horse1 is 0, while Horse2 to Horse5 are 17 to 20. An
    // animal's value therefore cannot be worked out from its horse number.
    const std::vector<std::pair<std::string, int>> pins = {
        {"Horse1", 0},          {"Gazelle", 1}, {"Gorilla", 2},  {"Cougar", 3},  {"Leopard", 4}, {"Buffalo", 5},
        {"SingleHorseCart", 6}, {"Tiger", 7},   {"Giraffe", 8},  {"Zebra", 9},   {"Hyena", 10},  {"Elephant", 11},
        {"Crocodile", 12},      {"Lion", 13},   {"Lioness", 14}, {"Spider", 15}, {"Rhino", 16},  {"Horse2", 17},
        {"Horse3", 18},         {"Horse4", 19}, {"Horse5", 20},
    };
    // Ties the table to the number of animals, so one added to the enum and its count fails here
    // until it has a row. The assertion ends the test before the loop runs.
    ASSERT_EQ(pins.size(), kAnimalNameCount);
    for (const auto& [text, value] : pins) {
        // The number is cast to the enum and the text parsed back to it, so the row for Zebra and
        // 9 fails if either direction disagrees.
        EXPECT_EQ(toString(static_cast<AnimalName>(value)), text);
        EXPECT_EQ(animalNameFromString(text), static_cast<AnimalName>(value));
    }
}

TEST(SharedEnums, GameModeNamesRoundTrip) {
    for (auto [mode, text] :
         {std::pair{GameMode::LevelMode, "LevelMode"}, std::pair{GameMode::RoamingMode, "RoamingMode"},
          std::pair{GameMode::FreeMode, "FreeMode"}}) {
        EXPECT_EQ(toString(mode), text);
        EXPECT_EQ(gameModeFromString(text), mode);
    }
    // A number outside the enum gives an empty text, whereas selectedGameMode reads a saved 5 as
    // FreeMode.
    EXPECT_EQ(toString(static_cast<GameMode>(5)), "");
    // The match is case-sensitive, and an unknown text gives no value rather than a default mode.
    EXPECT_EQ(gameModeFromString("roamingmode"), std::nullopt);
}

TEST(KeyPatterns, BuildTheStoredKeys) {
    // The underscore here is part of the constant "AnimalUnlockedIndex_", so the name is simply
    // appended.
    EXPECT_EQ(animalUnlockedKey(AnimalName::Zebra), "AnimalUnlockedIndex_Zebra");
    EXPECT_EQ(animalUnlockedKey(AnimalName::Horse5), "AnimalUnlockedIndex_Horse5");
    EXPECT_EQ(pairedQuestCountKey(GameMode::RoamingMode), "CurrentPairedQuestCount"
                                                          "RoamingMode");
    // This constant ends without an underscore and none is added, so the mode name follows the
    // prefix directly.
    EXPECT_EQ(pairedQuestCountKey(GameMode::FreeMode), "CurrentPairedQuestCountFreeMode");
    // The "IsStartHelpShown" constant has no underscore either, but this builder puts one in.
    // Making the separators uniform would change keys already saved.
    EXPECT_EQ(helpShownKey("JumpHelp"), "IsStartHelpShown_JumpHelp");
    // The item name comes first and the constant is a suffix; without a second argument it is the
    // horse one, "_horse_cash".
    EXPECT_EQ(itemUnlockKey("BlackHorse"), "BlackHorse_horse_cash");
    // Weapon items are named so that their unlock keys are the weapon ownership keys.
    EXPECT_EQ(itemUnlockKey("1", PrefsConstants::WEAPON_UNLOCKED_PREF), PrefsConstants::HAS_SWORD);
    EXPECT_EQ(itemUnlockKey("2", PrefsConstants::WEAPON_UNLOCKED_PREF), PrefsConstants::HAS_GUN);
    EXPECT_EQ(itemUnlockKey("3", PrefsConstants::WEAPON_UNLOCKED_PREF), PrefsConstants::HAS_SNIPER);
    // "4" and "_weapon" give "4_weapon", the bow's key, although WeaponType::BowArrow is 2. Item
    // numbers and enum values differ, so one cannot replace the other when a key is built.
    EXPECT_EQ(itemUnlockKey("4", PrefsConstants::WEAPON_UNLOCKED_PREF), PrefsConstants::HAS_BOW_ARROW);
}

} // namespace
} // namespace wr
