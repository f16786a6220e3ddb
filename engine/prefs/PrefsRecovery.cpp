/*
 * Decides from the file system alone whether a path can hold a store, and renames what cannot be
 * used so that a new store can take its place. judgeOnSight() and hasOrphanedLog() just look; the
 * two moveAside functions act, both through moveAside(), which picks one free name for the main
 * file and its SQLite siblings together. Nothing is deleted or overwritten by design of that name
 * search, and the outcome is logged with the paths involved. A false result tells the caller that
 * the move did not complete and no new store should be made there.
 */
#include "engine/prefs/PrefsRecovery.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <system_error>

namespace wr {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSiblings[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    // Appends to the file name itself; the / operator would add a path component instead.
    out += std::string(suffix);
    return out;
}

bool looksLikeSqlite(const fs::path& path) {
    constexpr char kMagic[] = "SQLite format 3"; // with its terminating zero: the file's first 16 bytes
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return true; // let SQLite say what is wrong
    // SQLite takes an empty file for a new database, so it passes.
    if (size == 0) return true;
    char header[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    // The count check rejects files shorter than 16 bytes: one of 5 bytes yields gcount() == 5.
    return in.gcount() == sizeof header && std::equal(header, header + sizeof header, kMagic);
}

// Renames the file (when `withMain`) and each sibling present to the first free
// ".corrupt-STAMP[-N]" name beside it.
std::optional<fs::path> moveAside(const fs::path& file, bool withMain, std::string& problem) {
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
    fs::path target;
    // The first try has no number and the second ends in "-2". The limit keeps the search finite.
    for (int n = 1; n <= 1000 && target.empty(); ++n) {
        fs::path candidate = withSuffix(file, ".corrupt-" + stamp + (n > 1 ? fmt::format("-{}", n) : ""));
        bool taken = prefsPathTaken(candidate);
        // A name counts as free when its sibling names are free too, because a rename can silently
        // replace an existing file on POSIX systems.
        for (std::string_view sibling : kSiblings) taken = taken || prefsPathTaken(withSuffix(candidate, sibling));
        if (!taken) target = candidate;
    }
    if (target.empty()) {
        problem = "every spare name is taken";
        return std::nullopt;
    }

    std::error_code ec;
    // The main file goes first: if this fails, no sibling has been moved and the set is still
    // together.
    if (withMain) fs::rename(file, target, ec);
    if (ec) {
        problem = fmt::format("renaming to {}: {}", target.string(), ec.message());
        return std::nullopt;
    }
    // A leftover -wal beside the new file would be replayed into it, so the siblings go
    // with the file or the new store is not made.
    for (std::string_view sibling : kSiblings) {
        fs::path from = withSuffix(file, sibling);
        if (!prefsPathTaken(from)) continue;
        fs::rename(from, withSuffix(target, sibling), ec);
        if (ec) {
            problem = fmt::format("moved the file to {} but not {} ({})", target.string(), from.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

bool prefsPathTaken(const fs::path& path) {
    std::error_code ec;
    // symlink_status() looks at the link itself, so a link whose target is gone still counts as
    // taken.
    return fs::exists(fs::symlink_status(path, ec));
}

SightVerdict judgeOnSight(const fs::path& file, std::string& reason) {
    std::error_code ec;
    // Follows links, so a link to a regular file is judged by its target. A path with nothing at
    // it also gets NotAStoreFile, with the reason "not a regular file".
    const fs::file_status status = fs::status(file, ec);
    if (!fs::is_regular_file(status)) {
        if (fs::is_directory(status))
            reason = "a folder is in the way";
        else if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(status))
            reason = "a link to nothing is in the way";
        else
            reason = "not a regular file";
        return SightVerdict::NotAStoreFile;
    }
    if (!looksLikeSqlite(file)) {
        reason = "not a database";
        return SightVerdict::NotADatabase;
    }
    return SightVerdict::MayBeAStore;
}

bool hasOrphanedLog(const fs::path& file) {
    std::error_code ec;
    const fs::path wal = withSuffix(file, "-wal");
    // An empty log holds no progress to rescue. The size is read before ec is tested, so a failed
    // read also gives false.
    if (!fs::is_regular_file(fs::symlink_status(wal, ec)) || fs::file_size(wal, ec) == 0 || ec) return false;
    if (!prefsPathTaken(file)) return true;
    const fs::file_status status = fs::symlink_status(file, ec);
    // A main file with any content, or one that is a link, leaves the log to SQLite.
    return fs::is_regular_file(status) && fs::file_size(file, ec) == 0 && !ec;
}

bool moveAsideOrphanedLog(const fs::path& file, Log& log) {
    const std::string where = file.string();
    std::string problem;
    // The main file may be missing, and renaming it would then fail; an empty one is moved along
    // with its log.
    auto moved = moveAside(file, prefsPathTaken(file), problem);
    if (!moved) {
        log.write(fmt::format("Saved progress {} has a write-ahead log without its main file, and the log cannot "
                              "be moved aside ({}); leaving both untouched, progress stays in memory",
                              where, problem));
        return false;
    }
    // The returned path is the main file's new name, which may not exist, so the message adds
    // "-wal" to name the log.
    log.write(fmt::format("Saved progress {} has a write-ahead log without its main file; moved the log aside to "
                          "{}-wal and starting with empty progress",
                          where, moved->string()));
    return true;
}

bool moveAsideBadStore(const fs::path& file, std::string_view reason, Log& log) {
    const std::string where = file.string();
    std::string problem;
    auto moved = moveAside(file, true, problem);
    if (!moved) {
        log.write(fmt::format("Saved progress {} is not a usable store ({}) and cannot be moved aside ({}); "
                              "leaving it untouched, progress stays in memory and will not be saved",
                              where, reason, problem));
        return false;
    }
    log.write(fmt::format("Saved progress {} is not a usable store ({}); moved it aside to {} and starting with "
                          "empty progress",
                          where, reason, moved->string()));
    return true;
}

} // namespace wr
