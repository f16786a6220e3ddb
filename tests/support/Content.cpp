#include "tests/support/Content.h"

#include <cstdlib>

namespace wr::test {

std::filesystem::path contentDir() {
    if (const char* dir = std::getenv("WILDRIDE_CONTENT"); dir && *dir) return dir;
    return WILDRIDE_TEST_CONTENT;
}

WorldSettings withContent() {
    WorldSettings settings;
    settings.contentDir = contentDir();
    return settings;
}

} // namespace wr::test
