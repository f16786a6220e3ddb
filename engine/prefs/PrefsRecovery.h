#pragma once

#include "engine/base/Log.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wr {

// True when anything, even a dangling link, sits at `path`.
bool prefsPathTaken(const std::filesystem::path& path);

// Why what sits at `file` cannot be a store, judged from the outside before SQLite opens it;
// nullopt when it may be one, or when only SQLite can tell what is wrong with it.
std::optional<std::string> notAStoreOnSight(const std::filesystem::path& file);

// Moves a file that is not a usable store aside under a new name beside it, with its -wal,
// -shm and -journal, so that a fresh store can be made while the player's old file survives
// for whoever wants to look at it. Logs the outcome either way; false when the file stays.
bool moveAsideBadStore(const std::filesystem::path& file, std::string_view reason, Log& log);

} // namespace wr
