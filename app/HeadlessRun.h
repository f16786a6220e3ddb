#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wr {

struct RunOptions {
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> prefsFile; // none: progress kept in memory only
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::string> firstScene;
    std::uint64_t seed = 0;
    double frameSeconds = 1.0 / 60.0;
    bool debugTools = false; // the gameplay scene's debug canvas
};

// Runs the game without a window at a fixed frame step; returns the process exit code.
int runHeadless(const RunOptions& options);

} // namespace wr
