#pragma once

#include <cstdint>
#include <memory>

namespace wr {

class AudioClip;

// Names one playing sound. Handed out by the Audio module and never reused, so a device
// can simply ignore an id it no longer knows.
using VoiceId = std::uint64_t;

// How a voice sounds; may change while it plays.
struct VoiceSettings {
    float volume = 1; // 0..1: the source's volume with its mute and one-shot scale applied
    float pitch = 1;  // playback rate, 0..3: 2 plays twice as fast and an octave higher
    bool loop = false;
};

// Where sound is made: the front end's mixer, or the null device in headless runs. Every
// call comes from the main thread; voices count real time, whatever the time scale.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the clip from its beginning. The device keeps the clip alive while it plays.
    virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void change(VoiceId voice, const VoiceSettings& settings) = 0;
    // False once a voice that does not loop has reached the end of its clip, or was stopped.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds of the clip played so far (within the current pass when looping); 0 when the
    // voice is not playing.
    virtual double position(VoiceId voice) const = 0;

    // The listener's volume, 0..1, on top of every voice's own.
    virtual void setMasterVolume(float volume) = 0;
    // Paused voices hold their place; voices started while paused wait with them.
    virtual void setPaused(bool paused) = 0;

    // Once a frame: a device that mixes on its own thread collects the voices that ended.
    virtual void update() {}
};

} // namespace wr
