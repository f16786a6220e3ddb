#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace wr {

class Tweens;

// Names one tween of a world; stale once the tween has finished or was cancelled.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// A loop count meaning "until cancelled or the target is destroyed".
inline constexpr int kTweenForever = -1;

// What the starters of Tweens return, so options chain onto the new tween:
//   tweens.scale(button, {0.8f, 0.8f, 0.8f}, 0.5f).setEase(Ease::OutQuad).setPingPong(2);
// On a tween that has already ended the options do nothing.
class TweenHandle {
public:
    TweenHandle(Tweens& tweens, TweenId id) : tweens_(&tweens), id_(id) {}

    // Seconds of scaled time before the tween begins; its start value is read when it begins.
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease curve);
    // Runs start to end `count` times, jumping back to the start between runs.
    TweenHandle& setLoops(int count);
    // Runs there and back `roundTrips` times, each way taking the tween's duration, and
    // ends where it began: 2 round trips are four legs. The way back retraces the eased way
    // there.
    TweenHandle& setPingPong(int roundTrips);
    // Called once when the last leg ends; never when the tween is cancelled or its target is
    // destroyed.
    TweenHandle& setOnComplete(std::function<void()> callback);

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

private:
    Tweens* tweens_;
    TweenId id_;
};

} // namespace wr
