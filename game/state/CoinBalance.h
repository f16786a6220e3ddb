#pragma once

#include "engine/prefs/PrefsStore.h"
#include "game/state/PrefsConstants.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace wr {

// Moves the saved balance by `by` coins and returns it. A balance near the limits stays at
// the limit rather than wrapping round to the other sign.
inline int changeCoinBalance(PrefsStore& prefs, int by) {
    const std::int64_t sum = std::int64_t{prefs.getInt(PrefsConstants::TOTAL_COINS, 0)} + by;
    const int balance = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    prefs.setInt(PrefsConstants::TOTAL_COINS, balance);
    return balance;
}

} // namespace wr
