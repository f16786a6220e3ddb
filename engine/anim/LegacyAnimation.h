#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

// Plays one clip at a time from a set of named clips, on scaled time, driving the object's
// transform from the clip's curves. A Once clip stops at its end; ClampForever holds its
// last pose and counts as playing until stopped. Cross-fading switches at once and keeps
// the fade length asked for.
class LegacyAnimation final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<AnimationClip> clips;
    std::string clip; // played when the scene starts, if set
    bool playAutomatically = true;
    float speed = 1;

    // Starts the clip from its beginning, unless it is the one already playing, which goes
    // on. False, logged once per name, for a clip the set lacks.
    bool play(std::string_view name);
    bool play(); // the default clip
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    void stop();
    void stop(std::string_view name);

    bool isPlaying() const { return playing_.has_value(); }
    bool isPlaying(std::string_view name) const;
    // Seconds; 0, logged once per name, for an unknown clip.
    float clipLength(std::string_view name) const;
    const AnimationClip* getClip(std::string_view name) const;
    std::string_view playingClip() const;
    float clipTime() const { return static_cast<float>(seconds_); } // into the playing clip, before wrapping
    float lastFadeLength() const { return lastFadeLength_; }

private:
    void start() override;
    void update() override;

    std::optional<std::size_t> find(std::string_view name, const char* use) const;

    std::optional<std::size_t> playing_;
    double seconds_ = 0;
    float lastFadeLength_ = 0;
    mutable std::vector<std::string> warned_;
};

} // namespace wr
