#include "tests/support/Content.h"

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

namespace wr::test {

namespace {

namespace fs = std::filesystem;

// The content folder of the checkout `start` lies in: the first folder on the way up that
// holds content/settings.json.
fs::path contentAbove(fs::path start) {
    std::error_code ec;
    const fs::path from = fs::absolute(start, ec);
    if (ec) return {};
    for (fs::path dir = from; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "settings.json", ec)) return dir / "content";
        if (dir == dir.root_path()) break;
    }
    return {};
}

// Found at run time rather than compiled in, so that no object file holds the checkout's
// path and ccache serves a fresh clone what another one built.
fs::path findContent() {
    if (const char* dir = std::getenv("WILDRIDE_CONTENT"); dir && *dir) return dir;
    std::error_code ec;
    for (const fs::path& start : {fs::read_symlink("/proc/self/exe", ec).parent_path(), fs::current_path(ec)})
        if (fs::path found = contentAbove(start); !found.empty()) return found;
    throw std::runtime_error("no content folder above the test program or the working folder; "
                             "set WILDRIDE_CONTENT to the checkout's content folder");
}

} // namespace

std::filesystem::path contentDir() {
    static const fs::path found = findContent();
    return found;
}

WorldSettings withContent() {
    WorldSettings settings;
    settings.contentDir = contentDir();
    return settings;
}

} // namespace wr::test
