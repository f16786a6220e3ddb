#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class AudioClip;
class AudioListener;
class AudioSource;
class World;

// The world's sound: the listener's volume and pause flag, the clips loaded by name, and
// the device every source plays through (the null device until the front end installs
// its mixer).
class Audio final : public WorldModule {
public:
    explicit Audio(World& world);
    ~Audio() override;

    // 0..1 over everything heard; the pause screen sets 0.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Holds every voice where it is, including those started while paused.
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // The content file "<name>.wav", decoded once and shared. Null when it is missing or
    // unreadable; that is logged the first time the name is asked for.
    std::shared_ptr<const AudioClip> loadClip(std::string_view name);

    // Voice 0 when there is nothing to play.
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void stop(VoiceId voice);
    void change(VoiceId voice, const VoiceSettings& settings);
    bool isPlaying(VoiceId voice) const;
    double position(VoiceId voice) const;

    AudioDevice& device() { return *device_; }
    // For the front end at start-up. Voices of the old device end with it; the new one
    // gets the current volume and pause flag.
    void setDevice(std::unique_ptr<AudioDevice> device);

    // The listener enabled last, or null when none is.
    AudioListener* listener() const;

    void update() override;
    void lateUpdate() override;

private:
    friend class AudioListener;
    friend class AudioSource;
    // A source that has started a voice, kept in step until its voices end.
    void keepInStep(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(const AudioListener& listener);

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    float volume_ = 1;
    bool paused_ = false;
    VoiceId nextVoice_ = 1;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_; // null: failed, already logged
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Ref<AudioSource>> sounding_;
};

} // namespace wr
