/*
 * Makes a uniquely named folder on construction, writes test files into it and deletes the whole
 * tree on destruction.
 */
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace wr::test {

TempFolder::TempFolder(std::string_view purpose) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / ("wildride-" + std::string(purpose) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
    path_ = name.data();
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::write(const std::filesystem::path& relative, std::string_view text) const {
    // `relative` must not be absolute, or the join would drop path_.
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

} // namespace wr::test
