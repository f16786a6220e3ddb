#pragma once

#include "engine/base/Event.h"

namespace wr {

class PrefsStore;

// The coin-change notice: raised after the balance in saved progress has changed, with the
// signed change. Balance texts re-read the balance rather than add the change.
using CoinAddedEvent = Event<int>;

// The one coin-change event, which the store handler holds as its `coinsAddedEvent` and
// makes anew with each store scene. It lives here, below every screen that gives coins, so
// that the main menu's coins are announced the way the wallet's and the store's are.
CoinAddedEvent& coinChangeEvent();

// Moves the saved balance by `by` coins (stopping at the integer limits), raises the event
// with the change that was made and returns the new balance.
int changeCoinsAnnounced(PrefsStore& prefs, int by);

} // namespace wr
