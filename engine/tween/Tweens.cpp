/*
 * Runs tweens from a single list that update() walks once per pass. The public starters go through
 * start(), which appends a record stamped with the current scaled time; advance() then works out
 * the position from the time elapsed since that stamp, not by adding up steps, so frame length
 * does not make a tween drift. Cancelling and finishing only mark a record dead, and update()
 * erases the dead ones after its walk. User callbacks run inside that walk through guarded().
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace wr {

TweenHandle Tweens::moveLocal(GameObject& target, Vec3 to, float duration) {
    return start(&target, Property::LocalPosition, to, duration);
}
TweenHandle Tweens::moveLocalX(GameObject& target, float to, float duration) {
    return start(&target, Property::LocalX, {to, 0, 0}, duration);
}
TweenHandle Tweens::moveLocalY(GameObject& target, float to, float duration) {
    return start(&target, Property::LocalY, {to, 0, 0}, duration);
}
TweenHandle Tweens::moveLocalZ(GameObject& target, float to, float duration) {
    return start(&target, Property::LocalZ, {to, 0, 0}, duration);
}
TweenHandle Tweens::scale(GameObject& target, Vec3 to, float duration) {
    return start(&target, Property::LocalScale, to, duration);
}

// The start value is known here, so it is stored at once and advance() does not read it from a
// target. Without an owner the target stays empty, and clearing owned keeps advance() from taking
// that for a destroyed owner.
TweenHandle Tweens::value(GameObject* owner, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    TweenHandle handle = start(owner, Property::Value, {to, 0, 0}, duration);
    // start() has just appended this tween, so it is the last one.
    Tween& tween = tweens_.back();
    tween.owned = owner != nullptr;
    tween.from = {from, 0, 0};
    tween.onUpdate = std::move(onUpdate);
    return handle;
}

TweenHandle Tweens::start(GameObject* target, Property property, Vec3 to, float duration) {
    Tween& tween = tweens_.emplace_back();
    tween.id = TweenId{nextId_++};
    tween.property = property;
    tween.target.reset(target);
    tween.to = to;
    // The id and target must be set before the duration is converted, because a negative duration
    // is logged with both.
    tween.createdAt = world_.time().scaledNow();
    // At least a tick, so a zero duration still ends and leg arithmetic never divides by 0.
    tween.legLength = std::max<Ticks>(toTicksChecked(duration, "duration", tween), 1);
    return TweenHandle(*this, tween.id);
}

void Tweens::cancel(TweenId id) {
    if (Tween* tween = find(id)) tween->dead = true;
}

void Tweens::cancel(const GameObject& target) {
    for (Tween& tween : tweens_)
        if (tween.target.get() == &target) tween.dead = true;
}

bool Tweens::isTweening(TweenId id) const { return find(id) != nullptr; }

bool Tweens::isTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.dead && t.target.get() == &target; });
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void Tweens::update() {
    const Ticks now = world_.time().scaledNow();
    // Tweens that callbacks start during this pass begin on the next frame.
    const std::size_t count = tweens_.size();
    // Goes by index because appending to a deque invalidates its iterators, though not references
    // to its elements.
    for (std::size_t i = 0; i < count; ++i) advance(tweens_[i], now);
    // Erasing keeps the remaining order, which the binary search in find() depends on.
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

void Tweens::advance(Tween& tween, Ticks now) {
    if (tween.dead) return;
    // Must come before any read or write, since both dereference the target. The tween ends here
    // without its on-complete call.
    if (tween.owned && !tween.target) {
        tween.dead = true;
        return;
    }
    // Negative while the delay runs: made at tick 100 with a delay of 50, a tween has -20 at tick
    // 130 and begins at 150.
    const Ticks elapsed = now - tween.createdAt - tween.delay;
    if (elapsed < 0) return;
    if (!tween.started) {
        tween.started = true;
        if (tween.property != Property::Value) tween.from = read(tween);
    }

    // A late frame still lands exactly on the end value. With 4 ping-pong legs of 100 ticks, any
    // elapsed time from 400 on writes the start value.
    if (tween.legs != kTweenForever && elapsed >= tween.legs * tween.legLength) {
        // An odd number of ping-pong legs ends at the far end, an even one back at the start.
        const bool endsAtStart = tween.pingPong && tween.legs % 2 == 0;
        write(tween, endsAtStart ? tween.from : tween.to);
        // Marked dead before the callback, so code inside it already sees the tween as ended and
        // cannot replace the function that is running.
        tween.dead = true;
        if (tween.onComplete) guarded(tween, "on-complete", tween.onComplete);
        return;
    }
    // A leg owns the tick it ends on, so a frame landing on a boundary shows the end of the
    // leg just run rather than the start of the next.
    const Ticks leg = elapsed == 0 ? 0 : (elapsed - 1) / tween.legLength;
    const float progress = static_cast<float>(static_cast<double>(elapsed - leg * tween.legLength) / tween.legLength);
    const bool outward = !tween.pingPong || leg % 2 == 0;
    // A quarter of the way back, progress 0.25 becomes 0.75, the point the outward leg passed at
    // that place.
    const float eased = ease(tween.curve, outward ? progress : 1 - progress);
    write(tween, tween.from + (tween.to - tween.from) * eased);
}

// Needs a live target, which advance() has checked. A single axis is packed into x, the form that
// write() unpacks.
Vec3 Tweens::read(const Tween& tween) const {
    const Transform& t = tween.target->transform();
    switch (tween.property) {
    case Property::LocalPosition:
        return t.localPosition();
    case Property::LocalX:
        return {t.localPosition().x, 0, 0};
    case Property::LocalY:
        return {t.localPosition().y, 0, 0};
    case Property::LocalZ:
        return {t.localPosition().z, 0, 0};
    case Property::LocalScale:
        return t.localScale();
    case Property::Value:
        break;
    }
    return tween.from;
}

void Tweens::write(Tween& tween, Vec3 value) {
    if (tween.property == Property::Value) {
        if (tween.onUpdate) guarded(tween, "on-update", [&] { tween.onUpdate(value.x); });
        return;
    }
    Transform& t = tween.target->transform();
    switch (tween.property) {
    case Property::LocalPosition:
        t.setLocalPosition(value);
        break;
    case Property::LocalX:
        // The other two axes are read afresh on each write, so tweens on X and Y of the same
        // object can run together without undoing each other.
        t.setLocalPosition({value.x, t.localPosition().y, t.localPosition().z});
        break;
    case Property::LocalY:
        t.setLocalPosition({t.localPosition().x, value.x, t.localPosition().z});
        break;
    case Property::LocalZ:
        t.setLocalPosition({t.localPosition().x, t.localPosition().y, value.x});
        break;
    case Property::LocalScale:
        t.setLocalScale(value);
        break;
    case Property::Value:
        break;
    }
}

// A throwing callback is logged and the walk goes on to the next tween. The tween itself is not
// ended, so an on-update that throws is called again on the next frame.
void Tweens::guarded(const Tween& tween, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        world_.log().write(fmt::format("Exception in the {} call of {}: {}", what, describe(tween), e.what()));
    }
}

Tweens::Tween* Tweens::find(TweenId id) { return const_cast<Tween*>(std::as_const(*this).find(id)); }

// Dead tweens count as missing even before they are erased, so cancelling shows at once. Ids start
// at 1, so a default TweenId matches nothing.
const Tweens::Tween* Tweens::find(TweenId id) const {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id.value,
                               [](const Tween& t, std::uint64_t v) { return t.id.value < v; });
    if (it == tweens_.end() || it->id != id || it->dead) return nullptr;
    return &*it;
}

Ticks Tweens::toTicksChecked(float seconds, std::string_view what, const Tween& tween) {
    // NaN fails this comparison too, so it is logged and becomes 0.
    if (seconds >= 0) return toTicks(seconds);
    world_.log().write(fmt::format("Negative tween {} {} s for {}; using 0", what, seconds, describe(tween)));
    return 0;
}

std::string Tweens::describe(const Tween& tween) const {
    if (const GameObject* target = tween.target.get())
        return fmt::format("tween {} on {}", tween.id.value, target->path());
    return fmt::format("tween {}", tween.id.value);
}

} // namespace wr
