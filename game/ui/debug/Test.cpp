/*
 * Gives debug buttons direct access to saved progress, the time scale and scene loading; the
 * preference shortcuts write straight to the store.
 */
#include "game/ui/debug/Test.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"

namespace wr {

WR_DEFINE_COMPONENT(Test, op("DeletePref", &Test::DeletePref), op("UnlockAllLevels", &Test::UnlockAllLevels),
                    op("CoinsGift", &Test::CoinsGift), op("changeTimeScale", &Test::changeTimeScale),
                    op("LevelEnd", &Test::LevelEnd))

void Test::DeletePref() { prefs().deleteAll(); }

void Test::UnlockAllLevels() {
    // The debug default is 1, not the store's usual 10: with no total saved nothing opens.
    prefs().setInt(PrefsConstants::UNLOCKED_LEVELS_COUNT, prefs().getInt(PrefsConstants::TOTAL_LEVELS, 1));
}

void Test::CoinsGift() { prefs().setInt(PrefsConstants::TOTAL_COINS, kGiftCoins); }

// Toggles by the current scale, not a flag: 1 becomes 0.1, then 1 again. A time stopped at 0 also
// goes to 1.
void Test::changeTimeScale() { time().setTimeScale(time().timeScale() < kSlowThreshold ? 1.0f : kSlowTimeScale); }

void Test::LevelEnd(const std::string& namme) { world().loadScene(namme); }

} // namespace wr
