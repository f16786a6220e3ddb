#include "engine/core/ComponentType.h"

namespace wr {

const Operation* ComponentType::find(std::string_view operation) const {
    for (auto& op : operations_)
        if (op.name == operation) return &op;
    return nullptr;
}

const Operation* ComponentType::find(const MethodKey& method) const {
    for (auto& op : operations_)
        if (op.method == method) return &op;
    return nullptr;
}

const ComponentType& ComponentType::unnamed() {
    static const ComponentType type("Component", {});
    return type;
}

} // namespace wr
