#include "app/DataPaths.h"

#include <cstdlib>

namespace wr {

std::filesystem::path defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wildride";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wildride";
    return std::filesystem::current_path() / "wildride-data";
}

std::filesystem::path defaultContentFolder() {
    if (const char* dir = std::getenv("WILDRIDE_CONTENT"); dir && *dir) return dir;
    return WILDRIDE_SOURCE_CONTENT;
}

} // namespace wr
