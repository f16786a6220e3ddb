#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wr::test {

// A new, empty folder of its own under the system's temporary folder, removed with all it
// holds when this goes. Its name is made unique by mkdtemp, so tests running at the same
// time (in parallel ctest jobs, in two builds, in two checkouts) never share one.
class TempFolder {
public:
    explicit TempFolder(std::string_view purpose = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Writes `text` to `relative` inside the folder, making the folders on the way; the path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

} // namespace wr::test
