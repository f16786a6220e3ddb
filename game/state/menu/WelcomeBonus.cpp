#include "game/state/menu/WelcomeBonus.h"

#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"

#include <climits>

namespace wr {

int WelcomeBonus::credit(PrefsStore& prefs) {
    const int before = prefs.getInt(PrefsConstants::TOTAL_COINS, 0);
    const int after = before > INT_MAX - kCoins ? INT_MAX : before + kCoins;
    prefs.setInt(PrefsConstants::TOTAL_COINS, after);
    return after;
}

} // namespace wr
