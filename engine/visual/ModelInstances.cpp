/*
 * Puts each enabled set of copies in the world's EnabledSet, where collectSceneView() finds it,
 * and takes it out when disabled.
 */
#include "engine/visual/ModelInstances.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

namespace wr {

WR_DEFINE_COMPONENT(ModelInstances)

void ModelInstances::onEnable() { world().module<EnabledSet<ModelInstances>>().join(*this); }

void ModelInstances::onDisable() { world().module<EnabledSet<ModelInstances>>().leave(*this); }

} // namespace wr
