#pragma once

#include "engine/core/World.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefsConstants.h"
#include "tests/support/Content.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::gameplaytest {

inline constexpr double kFrame = 1.0 / 60;

inline void run(World& world, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
}

using test::contentDir;
using test::withContent;

inline void setMode(World& world, int mode) { world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode); }

} // namespace wr::gameplaytest
