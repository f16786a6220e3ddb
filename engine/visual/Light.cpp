/*
 * Puts each light into the world's EnabledSet when enabled and takes it out when disabled.
 */
#include "engine/visual/Light.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"

namespace wr {

WR_DEFINE_COMPONENT(Light)

void Light::onEnable() { world().module<EnabledSet<Light>>().join(*this); }

void Light::onDisable() { world().module<EnabledSet<Light>>().leave(*this); }

} // namespace wr
