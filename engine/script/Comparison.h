#pragma once

#include "engine/script/ScriptLine.h"

#include <optional>
#include <string>
#include <string_view>

namespace wr {

// The comparisons a script's expectations take: == != < <= > >=.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// Only a bare word is an operator; "<" in quotes is a text.
std::optional<Comparison> parseComparison(const ScriptToken& token);
std::string_view toString(Comparison comparison);
bool holds(double found, Comparison comparison, double wanted);

// A number for a message: 3 rather than 3.000000, 0.25 rather than 0.250000.
std::string formatNumber(double value);

} // namespace wr
