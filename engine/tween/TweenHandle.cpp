/*
 * Applies chained options to a tween that is looked up by id on each call, so a handle holds no
 * pointer into the tween list and can outlive its tween.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace wr {

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* tween = tweens_->find(id_)) tween->delay = tweens_->toTicksChecked(seconds, "delay", *tween);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease curve) {
    if (auto* tween = tweens_->find(id_)) tween->curve = curve;
    return *this;
}

TweenHandle& TweenHandle::setLoops(int count) {
    assert(count == kTweenForever || count >= 1);
    if (auto* tween = tweens_->find(id_)) {
        tween->pingPong = false;
        tween->legs = count == kTweenForever ? kTweenForever : std::max(count, 1);
    }
    return *this;
}

// A round trip is two legs, so 3 trips give 6. This and setLoops both write pingPong and legs, so
// the later call wins.
TweenHandle& TweenHandle::setPingPong(int roundTrips) {
    assert(roundTrips == kTweenForever || roundTrips >= 1);
    if (auto* tween = tweens_->find(id_)) {
        tween->pingPong = true;
        tween->legs = roundTrips == kTweenForever ? kTweenForever : 2 * std::max(roundTrips, 1);
    }
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> callback) {
    if (auto* tween = tweens_->find(id_)) tween->onComplete = std::move(callback);
    return *this;
}

} // namespace wr
