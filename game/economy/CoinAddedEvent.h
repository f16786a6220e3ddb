#pragma once

#include "engine/base/Event.h"

namespace wr {

// The coin-change notice: raised after the balance in saved progress has changed, with the
// signed change. Balance texts re-read the balance rather than add the change.
using CoinAddedEvent = Event<int>;

} // namespace wr
