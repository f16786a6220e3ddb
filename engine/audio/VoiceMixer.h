#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace wr {

// The sound of the playing voices, mixed into interleaved 16-bit stereo at the output rate.
// Each voice is resampled from its clip's rate times its pitch with linear interpolation;
// mono clips play on both sides. The main thread starts and changes voices while the
// device's thread mixes, so every call takes the one lock.
class VoiceMixer {
public:
    explicit VoiceMixer(int outputRate);

    int outputRate() const { return outputRate_; }

    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void stop(VoiceId voice);
    void change(VoiceId voice, const VoiceSettings& settings);
    bool isPlaying(VoiceId voice) const;
    // Seconds into the clip (within the current pass when looping); 0 when not playing.
    double position(VoiceId voice) const;
    void setMasterVolume(float volume);
    void setPaused(bool paused);

    // The device's thread: `frames` stereo frames into `out`. Silence while paused, and
    // the voices hold their place.
    void mix(std::int16_t* out, std::size_t frames);
    // The main thread: forgets the voices that ended, so their clips are released here
    // rather than on the device's thread.
    void collectEnded();
    std::size_t voiceCount() const;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double cursor = 0; // in clip frames
        bool ended = false;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void mixVoice(Voice& voice, std::size_t frames);

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> accumulator_;
    float masterVolume_ = 1;
    bool paused_ = false;
};

} // namespace wr
