#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

#include <map>
#include <memory>
#include <vector>

namespace wr {

// Makes no sound but keeps the time a real device would, on the world's real clock, so
// headless runs and tests observe the same "what is playing, and how far".
class NullAudioDevice final : public AudioDevice {
public:
    struct VoiceState {
        VoiceId voice;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
    };

    explicit NullAudioDevice(const Time& clock) : clock_(clock) {}

    float masterVolume() const { return masterVolume_; }
    bool paused() const { return paused_; }
    // The voices playing now, in the order they were started.
    std::vector<VoiceState> voices() const;

    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void change(VoiceId voice, const VoiceSettings& settings) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    void setPaused(bool paused) override;
    void update() override;

private:
    // Play time is kept as a position reached at a moment of the clock plus the rate since
    // then; changing pitch or pausing starts a new such span.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double spanStartPosition = 0;
        Ticks spanStart = 0;
    };

    double unwrappedPosition(const Voice& voice) const;
    bool ended(const Voice& voice) const;
    void restartSpan(Voice& voice);
    const Voice* find(VoiceId voice) const;

    const Time& clock_;
    float masterVolume_ = 1;
    bool paused_ = false;
    std::map<VoiceId, Voice> voices_; // ids grow, so this is also start order
};

} // namespace wr
