#pragma once

#include "engine/base/Result.h"
#include "engine/core/Value.h"

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace wr {

class Component;
class GameObject;

// Identifies a bound member function, so that code can name an operation by its method
// (`invoke(&GameController::StopTime, 0.5f)`) and the bound name is found in the table.
class MethodKey {
public:
    MethodKey() = default;
    template <typename M>
    requires std::is_member_function_pointer_v<M>
    explicit MethodKey(M method) : type_(&typeid(M)) {
        static_assert(sizeof(M) <= sizeof(bytes_), "a member function pointer this large is not expected");
        std::memcpy(bytes_.data(), &method, sizeof(M));
    }

    bool operator==(const MethodKey& other) const {
        return type_ && other.type_ && *type_ == *other.type_ && bytes_ == other.bytes_;
    }

private:
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bytes_{};
};

// A public operation of a component type, callable by name with typed arguments. It can
// only be called through call(), which checks the arguments first.
class Operation {
public:
    using Invoker = std::function<void(Component&, std::span<const Value>)>;
    using Reader = std::function<Value(Component&, std::span<const Value>)>;

    Operation(std::string name, std::vector<ValueKind> parameters, Invoker invoker, MethodKey method = {},
              Reader reader = {})
        : name(std::move(name)), parameters(std::move(parameters)), method(method), invoker_(std::move(invoker)),
          reader_(std::move(reader)) {}

    std::string name;
    std::vector<ValueKind> parameters;
    MethodKey method; // the member function it was bound from

    // Whether the arguments fit: their count, and each one's kind (an int fits a float).
    Result<> check(std::span<const Value> args) const;
    // Calls the operation on `target` if the arguments fit; otherwise does nothing and says
    // why. `target` must be of the type whose table holds this operation.
    Result<> call(Component& target, std::span<const Value> args) const;
    // Whether it returns something a script can read (`expect result`): a bool, int, float
    // or text, or an enumeration with a toString, read as its member name.
    bool returnsValue() const { return static_cast<bool>(reader_); }
    // Calls it as call() does and gives back what it returned.
    Result<Value> read(Component& target, std::span<const Value> args) const;

private:
    Invoker invoker_;
    Reader reader_;
};

namespace detail {

template <typename T>
using Plain = std::remove_cvref_t<T>;

template <typename T>
constexpr ValueKind kindFor() {
    using P = Plain<T>;
    if constexpr (std::same_as<P, int>)
        return ValueKind::Int;
    else if constexpr (std::same_as<P, float>)
        return ValueKind::Float;
    else if constexpr (std::same_as<P, bool>)
        return ValueKind::Bool;
    else if constexpr (std::same_as<P, std::string> || std::same_as<P, std::string_view>)
        return ValueKind::Text;
    else {
        static_assert(std::is_pointer_v<P>, "operation parameters are int, float, bool, text or an object pointer");
        return ValueKind::Object;
    }
}

GameObject* resolveObject(const Value& value);
Component* findComponent(GameObject* object, bool (*matches)(Component*));

template <typename T>
decltype(auto) convert(const Value& value) {
    using P = Plain<T>;
    if constexpr (std::same_as<P, int>)
        return std::get<int>(value);
    else if constexpr (std::same_as<P, float>)
        return std::holds_alternative<int>(value) ? static_cast<float>(std::get<int>(value)) : std::get<float>(value);
    else if constexpr (std::same_as<P, bool>)
        return std::get<bool>(value);
    else if constexpr (std::same_as<P, std::string>)
        return std::get<std::string>(value);
    else if constexpr (std::same_as<P, std::string_view>)
        return std::string_view(std::get<std::string>(value));
    else if constexpr (std::same_as<P, GameObject*>)
        return resolveObject(value);
    else {
        // A component pointer: the first component of that type on the passed object.
        using C = std::remove_pointer_t<P>;
        GameObject* object = resolveObject(value);
        return static_cast<C*>(findComponent(object, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    }
}

template <typename R>
concept NamedEnum = std::is_enum_v<R> && requires(R r) {
    { toString(r) } -> std::convertible_to<std::string_view>;
};

template <typename R>
concept Readable = std::same_as < Plain<R>,
int > || std::same_as<Plain<R>, float> || std::same_as<Plain<R>, double> || std::same_as<Plain<R>, bool> ||
    std::same_as<Plain<R>, std::string> || std::same_as<Plain<R>, std::string_view> || NamedEnum<Plain<R>>;

template <Readable R>
Value toValue(R&& result) {
    using P = Plain<R>;
    if constexpr (std::same_as<P, double>)
        return Value{static_cast<float>(result)};
    else if constexpr (std::same_as<P, std::string_view>)
        return Value{std::string(result)};
    else if constexpr (NamedEnum<P>)
        return Value{std::string(std::string_view(toString(result)))};
    else
        return Value{P(std::forward<R>(result))};
}

template <typename T, typename R, typename... Args, typename Method>
Operation makeOperation(std::string name, Method method) {
    Operation::Invoker invoker = [method](Component& self, std::span<const Value> args) {
        auto& target = static_cast<T&>(self);
        [&]<std::size_t... I>(std::index_sequence<I...>) { (target.*method)(convert<Args>(args[I])...); }
        (std::index_sequence_for<Args...>{});
    };
    Operation::Reader reader;
    if constexpr (Readable<R>) {
        reader = [method](Component& self, std::span<const Value> args) -> Value {
            auto& target = static_cast<T&>(self);
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return toValue((target.*method)(convert<Args>(args[I])...));
            }
            (std::index_sequence_for<Args...>{});
        };
    }
    return Operation(std::move(name), {kindFor<Args>()...}, std::move(invoker), MethodKey(method), std::move(reader));
}

} // namespace detail

// op("consumeHunger", &HungerManager::consumeHunger): an entry of a type's operation table.
// An operation that returns a value can be bound too: a button or a delayed call drops the
// value, a script can read it.
template <typename T, typename R, typename... Args>
Operation op(std::string name, R (T::*method)(Args...)) {
    return detail::makeOperation<T, R, Args...>(std::move(name), method);
}
template <typename T, typename R, typename... Args>
Operation op(std::string name, R (T::*method)(Args...) const) {
    return detail::makeOperation<T, R, Args...>(std::move(name), method);
}

} // namespace wr
