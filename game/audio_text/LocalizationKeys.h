/*
 * Holds the spellings that tie code to the language tables: the resource names of the tables and
 * the keys looked up in them. Everything is a compile-time constant, so there is nothing to
 * construct or set up first. A table name goes to LocalizationManager::LoadLocalizedText, which
 * finds the resource and saves the name; a key goes to GetLocalizedValue, which searches for
 * exactly that text. The compiler cannot compare a key with the tables, so a spelling changed on
 * one side only shows up at run time as the missing-text message.
 */
#pragma once

#include <array>

namespace wr {

// The language tables, by resource name: these names are saved under LocalizedFileName,
// so they are a stored format. The order is the order of the language buttons, which
// fixes the saved LocalizedFileIndex. The files live in content/localization/.
struct LocalizationTables {
    // The struct is only a scope for its names; the deleted constructor stops code from making an
    // object of it.
    LocalizationTables() = delete;

    // Bare names without folder or extension. The manager puts "localization/" in front, so
    // "localizedText_en" is requested as "localization/localizedText_en"; a folder written here
    // would be doubled in the request and would also end up in the saved name.
    static constexpr const char* ENGLISH = "localizedText_en";
    static constexpr const char* FRENCH = "localizedText_fr";
    static constexpr const char* GERMAN = "localizedText_de";
    // The manager's awake passes this as the fallback for the saved table name, so it decides the
    // language while none has been saved. It is a second name for ENGLISH, not another table, and
    // so has no place of its own in ALL.
    static constexpr const char* DEFAULT_TABLE = ENGLISH;
    // Positions count from zero: 0 is English, 1 French, 2 German. A new language belongs at the
    // end; put before GERMAN, it would take over a saved index of 2. Element type and length are
    // deduced, which makes this an array of const char* pointers. Compare an element with a name
    // as text, for example through std::string_view, because == on two such pointers compares
    // addresses.
    static constexpr std::array ALL{ENGLISH, FRENCH, GERMAN};
};

// The table keys that code and scene builders use. Keys held in authored level data are
// not listed here: the table check collects them from content/levels.
struct LocalizationKeys {
    // A constant added to this struct must also be entered in ALL by hand. One left out still
    // compiles and still works in lookups, but code that walks ALL does not see it.
    LocalizationKeys() = delete;

    // The roaming wave banner: this text, one space, then the wave number.
    static constexpr const char* WAVE_TEXT = "wave_text";
    // The garage's next-screen caption when it was opened from the main menu's showcase.
    static constexpr const char* QUEST_MODE = "quest_mode";

    // These are entries of their own, apart from the control captions further down: HELP_JUMP is
    // "help_jump" while JUMP is "jump", and the same goes for attack, mount, dismount, action,
    // call_animal, change_weapon and aim. Lookups match the whole key, so neither form stands in
    // for the other and a table needs both.
    static constexpr const char* HELP_JOYSTICK = "help_joystick";
    static constexpr const char* HELP_RUN = "help_run";
    static constexpr const char* HELP_JUMP = "help_jump";
    static constexpr const char* HELP_ATTACK = "help_attack";
    static constexpr const char* HELP_MOUNT = "help_mount";
    static constexpr const char* HELP_DISMOUNT = "help_dismount";
    static constexpr const char* HELP_ACTION = "help_action";
    static constexpr const char* HELP_CALL_ANIMAL = "help_call_animal";
    static constexpr const char* HELP_CHANGE_WEAPON = "help_change_weapon";
    static constexpr const char* HELP_AIM = "help_aim";
    // Mind the word order: HELP_ATTACK is "help_attack", but this group starts with
    // "attack_help_". Aiming has three separate keys, "help_aim", "attack_help_press_aim" and
    // "aim", so check the string and not only the constant's name when choosing one.
    static constexpr const char* ATTACK_HELP_SWORD = "attack_help_sword";
    static constexpr const char* ATTACK_HELP_GUN = "attack_help_gun";
    static constexpr const char* ATTACK_HELP_BOW = "attack_help_bow";
    static constexpr const char* ATTACK_HELP_SNIPER = "attack_help_sniper";
    static constexpr const char* ATTACK_HELP_SELECT_WEAPON = "attack_help_select_weapon";
    static constexpr const char* ATTACK_HELP_PRESS_AIM = "attack_help_press_aim";
    static constexpr const char* ATTACK_HELP_FIRE = "attack_help_fire";
    static constexpr const char* RIDING_HELP = "riding_help";
    static constexpr const char* CHASE_HELP = "chase_help";

