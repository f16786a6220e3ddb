#pragma once

#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"

namespace wr {

// The mode of the game in play, read from saved progress on every call so it is never
// stale: 0 is level mode, 1 roaming mode, and every other value free mode. Here rather
// than on the game controller alone because the parts below the gameplay folder ask it too.
inline GameMode selectedGameMode(const PrefsStore& prefs) {
    switch (prefs.getInt(PrefsConstants::SELECTED_MODE, 0)) {
    case 0:
        return GameMode::LevelMode;
    case 1:
        return GameMode::RoamingMode;
    default:
        return GameMode::FreeMode;
    }
}

} // namespace wr
