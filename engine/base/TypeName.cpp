/*
 * Turns the compiler's type name into the class name as written in source, falling back to the
 * mangled name when demangling fails.
 */
#include "engine/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace wr {

std::string className(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer is released with free; `name` only views
    // it.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    std::string_view name = status == 0 && demangled ? std::string_view(demangled.get()) : std::string_view(mangled);
    // The scopes of template arguments stay: "Pool<wr::Wolf>" keeps its argument whole.
    const std::size_t templateStart = name.find('<');
    // Searching only before the first '<' turns "wr::Pool<wr::Wolf>" into "Pool<wr::Wolf>".
    const std::size_t lastScope = name.substr(0, templateStart).rfind("::");
    if (lastScope != std::string_view::npos) name.remove_prefix(lastScope + 2);
    return std::string(name);
}

} // namespace wr
