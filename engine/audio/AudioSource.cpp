/*
 * Turns a component's public fields into voices on the Audio module. One main voice belongs to
 * play(), and any number of one-shots run beside it, each with the settings last sent for it.
 * Fields may be changed freely during playback: syncVoices() recomputes the wanted settings at the
 * end of the frame and sends only differences. Starting a voice puts the source on the module's
 * sync list.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace wr {

namespace {

constexpr float kMaxPitch = 3;

bool sameSettings(const VoiceSettings& a, const VoiceSettings& b) {
    return a.volume == b.volume && a.pitch == b.pitch && a.loop == b.loop;
}

float clamped(float value, float high) { return value >= 0 ? std::min(value, high) : 0.0f; } // NaN reads as 0

} // namespace

WR_DEFINE_COMPONENT(AudioSource, op("play", &AudioSource::play), op("stop", &AudioSource::stop))

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log().write("AudioSource on " + gameObject().path() + " cannot play: it is inactive or disabled");
        return;
    }
    Audio& sound = audio();
    // voice_ may be 0 or long finished here; Audio ignores 0.
    sound.stop(voice_);
    applied_ = settingsFor(1, loop);
    // A null clip gives voice 0, so the old sound is still cut and nothing replaces it.
    voice_ = sound.play(clip, applied_);
    if (voice_ != 0) sound.keepInStep(*this);
}

void AudioSource::stop() {
    Audio& sound = audio();
    sound.stop(voice_);
    voice_ = 0;
    for (const OneShot& shot : oneShots_) sound.stop(shot.voice);
    // The source stays on the sync list until the next lateUpdate(), where syncVoices() returns
    // false and it is removed.
    oneShots_.clear();
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log().write("AudioSource on " + gameObject().path() + " cannot play a one-shot: it is inactive or disabled");
        return;
    }
    Audio& sound = audio();
    // Finished shots are dropped here as well as in syncVoices(), so the list holds only live
    // voices before it grows.
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !sound.isPlaying(shot.voice); });
    const float scale = clamped(volumeScale, 1);
    const VoiceSettings settings = settingsFor(scale, false);
    if (VoiceId voice = sound.play(std::move(oneShot), settings)) {
        // The scale is kept apart from the settings so later volume changes can be multiplied by
        // it again.
        oneShots_.push_back({voice, scale, settings});
        sound.keepInStep(*this);
    }
}

bool AudioSource::isPlaying() const {
    const Audio& sound = audio();
    if (sound.isPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& shot) { return sound.isPlaying(shot.voice); });
}

float AudioSource::playbackTime() const { return static_cast<float>(audio().position(voice_)); }

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

bool AudioSource::syncVoices() {
    if (voice_ == 0 && oneShots_.empty()) return false;
    Audio& sound = audio();
    // Forgetting an ended voice first keeps changes from being sent to it.
    if (voice_ != 0 && !sound.isPlaying(voice_)) voice_ = 0;
    if (voice_ != 0) {
        const VoiceSettings wanted = settingsFor(1, loop);
        // applied_ must be updated together with the device, or the same change would be sent
        // every frame.
        if (!sameSettings(wanted, applied_)) {
            sound.change(voice_, wanted);
            applied_ = wanted;
        }
    }
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !sound.isPlaying(shot.voice); });
    for (OneShot& shot : oneShots_) {
        const VoiceSettings wanted = settingsFor(shot.volumeScale, false);
        if (!sameSettings(wanted, shot.applied)) {
            sound.change(shot.voice, wanted);
            shot.applied = wanted;
        }
    }
    // False makes the Audio module clear sounding_ and drop this source.
    return voice_ != 0 || !oneShots_.empty();
}

Audio& AudioSource::audio() const { return world().module<Audio>(); }

VoiceSettings AudioSource::settingsFor(float volumeScale, bool looping) const {
    // With volume 0.5 and a one-shot scale of 0.4 the voice gets 0.2. A negative pitch becomes 0,
    // which holds the voice in place instead of reversing it.
    return {mute ? 0.0f : clamped(volume, 1) * volumeScale, clamped(pitch, kMaxPitch), looping};
}

} // namespace wr
