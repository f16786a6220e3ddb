/*
 * Turns a Value into its kind, and kinds and values into readable text.
 */
#include "engine/core/Value.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace wr {

const char* kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Text:
        return "text";
    case ValueKind::Object:
        return "object";
    }
    return "?";
}

// Relies on ValueKind listing its kinds in the order of the variant's alternatives: a bool has
// index 2, which is Bool. Reorder both together.
ValueKind kindOf(const Value& value) { return static_cast<ValueKind>(value.index()); }

std::string describe(const Value& value) {
    struct Describe {
        std::string operator()(int v) const { return std::to_string(v); }
        // Gives the shortest text that reads back as the same float: 0.1f prints as 0.1, where
        // std::to_string would give 0.100000.
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        // The quotes tell the text "5" from the number 5; quotes inside the text are not escaped.
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const Ref<GameObject>& v) const { return v ? v->path() : "(none)"; }
    };
    return std::visit(Describe{}, value);
}

} // namespace wr
