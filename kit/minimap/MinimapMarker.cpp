/*
 * Registers an enabled marker with its world's MinimapMarkers module and takes it out again when
 * disabled.
 */
#include "kit/minimap/MinimapMarker.h"

#include "engine/core/World.h"
#include "kit/minimap/MinimapMarkers.h"

namespace wr {

WR_DEFINE_COMPONENT(MinimapMarker)

void MinimapMarker::onEnable() { world().module<MinimapMarkers>().add(*this); }

void MinimapMarker::onDisable() { world().module<MinimapMarkers>().remove(*this); }

} // namespace wr
