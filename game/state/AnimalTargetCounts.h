#pragma once

#include "game/state/SharedEnums.h"

#include <utility>
#include <vector>

namespace wr {

// Kinds of animal and how many of each are still to be killed, in the order they were
// first counted: the order the kill-progress panel lays its rows out in.
using AnimalTargetCounts = std::vector<std::pair<AnimalName, int>>;

} // namespace wr
