#include "engine/visual/SkinnedMeshRenderer.h"

namespace wr {

WR_DEFINE_COMPONENT(SkinnedMeshRenderer)

} // namespace wr
