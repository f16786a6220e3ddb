#include "engine/script/Comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace wr {

namespace {

constexpr std::array<std::pair<Comparison, std::string_view>, 6> kOperators = {{
    {Comparison::Equal, "=="},
    {Comparison::NotEqual, "!="},
    {Comparison::Less, "<"},
    {Comparison::LessOrEqual, "<="},
    {Comparison::Greater, ">"},
    {Comparison::GreaterOrEqual, ">="},
}};

} // namespace

std::optional<Comparison> parseComparison(const ScriptToken& token) {
    if (token.quoted) return std::nullopt;
    for (auto [comparison, text] : kOperators)
        if (token.text == text) return comparison;
    return std::nullopt;
}

std::string_view toString(Comparison comparison) {
    for (auto [c, text] : kOperators)
        if (c == comparison) return text;
    return "?";
}

bool holds(double found, Comparison comparison, double wanted) {
    // A float read back from the game (0.1f) against the script's decimal (0.1) differs in
    // the last bits, so equality of fractions is to a part in a million; whole numbers (coins,
    // counts) compare exactly.
    const bool whole = found == std::floor(found) && wanted == std::floor(wanted);
    const bool equal =
        whole ? found == wanted : std::abs(found - wanted) <= 1e-6 * std::max({1.0, std::abs(found), std::abs(wanted)});
    switch (comparison) {
    case Comparison::Equal:
        return equal;
    case Comparison::NotEqual:
        return !equal;
    case Comparison::Less:
        return found < wanted && !equal;
    case Comparison::LessOrEqual:
        return found < wanted || equal;
    case Comparison::Greater:
        return found > wanted && !equal;
    case Comparison::GreaterOrEqual:
        return found > wanted || equal;
    }
    return false;
}

std::string formatNumber(double value) {
    if (std::abs(value) < 1e15 && value == std::floor(value)) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{:.6g}", value);
}

} // namespace wr
