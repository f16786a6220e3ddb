#pragma once

#include "engine/core/WorldModule.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class Log;
class World;

// Files in the persistent data folder (caches, downloads). A name is a path relative to
// the folder, "MoreAppIcon_0.png" or "cache/list.json"; absolute names, ".." segments and
// names whose resolved location leaves the folder (through a symlink) are refused with a
// log line. A file that is simply absent is not an error and is not logged. Writes and
// removals go through the folder's parts opened one by one without following links, so a
// part swapped for a link after the check cannot redirect them. The unfinished files of
// writes cut short (a kill, a power cut) are removed when the folder is opened.
class DataFiles final : public WorldModule {
public:
    explicit DataFiles(World& world);
    DataFiles(std::filesystem::path folder, Log& log);

    const std::filesystem::path& folder() const { return folder_; }

    bool exists(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name) const;
    // Readers see the old content or the new, never a part: the bytes go to a temporary
    // file beside the target, are flushed to the disk, then renamed over it. Creates the
    // folders on the way. False (logged) when nothing was replaced.
    bool writeAtomically(std::string_view name, std::span<const std::uint8_t> bytes);
    bool writeAtomically(std::string_view name, std::string_view text);
    // Adds `text` to the end of the file, making it (and the folders on the way) if need be,
    // in one write that is flushed to the disk: for logs of records, one line each. False
    // (logged) when nothing was added.
    bool append(std::string_view name, std::string_view text);
    // True when a file was removed.
    bool remove(std::string_view name);

private:
    // Where `name` lives, or nothing (logged) when it may not be used.
    std::optional<std::filesystem::path> resolve(std::string_view name, const char* action) const;
    std::optional<std::string> read(std::string_view name) const;
    // The descriptor of the folder holding `name`'s last part (the caller closes it) and that
    // part; nothing (logged, unless merely absent) when a part is missing, not a folder or a link.
    struct Parent {
        int fd;
        std::string leaf;
    };
    std::optional<Parent> openParent(std::string_view name, bool create, const char* action) const;
    void removeStaleTemporaries();

    std::filesystem::path folder_;
    Log& log_;
};

} // namespace wr
