#pragma once

#include "app/HeadlessRun.h"
#include "app/Launcher.h"
#include "engine/render/RenderWindow.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wr {

struct WindowRunOptions {
    RunOptions run;
    WindowSettings window;
    // Saved as a PNG once the world has run `screenshotAfter` seconds; the run then ends.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAfter = 0;
    double maxFramesPerSecond = 60;
    bool sound = true;
    // "action=Control" assignments that point a shortcut key at another control.
    std::vector<std::string> rebinds;
};

// Plays the game in a window: SDL2 and OpenGL drawing, pointer and keys as input, sound
// through SDL audio. With a script or a screenshot, the world advances by the fixed frame
// step so the run is the same on every machine; otherwise by the time that passed.
// Returns the process exit code, or nothing when no window could be opened (the reason is
// printed), so a caller can fall back to a headless run.
std::optional<int> runWindow(const WindowRunOptions& options);

} // namespace wr
