/*
 * Enters a skinned mesh renderer in its world's shared EnabledSet on enable and takes it out on
 * disable.
 */
#include "engine/visual/SkinnedMeshRenderer.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

namespace wr {

WR_DEFINE_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::onEnable() { world().module<EnabledSet<SkinnedMeshRenderer>>().join(*this); }

void SkinnedMeshRenderer::onDisable() { world().module<EnabledSet<SkinnedMeshRenderer>>().leave(*this); }

} // namespace wr
