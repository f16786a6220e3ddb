#include "engine/visual/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

namespace wr {

WR_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::onEnable() { world().module<EnabledSet<MeshRenderer>>().join(*this); }

void MeshRenderer::onDisable() { world().module<EnabledSet<MeshRenderer>>().leave(*this); }

} // namespace wr
