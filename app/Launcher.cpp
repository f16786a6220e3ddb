/*
 * Judges from the environment whether a window can be shown, and swaps this process for the window
 * program installed in the same folder.
 */
#include "app/Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace wr {

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::string startWindowFrontEnd(char** argv) {
    std::error_code error;
    // The link names the running executable itself, so neither the working directory nor PATH
    // matters.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "cannot tell where wildride is installed (" + error.message() + ")";
    const std::filesystem::path frontEnd = self.parent_path() / "wildride-window";
    // What this process printed so far must not be lost when it is replaced.
    std::cout.flush();
    std::cerr.flush();
    ::execv(frontEnd.c_str(), argv);
    // A successful execv never returns, so reaching this line means failure and errno holds the
    // reason.
    return "cannot start " + frontEnd.string() + " (" + std::strerror(errno) + ")";
}

} // namespace wr
