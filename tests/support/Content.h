#pragma once

#include "engine/core/World.h"

#include <filesystem>

namespace wr::test {

// The packaged content: $WILDRIDE_CONTENT when set (ctest sets it), else the content folder
// of the checkout the test program was built in or is run from, so a test program run by hand
// finds it too. Throws when there is none.
std::filesystem::path contentDir();

// Settings for a world that reads the packaged content.
WorldSettings withContent();

} // namespace wr::test
