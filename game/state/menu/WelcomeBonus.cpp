/*
 * Adds the welcome coins through the shared announced balance change.
 */
#include "game/state/menu/WelcomeBonus.h"

#include "game/state/CoinAddedEvent.h"

namespace wr {

int WelcomeBonus::credit(PrefsStore& prefs) { return changeCoinsAnnounced(prefs, kCoins); }

} // namespace wr
