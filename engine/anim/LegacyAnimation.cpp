/*
 * Advances one clip on a clock of its own and writes the sampled pose to the transform each
 * update. The playing clip is held as an index into the public clip list, with the elapsed seconds
 * beside it; play() sets both and stop() clears both. Name lookups that should report a missing
 * clip go through find(), which shares one list of names already warned about.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace wr {

// play and stop are overloaded, so the casts pick which overload each op binds.
WR_DEFINE_COMPONENT(LegacyAnimation,
                    op("play", static_cast<bool (LegacyAnimation::*)(std::string_view)>(&LegacyAnimation::play)),
                    op("crossFade", &LegacyAnimation::crossFade),
                    op("stop", static_cast<void (LegacyAnimation::*)()>(&LegacyAnimation::stop)))

bool LegacyAnimation::play(std::string_view name) {
    const auto index = find(name, "play");
    if (!index) return false;
    // Asking again for the current clip leaves its time alone, so game code may call this every
    // frame.
    if (playing_ != index) {
        playing_ = index;
        seconds_ = 0;
        // The first pose is applied at once rather than at the next update.
        clips[*index].apply(transform(), 0);
    }
    return true;
}

bool LegacyAnimation::play() {
    if (clip.empty()) {
        log("no default clip to play");
        return false;
    }
    return play(clip);
}

bool LegacyAnimation::crossFade(std::string_view name, float fadeLength) {
    // A failed switch leaves the previous fade length as it was.
    if (!play(name)) return false;
    lastFadeLength_ = fadeLength;
    return true;
}

void LegacyAnimation::stop() {
    playing_.reset();
    seconds_ = 0;
}

void LegacyAnimation::stop(std::string_view name) {
    if (isPlaying(name)) stop();
}

bool LegacyAnimation::isPlaying(std::string_view name) const { return playing_ && clips[*playing_].name == name; }

float LegacyAnimation::clipLength(std::string_view name) const {
    const auto index = find(name, "measure");
    return index ? clips[*index].length : 0.0f;
}

const AnimationClip* LegacyAnimation::getClip(std::string_view name) const {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

std::string_view LegacyAnimation::playingClip() const {
    if (!playing_) return {};
    return clips[*playing_].name;
}

void LegacyAnimation::start() {
    if (playAutomatically && !clip.empty()) play(clip);
}

void LegacyAnimation::update() {
    // Clips may be replaced by game code between frames; a stale index must not be read.
    if (!playing_ || *playing_ >= clips.size()) {
        playing_.reset();
        return;
    }
    const AnimationClip& current = clips[*playing_];
    seconds_ += static_cast<double>(time().deltaTime()) * speed;
    if (current.wrapMode == WrapMode::Once && seconds_ >= current.length) {
        // The last step usually overshoots, so the exact end pose is applied before stopping: with
        // a length of 1, going from 0.95 by 0.1 reaches 1.05, yet the pose is taken at 1.
        current.apply(transform(), current.length);
        stop();
        return;
    }
    // Time past the end is passed on unwrapped for the other wrap modes.
    current.apply(transform(), static_cast<float>(seconds_));
}

std::optional<std::size_t> LegacyAnimation::find(std::string_view name, const char* use) const {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == name; });
    // With duplicate names the first clip in the list wins.
    if (it != clips.end()) return static_cast<std::size_t>(it - clips.begin());
    // The list is keyed by name alone, so a name warned about in play() stays quiet in
    // clipLength().
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        log(fmt::format("no clip \"{}\" to {}", name, use));
    }
    return std::nullopt;
}

} // namespace wr
