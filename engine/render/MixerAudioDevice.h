#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"

#include <memory>
#include <string>

namespace wr {

// Sound through SDL2_mixer: the mixer's device is opened for 16-bit stereo and its music
// hook is fed from a VoiceMixer, since mixer channels can neither change pitch nor say how
// far a sound has played. SDL_AUDIODRIVER=disk writes the mix to a file.
class MixerAudioDevice final : public AudioDevice {
public:
    // Null, with the reason, when no audio device can be opened.
    static std::unique_ptr<MixerAudioDevice> open(std::string& problem);
    // Why no sound can come out here, checked before SDL is asked (so ALSA's library
    // prints nothing of its own on a machine without a card): no sound card and no sound
    // server. Empty when one may be there or SDL_AUDIODRIVER names a driver.
    static std::string missingOutput();
    ~MixerAudioDevice() override;

    // The driver SDL chose, "pulseaudio", "alsa", "disk", ...
    const std::string& driver() const { return driver_; }
    int sampleRate() const { return mixer_.outputRate(); }

    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override { mixer_.stop(voice); }
    void change(VoiceId voice, const VoiceSettings& settings) override { mixer_.change(voice, settings); }
    bool isPlaying(VoiceId voice) const override { return mixer_.isPlaying(voice); }
    double position(VoiceId voice) const override { return mixer_.position(voice); }
    void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }
    void setPaused(bool paused) override { mixer_.setPaused(paused); }
    void update() override { mixer_.collectEnded(); }

private:
    MixerAudioDevice(int rate, std::string driver);
    static void feed(void* self, unsigned char* stream, int bytes);

    VoiceMixer mixer_;
    std::string driver_;
};

} // namespace wr
