/*
 * Checks arguments against an operation's declared kinds before the typed binding unpacks them.
 * `call` and `read` both go through `check`, then run the bound method by way of the invoker or
 * the reader. The helpers at the end turn an object argument into a pointer or into one of that
 * object's components.
 */
#include "engine/core/Operation.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace wr {

Result<> Operation::check(std::span<const Value> args) const {
    if (args.size() != parameters.size())
        return fail(fmt::format("{} takes {} argument(s), got {}", name, parameters.size(), args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ValueKind want = parameters[i];
        const ValueKind got = kindOf(args[i]);
        // An int may stand for a float because `convert` widens it; the reverse is refused, since
        // `std::get<int>` would throw on a float.
        const bool fits = got == want || (want == ValueKind::Float && got == ValueKind::Int);
        if (!fits)
            return fail(fmt::format("{}: argument {} must be {}, got {} {}", name, i + 1, kindName(want), kindName(got),
                                    describe(args[i])));
    }
    return {};
}

Result<> Operation::call(Component& target, std::span<const Value> args) const {
    Result<> fits = check(args);
    if (fits) invoker_(target, args);
    return fits;
}

Result<Value> Operation::read(Component& target, std::span<const Value> args) const {
    // Reading runs the operation itself, effects included, so a caller should not pair it with
    // `call`.
    if (!reader_) return fail(fmt::format("{} returns nothing a script can read", name));
    if (Result<> fits = check(args); !fits) return fail(fits.error());
    return reader_(target, args);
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
