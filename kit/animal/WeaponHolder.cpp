#include "kit/animal/WeaponHolder.h"

#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(WeaponHolder)

void WeaponHolder::draw() {
    drawn_ = true;
    GameObject* w = weapon.get();
    GameObject* h = hand.get();
    if (!w || !h) return;
    // The authored pose at the holder, taken the first time the weapon leaves it.
    if (!restTaken_ && w->parent() == &gameObject()) {
        restPosition_ = w->transform().localPosition();
        restRotation_ = w->transform().localRotation();
        restTaken_ = true;
    }
    w->setParent(h, false);
    w->transform().setLocalPosition(inHandPosition);
    w->transform().setLocalRotation(Quat::fromEuler(inHandEuler));
}

void WeaponHolder::putAway() {
    drawn_ = false;
    GameObject* w = weapon.get();
    if (!w || !restTaken_ || w->parent() == &gameObject()) return; // never taken from the holder
    w->setParent(&gameObject(), false);
    w->transform().setLocalPosition(restPosition_);
    w->transform().setLocalRotation(restRotation_);
}

} // namespace wr
