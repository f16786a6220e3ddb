#include "engine/core/Operation.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace wr {

std::string Operation::checkArguments(std::span<const Value> args) const {
    if (args.size() != parameters.size())
        return fmt::format("{} takes {} argument(s), got {}", name, parameters.size(), args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ValueKind want = parameters[i];
        const ValueKind got = kindOf(args[i]);
        const bool fits = got == want || (want == ValueKind::Float && got == ValueKind::Int);
        if (!fits)
            return fmt::format("{}: argument {} must be {}, got {} {}", name, i + 1, kindName(want), kindName(got),
                               describe(args[i]));
    }
    return {};
}

namespace detail {

GameObject* resolveObject(const Value& value) { return std::get<Ref<GameObject>>(value).get(); }

Component* findComponent(GameObject* object, bool (*matches)(Component*)) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

} // namespace detail
} // namespace wr
