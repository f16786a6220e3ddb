#pragma once

#include <filesystem>

namespace wr {

// $XDG_DATA_HOME/wildride, else ~/.local/share/wildride: where the player's progress lives.
std::filesystem::path defaultDataFolder();
// The packaged content: $WILDRIDE_CONTENT, else content/ beside the executable's project.
std::filesystem::path defaultContentFolder();

} // namespace wr
