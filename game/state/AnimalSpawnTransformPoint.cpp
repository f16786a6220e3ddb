/*
 * Defines the component without operations, since the type only carries placement data.
 */
#include "game/state/AnimalSpawnTransformPoint.h"

namespace wr {

WR_DEFINE_COMPONENT(AnimalSpawnTransformPoint)

} // namespace wr
