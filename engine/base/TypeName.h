#pragma once

#include <string>
#include <typeinfo>

namespace wr {

// A class's name as written, without its namespaces: "wr::MountAI" gives "MountAI".
std::string className(const std::type_info& type);

} // namespace wr