    // Matching is exact and case-sensitive: "play" finds its entry, "Play" would give the
    // missing-text message. Renaming a constant touches C++ code only. Changing its string means
    // changing the key in each language table in the same step, along with any authored data that
    // holds the same key.
    static constexpr const char* PLAY = "play";
    static constexpr const char* SETTINGS = "settings";
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* OK = "ok";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* BACK = "back";
    static constexpr const char* NEXT = "next";
    static constexpr const char* SELECT = "select";
    // Close neighbours are different entries: "unlock" and "unlocked", "upgrade" and "upgrades",
    // "free_coins" and "free_coins_offer". A mix-up compiles and shows a real but wrong text, with
    // no missing-text message to give it away.
    static constexpr const char* UNLOCK = "unlock";
    static constexpr const char* UPGRADE = "upgrade";
    static constexpr const char* WATCH_VIDEO = "watch_video";
    static constexpr const char* FREE_COINS = "free_coins";
    static constexpr const char* MORE_APPS = "more_apps";
    static constexpr const char* RATE_US = "rate_us";
    static constexpr const char* PRIVACY = "privacy";
    static constexpr const char* ANIMAL_SHOWCASE = "animal_showcase";
    static constexpr const char* WELCOME_BONUS = "welcome_bonus";
    static constexpr const char* CLAIM = "claim";
    static constexpr const char* LOADING = "loading";
    static constexpr const char* SELECT_MODE = "select_mode";
    static constexpr const char* LEVEL_MODE = "level_mode";
    static constexpr const char* ROAMING_MODE = "roaming_mode";
    static constexpr const char* FREE_MODE = "free_mode";
    static constexpr const char* SELECT_LEVEL = "select_level";
    static constexpr const char* SELECT_ANIMAL = "select_animal";
    static constexpr const char* SELECT_HORSE = "select_horse";
    static constexpr const char* SELECT_WEAPON = "select_weapon";
    static constexpr const char* LOCKED = "locked";
    static constexpr const char* NOT_ENOUGH_COINS = "not_enough_coins";
    static constexpr const char* UNLOCKED = "unlocked";
    static constexpr const char* FREE_COINS_OFFER = "free_coins_offer";
    static constexpr const char* NO_VIDEO = "no_video";
    static constexpr const char* UNLOCK_WEAPON_BY_VIDEO = "unlock_weapon_by_video";
    static constexpr const char* UNLOCK_LEVEL_BY_VIDEO = "unlock_level_by_video";
    static constexpr const char* UNLOCK_NEXT_LEVEL = "unlock_next_level";
    // This key and the next differ only in their first word, "locked" against "unlock", and both
    // must be present in a table.
    static constexpr const char* LOCKED_ANIMAL_BY_VIDEO = "locked_animal_by_video";
    static constexpr const char* UNLOCK_ANIMAL_BY_VIDEO = "unlock_animal_by_video";
    static constexpr const char* OFFER_WALL = "offer_wall";
    static constexpr const char* OBJECTIVE = "objective";
    static constexpr const char* LETS_GO = "lets_go";
    static constexpr const char* HUNGER = "hunger";
    static constexpr const char* THIRST = "thirst";
    static constexpr const char* STAMINA = "stamina";
    static constexpr const char* DRINK = "drink";
    static constexpr const char* COINS = "coins";
    static constexpr const char* UPGRADES = "upgrades";
    static constexpr const char* HEALTH = "health";
    static constexpr const char* ROAMING_LEVEL = "roaming_level";
    static constexpr const char* PAUSED = "paused";
    static constexpr const char* RESUME = "resume";
    static constexpr const char* RESTART = "restart";
    static constexpr const char* MAIN_MENU = "main_menu";
    // Three keys share these words: "next", "next_level" and "unlock_next_level". Each is looked
    // up whole; there is no falling back from a longer key to a shorter one.
    static constexpr const char* NEXT_LEVEL = "next_level";
    static constexpr const char* LEVEL_COMPLETE = "level_complete";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* TIMES_UP = "times_up";
    static constexpr const char* REVIVE = "revive";
    static constexpr const char* MORE_TIME = "more_time";
    static constexpr const char* SKIP = "skip";
    static constexpr const char* MOUNT = "mount";
    static constexpr const char* DISMOUNT = "dismount";
    static constexpr const char* RATE_US_QUESTION = "rate_us_question";
    static constexpr const char* YES = "yes";
    static constexpr const char* NO = "no";
    // Declared here but listed last in ALL, after the weapon names, so a position in ALL cannot be
    // worked out from the order of the declarations.
    static constexpr const char* LEVEL_UP = "level_up";

    // The on-screen riding and weapon controls.
    static constexpr const char* JUMP = "jump";
    static constexpr const char* ATTACK = "attack";
    static constexpr const char* ACTION = "action";
    static constexpr const char* SPEED_WALK = "speed_walk";
    static constexpr const char* SPEED_TROT = "speed_trot";
    static constexpr const char* SPEED_RUN = "speed_run";
    static constexpr const char* CALL_ANIMAL = "call_animal";
    static constexpr const char* STEERING = "steering";
    static constexpr const char* RUN_WALK = "run_walk";
    static constexpr const char* CHANGE_WEAPON = "change_weapon";
    static constexpr const char* AIM = "aim";
    static constexpr const char* SNIPER_ZOOM = "sniper_zoom";
    // The same four weapons, in the same order, as the "attack_help_" keys above. The two sets are
    // independent entries: "weapon_bow" and "attack_help_bow" each need their own text.
    static constexpr const char* WEAPON_SWORD = "weapon_sword";
    static constexpr const char* WEAPON_GUN = "weapon_gun";
    static constexpr const char* WEAPON_BOW = "weapon_bow";
    static constexpr const char* WEAPON_SNIPER = "weapon_sniper";

