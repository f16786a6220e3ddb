#include "game/control/MuzzleParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wr {

WR_DEFINE_COMPONENT(MuzzleParticle, op("PlayMuzzleParticle", &MuzzleParticle::PlayMuzzleParticle))

void MuzzleParticle::PlayMuzzleParticle() {
    GameObject* point = muzzlePoint.get();
    if (!point || !muzzleParticle) return;
    // The effect keeps the rotation its template gives it; only the place is the muzzle's.
    GameObject& flash = world().instantiate(muzzleParticle);
    flash.transform().setPosition(point->transform().position());
    world().destroy(flash, kFlashLifetime);
}

} // namespace wr
