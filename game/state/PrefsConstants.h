#pragma once

// The names of the scenes and the saved-progress keys that several parts of the game share.
// The key texts are a stored format: changing one loses that piece of every player's
// progress. Readers pass the default written beside each key.
namespace wr {

struct PrefsConstants {
    PrefsConstants() = delete;

    static constexpr const char* MAIN_MENU_SCENE_NAME = "MainMenu";
    static constexpr const char* GAME_PLAY_SCENE_NAME = "GamePlay";
    static constexpr const char* MODE_SELECTION_SCENE_NAME = "ModeSelection";
    static constexpr const char* ANIMAL_SELECTION_SCENE_NAME = "AnimalSelection";
    static constexpr const char* LEVEL_SELECTION_SCENE_NAME = "LevelSelection";
    static constexpr const char* WEAPON_SELECTION_SCENE_NAME = "WeaponSelection";
    static constexpr const char* GAME_COMPLETE_SCENE_NAME = "GameComplete";

    static constexpr const char* SELECTED_LEVEL = "SelectedLevel";                  // 0-based, default 0
    static constexpr const char* UNLOCKED_LEVELS_COUNT = "UnlockedLevelsCount";     // default 1
    static constexpr const char* TOTAL_LEVELS = "TotalLevels";                      // default 10
    static constexpr const char* SELECTED_HORSE = "SelectedHorse";                  // never read
    static constexpr const char* HAS_BOW_ARROW = "4_weapon";                        // flag, default 0
    static constexpr const char* HAS_SWORD = "1_weapon";                            // flag, default 1
    static constexpr const char* HAS_GUN = "2_weapon";                              // flag, default 1
    static constexpr const char* HAS_SNIPER = "3_weapon";                           // flag, default 0
    static constexpr const char* FIRST_SELECTABLE_WEAPON = "FirstSelectableWeapon"; // default 0
    static constexpr const char* HORSE_UNLOCKED_PREF = "_horse_cash";               // item key suffix
    static constexpr const char* WEAPON_UNLOCKED_PREF = "_weapon";                  // item key suffix
    static constexpr const char* LOCALIZED_FILE_NAME = "LocalizedFileName";         // text, default "localizedText_en"
    static constexpr const char* LOCALIZED_FILE_INDEX = "LocalizedFileIndex";       // default 0
    static constexpr const char* START_HELP_SHOWN_ONCE = "IsStartHelpShown";        // flag and key prefix
    static constexpr const char* TOTAL_COINS = "TotalCoins";                        // default 0
    static constexpr const char* GAME_ENDED_SCREEN = "GameEndedScreen";             // GameEndedScreensEnum, default 0
    static constexpr const char* PLAYER_CLOTHES_INDEX = "PlayerClothesIndex";       // -1: none chosen, default -1
    static constexpr const char* FIRST_TIME_BONUS_CLAIM = "FirstTimeBonusClaim";    // flag, default 0
    static constexpr const char* SELECTED_MODE = "SelectedMode";                    // GameMode, default 0
    static constexpr const char* CURRENT_GAME_MODE = "CurrentGameMode";             // mode's name, default ""
    static constexpr const char* CURRENT_ROAMING_LEVEL = "CurrentRoamingLevel";     // default 1
    static constexpr const char* CURRENT_XP = "CurrentXP";                          // default 0
    static constexpr const char* CURRENT_PAIRED_QUEST_COUNT = "CurrentPairedQuestCount";       // key prefix
    static constexpr const char* SELECTED_ANIMAL_INDEX = "SelectedAnimalIndex";                // AnimalName, default 0
    static constexpr const char* ANIMAL_UNLOCKED_INDEX = "AnimalUnlockedIndex_";               // key prefix
    static constexpr const char* IS_HORSE_IN_LEVEL_MODE = "IsHorseInLevelMode";                // flag, default 0
    static constexpr const char* STAMINA_CURRENT_UPGRADE_COUNT = "StaminaCurrentUpgradeCount"; // default 1
    static constexpr const char* HUNGER_CURRENT_UPGRADE_COUNT = "HungerCurrentUpgradeCount";   // default 1
    static constexpr const char* THIRST_CURRENT_UPGRADE_COUNT = "ThirstCurrentUpgradeCount";   // default 1
    static constexpr const char* STAMINA_CURRENT_VALUE = "StaminaCurrentValue";                // default 100
    static constexpr const char* HUNGER_CURRENT_VALUE = "HungerCurrentValue";                  // default 100
    static constexpr const char* THIRST_CURRENT_VALUE = "ThirstCurrentValue";                  // default 100
};

} // namespace wr