    // Holds each key constant declared above once. The animal keys in ANIMAL_NAMES are not among
    // them, so code that needs the full set has to walk both arrays. ANIMAL_NAMES, unlike this
    // array, is read by position: index 0 is "animal_horse1", 6 is "animal_singlehorsecart", and
    // the other horses sit at 17 to 20, not next to the first. It has 21 entries, so an index
    // below 0 or above 20 must be ruled out before it is used. An entry moved or inserted there
    // shifts the names of the animals after it.
    static constexpr std::array ALL{WAVE_TEXT,
                                    QUEST_MODE,
                                    HELP_JOYSTICK,
                                    HELP_RUN,
                                    HELP_JUMP,
                                    HELP_ATTACK,
                                    HELP_MOUNT,
                                    HELP_DISMOUNT,
                                    HELP_ACTION,
                                    HELP_CALL_ANIMAL,
                                    HELP_CHANGE_WEAPON,
                                    HELP_AIM,
                                    ATTACK_HELP_SWORD,
                                    ATTACK_HELP_GUN,
                                    ATTACK_HELP_BOW,
                                    ATTACK_HELP_SNIPER,
                                    ATTACK_HELP_SELECT_WEAPON,
                                    ATTACK_HELP_PRESS_AIM,
                                    ATTACK_HELP_FIRE,
                                    RIDING_HELP,
                                    CHASE_HELP,
                                    PLAY,
                                    SETTINGS,
                                    LANGUAGE,
                                    OK,
                                    CLOSE,
                                    BACK,
                                    NEXT,
                                    SELECT,
                                    UNLOCK,
                                    UPGRADE,
                                    WATCH_VIDEO,
                                    FREE_COINS,
                                    MORE_APPS,
                                    RATE_US,
                                    PRIVACY,
                                    ANIMAL_SHOWCASE,
                                    WELCOME_BONUS,
                                    CLAIM,
                                    LOADING,
                                    SELECT_MODE,
                                    LEVEL_MODE,
                                    ROAMING_MODE,
                                    FREE_MODE,
                                    SELECT_LEVEL,
                                    SELECT_ANIMAL,
                                    SELECT_HORSE,
                                    SELECT_WEAPON,
                                    LOCKED,
                                    NOT_ENOUGH_COINS,
                                    UNLOCKED,
                                    FREE_COINS_OFFER,
                                    NO_VIDEO,
                                    UNLOCK_WEAPON_BY_VIDEO,
                                    UNLOCK_LEVEL_BY_VIDEO,
                                    UNLOCK_NEXT_LEVEL,
                                    LOCKED_ANIMAL_BY_VIDEO,
                                    UNLOCK_ANIMAL_BY_VIDEO,
                                    OFFER_WALL,
                                    OBJECTIVE,
                                    LETS_GO,
                                    HUNGER,
                                    THIRST,
                                    STAMINA,
                                    DRINK,
                                    COINS,
                                    UPGRADES,
                                    HEALTH,
                                    ROAMING_LEVEL,
                                    PAUSED,
                                    RESUME,
                                    RESTART,
                                    MAIN_MENU,
                                    NEXT_LEVEL,
                                    LEVEL_COMPLETE,
                                    LEVEL_FAILED,
                                    TIMES_UP,
                                    REVIVE,
                                    MORE_TIME,
                                    SKIP,
                                    MOUNT,
                                    DISMOUNT,
                                    RATE_US_QUESTION,
                                    YES,
                                    NO,
                                    JUMP,
                                    ATTACK,
                                    ACTION,
                                    SPEED_WALK,
                                    SPEED_TROT,
                                    SPEED_RUN,
                                    CALL_ANIMAL,
                                    STEERING,
                                    RUN_WALK,
                                    CHANGE_WEAPON,
                                    AIM,
                                    SNIPER_ZOOM,
                                    WEAPON_SWORD,
                                    WEAPON_GUN,
                                    WEAPON_BOW,
                                    WEAPON_SNIPER,
                                    LEVEL_UP};

    // The animals' names as the quest panel shows them, in the order of the AnimalName
    // values (the five horses are all "horse").
    static constexpr std::array ANIMAL_NAMES{
        "animal_horse1",  "animal_gazelle",         "animal_gorilla",   "animal_cougar",  "animal_leopard",
        "animal_buffalo", "animal_singlehorsecart", "animal_tiger",     "animal_giraffe", "animal_zebra",
        "animal_hyena",   "animal_elephant",        "animal_crocodile", "animal_lion",    "animal_lioness",
        "animal_spider",  "animal_rhino",           "animal_horse2",    "animal_horse3",  "animal_horse4",
        "animal_horse5"};
};

} // namespace wr
