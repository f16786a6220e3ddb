#pragma once

#include <cstdint>

namespace wr {

// Game time is counted in integer ticks so that waits end on the frame they should: with
// float seconds, sixty additions of 1/60 fall short of 1 and a wait resumes a frame late.
// A tick is 1/6,000,000 s, which makes 1/30, 1/50, 1/60, 1/120 s and the 0.02 s fixed step
// whole numbers, also at time scale 0.01.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 6'000'000;

constexpr Ticks toTicks(double seconds) {
    const double t = seconds * static_cast<double>(kTicksPerSecond);
    return static_cast<Ticks>(t < 0 ? t - 0.5 : t + 0.5);
}
constexpr double toSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

class Time {
public:
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    float deltaTime() const { return static_cast<float>(toSeconds(scaledDelta_)); }
    float unscaledDeltaTime() const { return static_cast<float>(toSeconds(realDelta_)); }
    float fixedDeltaTime() const { return static_cast<float>(toSeconds(kFixedStep)); }
    double time() const { return toSeconds(scaledNow_); }
    double realtimeSinceStartup() const { return toSeconds(realNow_); }
    std::int64_t frameCount() const { return frameCount_; }
    // The frame a wait set now counts as set in: the running one, or between frames the one
    // just ended, so that a wait set between frames can end in the next frame.
    std::int64_t timerFrame() const { return inFrame_ ? frameCount_ : frameCount_ - 1; }

    Ticks scaledNow() const { return scaledNow_; }
    Ticks realNow() const { return realNow_; }
    Ticks scaledDeltaTicks() const { return scaledDelta_; }

    static constexpr Ticks kFixedStep = kTicksPerSecond / 50;

    // Advances both clocks by one frame of `realSeconds`.
    void beginFrame(double realSeconds) {
        realDelta_ = toTicks(realSeconds);
        scaledDelta_ = toTicks(realSeconds * static_cast<double>(timeScale_));
        realNow_ += realDelta_;
        scaledNow_ += scaledDelta_;
        fixedBacklog_ += scaledDelta_;
        inFrame_ = true;
    }
    // True while another fixed step is owed for the scaled time that has passed.
    bool takeFixedStep() {
        if (fixedBacklog_ < kFixedStep) return false;
        fixedBacklog_ -= kFixedStep;
        return true;
    }
    void endFrame() {
        ++frameCount_;
        inFrame_ = false;
    }

private:
    float timeScale_ = 1.0f;
    Ticks scaledNow_ = 0;
    Ticks realNow_ = 0;
    Ticks scaledDelta_ = 0;
    Ticks realDelta_ = 0;
    Ticks fixedBacklog_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFrame_ = false;
};

} // namespace wr
