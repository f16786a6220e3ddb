#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wr {

// Sound through SDL's own audio device, opened for 16-bit stereo and fed from a VoiceMixer
// (which changes pitch and says how far a sound has played). SDL2_mixer is not used: its
// codec and synthesiser libraries were a dozen of the front end's libraries at every start
// for a device this opens as well. SDL_AUDIODRIVER=disk writes the mix to a file.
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
    static void feed(void* self, std::uint8_t* stream, int bytes);

    VoiceMixer mixer_;
    std::string driver_;
    std::uint32_t id_ = 0; // SDL's device, 0 until opened
};

} // namespace wr
