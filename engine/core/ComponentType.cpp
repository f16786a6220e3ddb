/*
 * Sorts a type's table into operations and reference fields and looks them up by name or by
 * method. Only the constructor fills the vectors, so the pointers that the lookups return stay
 * good as long as the type itself is kept.
 */
#include "engine/core/ComponentType.h"

namespace wr {

ComponentType::ComponentType(std::string name, std::initializer_list<Entry> entries) : name_(std::move(name)) {
    for (const Entry& entry : entries) {
        if (const auto* operation = std::get_if<Operation>(&entry))
            operations_.push_back(*operation);
        else
            fields_.push_back(std::get<FieldBinding>(entry));
    }
}

const Operation* ComponentType::find(std::string_view operation) const {
    // A linear search in table order: the first entry wins if a name is listed twice.
    for (auto& op : operations_)
        if (op.name == operation) return &op;
    return nullptr;
}

const Operation* ComponentType::find(const MethodKey& method) const {
    for (auto& op : operations_)
        if (op.method == method) return &op;
    return nullptr;
}

const FieldBinding* ComponentType::findField(std::string_view field) const {
    for (auto& f : fields_)
        if (f.name == field) return &f;
    return nullptr;
}

const ComponentType& ComponentType::unnamed() {
    static const ComponentType type("Component", {});
    return type;
}

} // namespace wr
