#include "game/state/LevelAnimal.h"

namespace wr {

WR_DEFINE_COMPONENT(LevelAnimal)

} // namespace wr
