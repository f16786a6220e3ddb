#pragma once

#include "engine/core/Object.h"

#include <string>
#include <variant>

namespace wr {

class GameObject;

// An argument of a bound operation, as a button, a delayed call or a script passes it.
using Value = std::variant<int, float, bool, std::string, Ref<GameObject>>;

enum class ValueKind { Int, Float, Bool, Text, Object };

const char* kindName(ValueKind kind);
ValueKind kindOf(const Value& value);
std::string describe(const Value& value);

} // namespace wr
