/*
 * Simulates playback by arithmetic on the real-time clock, without making sound. Each voice stores
 * a position and the moment it was taken, and its current position is worked out from these on
 * demand. Anything that alters the rate, such as a new pitch or a pause, must first fold the
 * elapsed time into a new span with restartSpan().
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace wr {

std::vector<NullAudioDevice::VoiceState> NullAudioDevice::voices() const {
    std::vector<VoiceState> out;
    for (const auto& [id, voice] : voices_)
        if (!ended(voice)) out.push_back({id, voice.clip, voice.settings});
    return out;
}

void NullAudioDevice::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->length() <= 0) return; // nothing to hear, and a loop of it would never advance
    voices_[voice] = Voice{std::move(clip), settings, 0, clock_.realNow()};
}

void NullAudioDevice::stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::change(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    // Without the ended check, switching loop on could revive a finished voice.
    if (it == voices_.end() || ended(it->second)) return;
    // Must come before the new settings, so time already played counts at the old pitch: 2 seconds
    // at pitch 1, then 1 second at pitch 2, gives position 4.
    restartSpan(it->second);
    it->second.settings = settings;
}

bool NullAudioDevice::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && !ended(*v);
}

double NullAudioDevice::position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v || ended(*v)) return 0;
    const double played = unwrappedPosition(*v);
    // A looping clip of 3 seconds that has played 7 is 1 second into its third pass.
    return v->settings.loop ? std::fmod(played, v->clip->length()) : played;
}

void NullAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    // Done while paused_ still has its old value, which unwrappedPosition() reads. Pausing banks
    // the time played; resuming moves the span's start to now, so the pause itself is not counted.
    for (auto& [id, voice] : voices_) restartSpan(voice);
    paused_ = paused;
}

void NullAudioDevice::update() {
    // Queries already treat ended voices as not playing, so this only frees entries and their
    // clips.
    std::erase_if(voices_, [this](const auto& entry) { return ended(entry.second); });
}

double NullAudioDevice::unwrappedPosition(const Voice& voice) const {
    if (paused_) return voice.spanStartPosition;
    return voice.spanStartPosition + toSeconds(clock_.realNow() - voice.spanStart) * voice.settings.pitch;
}

bool NullAudioDevice::ended(const Voice& voice) const {
    return !voice.settings.loop && unwrappedPosition(voice) >= voice.clip->length();
}

void NullAudioDevice::restartSpan(Voice& voice) {
    // Wrapped, so a loop switched off plays out its current pass instead of ending at once.
    const double played = unwrappedPosition(voice);
    voice.spanStartPosition = voice.settings.loop ? std::fmod(played, voice.clip->length()) : played;
    voice.spanStart = clock_.realNow();
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace wr
