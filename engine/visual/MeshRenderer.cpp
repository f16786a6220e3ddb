#include "engine/visual/MeshRenderer.h"

namespace wr {

WR_DEFINE_COMPONENT(MeshRenderer)

} // namespace wr
