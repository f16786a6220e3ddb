/*
 * Builds a copy of the effect at the muzzle's position, restores the rotation the template gave it
 * and schedules its removal after kFlashLifetime.
 */
#include "game/control/MuzzleParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wr {

WR_DEFINE_COMPONENT(MuzzleParticle, op("PlayMuzzleParticle", &MuzzleParticle::PlayMuzzleParticle))

void MuzzleParticle::PlayMuzzleParticle() {
    GameObject* point = muzzlePoint.get();
    if (!point || !muzzleParticle) return;
    // The effect keeps the rotation its template gives it; only the place is the muzzle's.
    Quat own = Quat::identity();
    // The wrapping template notes the rotation while the copy is being built, before instantiate
    // returns it; own is then read to undo any turn given in placing.
    const ObjectTemplate keepingItsTurn{muzzleParticle.name, [this, &own](World& w) -> GameObject& {
                                            GameObject& made = muzzleParticle.build(w);
                                            own = made.transform().rotation();
                                            return made;
                                        }};
    GameObject& flash = world().instantiate(keepingItsTurn, point->transform().position());
    flash.transform().setRotation(own);
    world().destroy(flash, kFlashLifetime);
}

} // namespace wr
