#pragma once

namespace wr {

// Easing curves over a tween's progress. Every curve maps 0 to 0 and 1 to 1; the back and
// spring curves overshoot in between, so a tween of them passes its end value and returns.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo,
    // The springy settle of the popular libraries' "easeSpring": overshoots by about 5% and
    // wobbles into place.
    Spring,
};

// The eased progress for `t`, which is clamped to [0, 1] first.
float ease(Ease curve, float t);

} // namespace wr
