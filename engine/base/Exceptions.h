#pragma once

#include <exception>
#include <string>

namespace wr {

// The text a caught exception is logged with: its what(), or a plain note when what was
// thrown is not a std::exception (an int, a string literal), so that it is still reported.
std::string describeException(const std::exception_ptr& error);

// The same for the exception being handled; call it only inside a catch block.
inline std::string describeCurrentException() { return describeException(std::current_exception()); }

} // namespace wr
