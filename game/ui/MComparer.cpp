#include "game/ui/MComparer.h"

namespace wr {

WR_DEFINE_COMPONENT(MComparer)

} // namespace wr
