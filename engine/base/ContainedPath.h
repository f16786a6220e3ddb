#pragma once

#include <string>
#include <string_view>

namespace wr {

// Names of files below a folder (resources, data files) come from data, mods and
// downloads, so they are checked before they are joined to the folder.

// The name with control bytes replaced by '?', so logging it cannot garble the console.
std::string printableName(std::string_view name);

enum class TrailingSlash { Allowed, Refused };

// Why `name` may not be used as a path relative to a folder, or nullptr when its text is
// acceptable. Whether it really stays inside is only known once symlinks are resolved.
// A caller that only ever means files refuses a trailing '/', which could name a folder.
const char* relativeNameProblem(std::string_view name, TrailingSlash trailingSlash = TrailingSlash::Allowed);

} // namespace wr
