#include "engine/visual/Light.h"

namespace wr {

WR_DEFINE_COMPONENT(Light)

} // namespace wr
