#pragma once

#include <cstdint>
#include <filesystem>

namespace wr {

// What tells one version of a file from the next without reading it: whether it is there,
// its size and its last write time. A file replaced on disk (an icon fetched again) gets a
// new stamp, so a cache keyed by the stamp reads it again.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
    static FileStamp of(const std::filesystem::path& file);
};

} // namespace wr
