#pragma once

#include "kit/animal/AnimalKinds.h"

#include <array>
#include <optional>
#include <string_view>

// The enumerations that are stored in saved progress or passed between parts of the game,
// always by numeric value. AnimalName and AnimalNature come from the animal kit, whose
// controller carries them. GameMode's member names are part of saved keys and texts.
namespace wr {

enum class GameMode : int { LevelMode = 0, RoamingMode = 1, FreeMode = 2 };
enum class WeaponType : int { Sword = 0, Gun = 1, BowArrow = 2, None = 3, Sniper = 4 };
enum class ActionsType : int { EAT = 0, DRINK = 1, SWIM = 2 };
enum class GameEndedScreensEnum : int { GAME_COMPLETE = 0, GAME_FAILED = 1, TIMES_UP = 2 };
enum class AnimalSize : int { Small = 0, Normal = 1, Big = 2, Huge = 3, ExtraLarge = 4 };
// What a rewarded video grants. Item: the selection screen wallet's pending item (an unlock
// or a free-coins offer).
enum class RewardType : int {
    Cash = 0,
    Level = 1,
    Weapon = 2,
    Animal = 3,
    Hunger = 4,
    Stamina = 5,
    Health = 6,
    Item = 7
};

namespace detail {
inline constexpr std::array<std::string_view, 3> kGameModeTexts = {"LevelMode", "RoamingMode", "FreeMode"};
} // namespace detail

// The declared member name ("RoamingMode"); "" for a value outside the enumeration.
constexpr std::string_view toString(GameMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < detail::kGameModeTexts.size() ? detail::kGameModeTexts[i] : std::string_view{};
}

constexpr std::optional<GameMode> gameModeFromString(std::string_view text) {
    for (std::size_t i = 0; i < detail::kGameModeTexts.size(); ++i)
        if (detail::kGameModeTexts[i] == text) return static_cast<GameMode>(i);
    return std::nullopt;
}

// Level actions and the kit's animal actions share their values.
constexpr ActionKind toActionKind(ActionsType action) { return static_cast<ActionKind>(action); }
constexpr ActionsType toActionsType(ActionKind action) { return static_cast<ActionsType>(action); }

} // namespace wr
