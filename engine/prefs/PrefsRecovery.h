#pragma once

#include "engine/base/Log.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wr {

// True when anything, even a dangling link, sits at `path`.
bool prefsPathTaken(const std::filesystem::path& path);

// What the outside of `file` says before SQLite opens it. A folder, a device, a pipe or a
// dangling link is no store file and is never renamed; a regular file without SQLite's
// header is no database. Either way `reason` says what was seen.
enum class SightVerdict { MayBeAStore, NotAStoreFile, NotADatabase };
SightVerdict judgeOnSight(const std::filesystem::path& file, std::string& reason);

// A -wal with committed pages beside a main file that is missing or empty: SQLite would
// delete it on opening, and the progress in it with it.
bool hasOrphanedLog(const std::filesystem::path& file);

// Moves the -wal (and the empty main file and -shm, when there) aside under the names a
// bad store gets, so the log survives for whoever wants to recover it. Logs either way.
bool moveAsideOrphanedLog(const std::filesystem::path& file, Log& log);

// Moves a file that is not a usable store aside under a new name beside it, with its -wal,
// -shm and -journal, so that a fresh store can be made while the player's old file survives
// for whoever wants to look at it. Logs the outcome either way; false when the file stays.
bool moveAsideBadStore(const std::filesystem::path& file, std::string_view reason, Log& log);

} // namespace wr
