#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wr {

// Every animal of the game, playable, horse or opponent, in one list. The numeric values
// are stored (the selected animal) and the member names are part of saved keys (an
// animal's unlock key ends with its name), so neither may change.
enum class AnimalName : int {
    Horse1 = 0,
    Gazelle = 1,
    Gorilla = 2,
    Cougar = 3,
    Leopard = 4,
    Buffalo = 5,
    SingleHorseCart = 6,
    Tiger = 7,
    Giraffe = 8,
    Zebra = 9,
    Hyena = 10,
    Elephant = 11,
    Crocodile = 12,
    Lion = 13,
    Lioness = 14,
    Spider = 15,
    Rhino = 16,
    Horse2 = 17,
    Horse3 = 18,
    Horse4 = 19,
    Horse5 = 20,
};

// How a non-player animal reacts to the player: Calmful ignores, Harmful attacks,
// Fearful flees, PartnerParentFollower (a young animal) follows its parent. Stored by value.
enum class AnimalNature : int {
    Calmful = 0,
    Harmful = 1,
    Fearful = 2,
    PartnerParentFollower = 3,
};

// The actions an animal performs at an action zone; the values match the game's
// ActionsType (EAT, DRINK, SWIM), so the two convert by value.
enum class ActionKind : int {
    Eat = 0,
    Drink = 1,
    Swim = 2,
};

inline constexpr std::size_t kAnimalNameCount = 21;

namespace detail {
inline constexpr std::array<std::string_view, kAnimalNameCount> kAnimalNameTexts = {
    "Horse1",  "Gazelle", "Gorilla", "Cougar", "Leopard",  "Buffalo",   "SingleHorseCart",
    "Tiger",   "Giraffe", "Zebra",   "Hyena",  "Elephant", "Crocodile", "Lion",
    "Lioness", "Spider",  "Rhino",   "Horse2", "Horse3",   "Horse4",    "Horse5",
};
inline constexpr std::array<std::string_view, 4> kAnimalNatureTexts = {"Calmful", "Harmful", "Fearful",
                                                                       "PartnerParentFollower"};
inline constexpr std::array<std::string_view, 3> kActionKindTexts = {"Eat", "Drink", "Swim"};
} // namespace detail

// Every AnimalName in value order, for tables and loops.
constexpr std::array<AnimalName, kAnimalNameCount> allAnimalNames() {
    std::array<AnimalName, kAnimalNameCount> all{};
    for (std::size_t i = 0; i < kAnimalNameCount; ++i) all[i] = static_cast<AnimalName>(i);
    return all;
}

// The declared member name ("Zebra"); "" for a value outside the enumeration.
constexpr std::string_view toString(AnimalName name) {
    const auto i = static_cast<std::size_t>(name);
    return i < detail::kAnimalNameTexts.size() ? detail::kAnimalNameTexts[i] : std::string_view{};
}
constexpr std::string_view toString(AnimalNature nature) {
    const auto i = static_cast<std::size_t>(nature);
    return i < detail::kAnimalNatureTexts.size() ? detail::kAnimalNatureTexts[i] : std::string_view{};
}
constexpr std::string_view toString(ActionKind action) {
    const auto i = static_cast<std::size_t>(action);
    return i < detail::kActionKindTexts.size() ? detail::kActionKindTexts[i] : std::string_view{};
}

// The member whose declared name is `text`, exactly (case counts, as in saved keys).
constexpr std::optional<AnimalName> animalNameFromString(std::string_view text) {
    for (std::size_t i = 0; i < detail::kAnimalNameTexts.size(); ++i)
        if (detail::kAnimalNameTexts[i] == text) return static_cast<AnimalName>(i);
    return std::nullopt;
}

// A horse is any of Horse1 to Horse5 (the cart is not one).
constexpr bool isHorse(AnimalName name) {
    return name == AnimalName::Horse1 || name == AnimalName::Horse2 || name == AnimalName::Horse3 ||
           name == AnimalName::Horse4 || name == AnimalName::Horse5;
}

} // namespace wr
