#pragma once

#include "engine/base/Log.h"

// Only the declaration: nearly every source reaches this header through World.h, and the full
// JSON library is the largest part of what they would otherwise compile.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wr {

// Packaged resources by name, read from the content folder. A name is a path relative
// to that folder without its extension ("localization/localizedText_en"); names that
// would leave the folder are refused.
class Resources {
public:
    Resources(std::filesystem::path contentDir, Log& log);

    std::optional<std::string> loadText(std::string_view name) const;
    std::optional<nlohmann::json> loadJson(std::string_view name) const;
    // The file behind a name with the given extension (".wav"), when it exists.
    std::optional<std::filesystem::path> find(std::string_view name, std::string_view extension) const;
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    std::filesystem::path contentDir_;
    Log& log_;
};

} // namespace wr
