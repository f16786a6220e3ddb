#pragma once

#include "engine/prefs/PrefsStore.h"

namespace wr {

// Level selection's CurrentLevel property over its own saved key: the index of the highest
// unlocked level, written after a won level and by the level-unlock video. Only the stored
// value for now; the level selection screen itself is built elsewhere and reads it here.
struct LevelSelectionPrefs {
    LevelSelectionPrefs() = delete;

    static constexpr const char* CURRENT_LEVEL = "CurrentLevel"; // default 0

    static int CurrentLevel(const PrefsStore& prefs) { return prefs.getInt(CURRENT_LEVEL, 0); }
    static void setCurrentLevel(PrefsStore& prefs, int level) { prefs.setInt(CURRENT_LEVEL, level); }
};

} // namespace wr
