#pragma once

#include "engine/core/World.h"

#include <filesystem>

namespace wr::test {

// The packaged content: $WILDRIDE_CONTENT when set (ctest sets it), else the source tree's
// content folder, so a test binary run by hand finds it too.
std::filesystem::path contentDir();

// Settings for a world that reads the packaged content.
WorldSettings withContent();

} // namespace wr::test
