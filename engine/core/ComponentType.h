#pragma once

#include "engine/core/FieldBinding.h"
#include "engine/core/Operation.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wr {

// What the engine knows of a component class by name: its name, its bound operations and
// its bound reference fields.
class ComponentType {
public:
    // One line of a type's table: op(...) or bindField(...).
    using Entry = std::variant<Operation, FieldBinding>;

    ComponentType(std::string name, std::initializer_list<Entry> entries);

    const std::string& name() const { return name_; }
    const Operation* find(std::string_view operation) const;
    // The operation bound from that member function, if it is in the table.
    const Operation* find(const MethodKey& method) const;
    const std::vector<Operation>& operations() const { return operations_; }
    const FieldBinding* findField(std::string_view field) const;
    const std::vector<FieldBinding>& fields() const { return fields_; }

    // The type of components that declare none of their own.
    static const ComponentType& unnamed();

private:
    std::string name_;
    std::vector<Operation> operations_;
    std::vector<FieldBinding> fields_;
};

} // namespace wr

// In a component's class body: declares its type, so scripts, buttons and delayed calls
// can find it and its operations by name.
#define WR_COMPONENT_TYPE                                                                                              \
    static const ::wr::ComponentType& staticType();                                                                    \
    const ::wr::ComponentType& type() const override { return staticType(); }

// In the component's source file: names the type and lists its bound operations and fields.
#define WR_DEFINE_COMPONENT(Class, ...)                                                                                \
    const ::wr::ComponentType& Class::staticType() {                                                                   \
        static const ::wr::ComponentType type(#Class, {__VA_ARGS__});                                                  \
        return type;                                                                                                   \
    }
