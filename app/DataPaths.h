#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wr {

// $XDG_DATA_HOME/wildride, else ~/.local/share/wildride: where the player's progress lives.
std::filesystem::path defaultDataFolder();
// The packaged content: $WILDRIDE_CONTENT, else content/ beside the executable's project.
std::filesystem::path defaultContentFolder();

// Why `path` cannot be the saved-progress file, or "" when it can: the store renames and
// rewrites what it finds there, so only a regular file, or nothing yet, will do.
std::string storeFileProblem(const std::filesystem::path& path);
// Why `path` cannot be the persistent data folder, or "" when it can (a folder, or nothing yet).
std::string dataFolderProblem(const std::filesystem::path& path);
// Why `path` cannot be a scenario script, or "" when it can: a regular file, not too big.
std::string scriptFileProblem(const std::filesystem::path& path);

// A seed as the player types it: decimal digits only, no sign, no leading zero (010 is
// not 8), and within 64 bits.
std::optional<std::uint64_t> parseSeed(std::string_view text);

} // namespace wr
