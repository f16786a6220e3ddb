/*
 * Saves the new coin balance before raising the shared event, so listeners read the new value.
 */
#include "game/state/CoinAddedEvent.h"

#include "engine/prefs/PrefsStore.h"
#include "game/state/CoinBalance.h"
#include "game/state/PrefsConstants.h"

namespace wr {

CoinAddedEvent& coinChangeEvent() {
    static CoinAddedEvent event;
    return event;
}

int changeCoinsAnnounced(PrefsStore& prefs, int by) {
    const int before = prefs.getInt(PrefsConstants::TOTAL_COINS, 0);
    const int after = changeCoinBalance(prefs, by);
    // The change is measured rather than taken from `by`: at 5 below INT_MAX, adding 10 announces
    // 5.
    coinChangeEvent()(after - before);
    return after;
}

} // namespace wr
