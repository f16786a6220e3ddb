#pragma once

#include <optional>
#include <string>

namespace wr {

// True when a window can be expected: an X or Wayland display, or a video driver chosen
// explicitly (SDL_VIDEODRIVER=offscreen renders without any display).
bool displayAvailable();

// The `wildride` executable links no window, sound or GL library, so a headless run never
// loads them; a window run replaces this process with the window front end beside it,
// same arguments. Returns only when that cannot be done, with the reason.
std::string startWindowFrontEnd(char** argv);

} // namespace wr
