#pragma once

#include <filesystem>
#include <string>

namespace wr {

// An image by name; the pixels are read from `file` by whoever draws it.
struct Texture {
    std::string name;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

} // namespace wr
