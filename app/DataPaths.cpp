/*
 * Picks the default folders from the environment and judges paths and seeds given by the user
 * before anything opens or uses them. The path checks share one helper that names what sits at a
 * path, and each answers with a phrase meant to follow the path's name, such as "is a folder, not
 * a saved-progress file". An empty answer means no objection. The checks look and never create or
 * change anything, so a path that does not exist yet can pass where the caller may create it.
 */
#include "app/DataPaths.h"

#include "engine/script/ScriptLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace wr {

std::filesystem::path defaultDataFolder() {
    // A variable set to nothing counts as unset here and below, otherwise the result would be the
    // relative path "wildride".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wildride";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wildride";
    return std::filesystem::current_path() / "wildride-data";
}

std::filesystem::path defaultContentFolder() {
    if (const char* dir = std::getenv("WILDRIDE_CONTENT"); dir && *dir) return dir;
    return WILDRIDE_SOURCE_CONTENT;
}

namespace {

namespace fs = std::filesystem;

// What sits at `path`, after links: "" for nothing at all; a dangling link is named as such.
std::string kindAt(const fs::path& path, fs::file_status& status) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(path, ec);
    if (!fs::exists(own)) return "";
    // `own` describes a link itself and `status` what it leads to, which is how a dangling link is
    // told from an empty spot. `status` is not written when nothing is found, so callers must test
    // the returned text before they read it.
    status = fs::status(path, ec);
    if (!fs::exists(status)) return "a link to nothing";
    if (fs::is_directory(status)) return "a folder";
    if (fs::is_regular_file(status)) return "a file";
    if (fs::is_block_file(status) || fs::is_character_file(status)) return "a device";
    if (fs::is_fifo(status)) return "a pipe";
    if (fs::is_socket(status)) return "a socket";
    return "not a regular file";
}

} // namespace

std::string storeFileProblem(const fs::path& path) {
    if (path.empty()) return "is empty; give a file name";
    fs::file_status status;
    const std::string kind = kindAt(path, status);
    if (!kind.empty() && !fs::is_regular_file(status)) return fmt::format("is {}, not a saved-progress file", kind);
    for (const char* sibling : {"-wal", "-shm", "-journal"}) {
        fs::path beside = path;
        // += extends the file name itself, "save" to "save-wal", where / would look for a file
        // inside it.
        beside += sibling;
        const std::string besideKind = kindAt(beside, status);
        if (!besideKind.empty() && !fs::is_regular_file(status) && !fs::is_directory(status))
            return fmt::format("has {} beside it as {}", besideKind, beside.string());
    }
    if (path.has_parent_path()) {
        const std::string folder = kindAt(path.parent_path(), status);
        if (!folder.empty() && !fs::is_directory(status))
            return fmt::format("is in {}, which is {}, not a folder", path.parent_path().string(), folder);
    }
    return "";
}

std::string dataFolderProblem(const fs::path& path) {
    if (path.empty()) return "is empty; give a folder";
    fs::file_status status;
    const std::string kind = kindAt(path, status);
    if (!kind.empty() && !fs::is_directory(status)) return fmt::format("is {}, not a folder", kind);
    return "";
}

std::string scriptFileProblem(const fs::path& path) {
    if (path.empty()) return "is empty; give a script file";
    fs::file_status status;
    const std::string kind = kindAt(path, status);
    if (kind.empty()) return "does not exist";
    if (!fs::is_regular_file(status)) return fmt::format("is {}, not a script file", kind);
    std::error_code ec;
    // A failed file_size returns the largest value its type holds, so a file whose size cannot be
    // read is refused here too.
    if (fs::file_size(path, ec) > kMaxScriptBytes)
        return fmt::format("is larger than {} bytes, too big for a script", kMaxScriptBytes);
    return "";
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    // "0" alone passes; "010" does not.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t seed = 0;
    // Digits alone can still overflow: 18446744073709551615 is accepted, and one more gives an
    // error code and no seed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

} // namespace wr
