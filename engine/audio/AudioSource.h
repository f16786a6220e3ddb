#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace wr {

class Audio;
class AudioClip;

// Plays clips on the world's audio device. Sound runs in real time: a clip that does not
// loop ends when its length (divided by the pitch) has passed, whatever the time scale.
class AudioSource final : public Component {
public:
    WR_COMPONENT_TYPE

    std::shared_ptr<const AudioClip> clip; // null plays nothing
    float volume = 1;                      // 0..1
    float pitch = 1;                       // playback rate, 0..3; no reverse play
    bool loop = false;
    bool playOnAwake = true; // plays `clip` each time the source is enabled
    bool mute = false;       // silent, but time goes on

    // `clip` from its beginning, cutting short what play() started before.
    void play();
    // Also ends the one-shots.
    void stop();
    // Overlaps whatever this source plays; follows its volume, pitch and mute, never loops.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // Counts the one-shots too.
    bool isPlaying() const;
    // Seconds into `clip` of what play() started; 0 when that is not playing.
    float playbackTime() const;

private:
    void onEnable() override;
    void onDisable() override;
    // Passes changes of volume, pitch, loop and mute to the voices playing.
    friend class Audio;
    // Tells the device what changed since (volume, pitch, mute) and lets finished voices
    // go; false once nothing plays. The Audio module calls it at the end of each frame for
    // sounding sources only, so the many idle ones cost nothing.
    bool syncVoices();

    struct OneShot {
        VoiceId voice;
        float volumeScale;
        VoiceSettings applied;
    };

    Audio& audio() const;
    VoiceSettings settingsFor(float volumeScale, bool looping) const;

    VoiceId voice_ = 0;
    VoiceSettings applied_; // what the device was last told for voice_
    std::vector<OneShot> oneShots_;
    bool sounding_ = false; // in the Audio module's list of sources to keep in step
};

} // namespace wr
