#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace wr {

// The bytes of a regular file of at most `limit` bytes. A folder, a device, a pipe or a
// socket is refused without reading or waiting on it, and so is a file that is (or grows)
// larger than the limit; nullopt then, with the reason ("is not a regular file") in
// `problem`. The file is opened close-on-exec, so no child process inherits it.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& problem);

} // namespace wr
