/*
 * Gives the gameplay tests short names for the shared frame and content helpers.
 */
#pragma once

#include "engine/core/World.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefsConstants.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::gameplaytest {

using test::kFrame;

inline void run(World& world, double seconds) { test::runFor(world, seconds); }

using test::contentDir;
using test::withContent;

// Writes only the preference, so call it before the scene starts: the rider's starting health, for
// one, depends on it.
inline void setMode(World& world, int mode) { world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode); }

} // namespace wr::gameplaytest
