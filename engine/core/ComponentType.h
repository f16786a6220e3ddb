#pragma once

#include "engine/core/Operation.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

// What the engine knows of a component class by name: its name and its bound operations.
class ComponentType {
public:
    ComponentType(std::string name, std::initializer_list<Operation> operations)
        : name_(std::move(name)), operations_(operations) {}

    const std::string& name() const { return name_; }
    const Operation* find(std::string_view operation) const;
    // The operation bound from that member function, if it is in the table.
    const Operation* find(const MethodKey& method) const;
    const std::vector<Operation>& operations() const { return operations_; }

    // The type of components that declare none of their own.
    static const ComponentType& unnamed();

private:
    std::string name_;
    std::vector<Operation> operations_;
};

} // namespace wr

// In a component's class body: declares its type, so scripts, buttons and delayed calls
// can find it and its operations by name.
#define WR_COMPONENT_TYPE                                                                    \
    static const ::wr::ComponentType& staticType();                                          \
    const ::wr::ComponentType& type() const override { return staticType(); }

// In the component's source file: names the type and lists its bound operations.
#define WR_DEFINE_COMPONENT(Class, ...)                                                      \
    const ::wr::ComponentType& Class::staticType() {                                         \
        static const ::wr::ComponentType type(#Class, {__VA_ARGS__});                        \
        return type;                                                                         \
    }
