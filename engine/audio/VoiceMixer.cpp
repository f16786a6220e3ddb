/*
 * Sums the playing voices into a float buffer and writes it out as 16-bit stereo. A voice enters
 * through play, advances its cursor in mixVoice, and is flagged as ended by stop or by running off
 * its clip; collectEnded later takes it off the list. Settings, master volume and pause are stored
 * under the mutex and are heard from the next mix on. find and mixVoice take no lock themselves,
 * so their callers must hold it.
 */
#include "engine/audio/VoiceMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// Pitch 0 holds the cursor still, and with no negative pitch a cursor never runs backwards.
VoiceSettings limited(VoiceSettings s) {
    s.volume = std::clamp(s.volume, 0.0f, 1.0f);
    s.pitch = std::clamp(s.pitch, 0.0f, 3.0f);
    return s;
}

} // namespace

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

void VoiceMixer::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // With zero frames, a looping voice would read outside the samples and wrap by a length of 0.
    if (!clip || clip->frameCount() == 0) return;
    std::lock_guard lock(mutex_);
    voices_.push_back({voice, std::move(clip), limited(settings)});
}

void VoiceMixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // Only flags the voice; it keeps its clip and its slot until collectEnded.
    if (Voice* v = find(voice)) v->ended = true;
}

void VoiceMixer::change(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice); v && !v->ended) v->settings = limited(settings);
}

bool VoiceMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && !v->ended;
}

double VoiceMixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    // The cursor counts clip frames, so pitch is already in it: frame 11025 of a 22050 Hz clip is
    // 0.5 s.
    return v && !v->ended ? v->cursor / v->clip->sampleRate() : 0.0;
}

void VoiceMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void VoiceMixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void VoiceMixer::mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    accumulator_.assign(frames * 2, 0.0f);
    if (!paused_)
        for (Voice& v : voices_)
            if (!v.ended) mixVoice(v, frames);
    // Clamping waits until the voices are summed, so 20000 + 20000 saturates at 32767 instead of
    // wrapping.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(accumulator_[i], -32768.0f, 32767.0f)));
}

void VoiceMixer::mixVoice(Voice& v, std::size_t frames) {
    const AudioClip& clip = *v.clip;
    const auto samples = clip.samples();
    const auto channels = static_cast<std::size_t>(clip.channels());
    const std::size_t length = clip.frameCount();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz advances 0.5.
    const double step = static_cast<double>(clip.sampleRate()) * v.settings.pitch / outputRate_;
    const float gain = v.settings.volume * masterVolume_;
    auto sampleAt = [&](std::size_t frame, std::size_t channel) -> float {
        if (frame >= length) {
            // Past the end the next sample is the loop's start, or silence.
            if (!v.settings.loop) return 0;
            // One subtraction is enough: the cursor stays below length, so whole + 1 is at most
            // length.
            frame -= length;
        }
        return samples[frame * channels + std::min(channel, channels - 1)];
    };
    for (std::size_t i = 0; i < frames; ++i) {
        const auto whole = static_cast<std::size_t>(v.cursor);
        const auto frac = static_cast<float>(v.cursor - static_cast<double>(whole));
        for (std::size_t c = 0; c < 2; ++c) {
            const float a = sampleAt(whole, c), b = sampleAt(whole + 1, c);
            accumulator_[i * 2 + c] += (a + (b - a) * frac) * gain;
        }
        v.cursor += step;
        if (v.cursor >= static_cast<double>(length)) {
            if (!v.settings.loop) {
                v.ended = true;
                return;
            }
            // fmod keeps the fraction and also covers a step longer than the clip: length 4,
            // cursor 4.5 goes on at 0.5.
            v.cursor = std::fmod(v.cursor, static_cast<double>(length));
        }
    }
}

void VoiceMixer::collectEnded() {
    std::vector<Voice> ended;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; });
        // Moved out before the erase, which would otherwise drop the clip references under the
        // lock.
        ended.assign(std::make_move_iterator(split), std::make_move_iterator(voices_.end()));
        voices_.erase(split, voices_.end());
    }
    // `ended` releases the clips here, outside the lock.
}

std::size_t VoiceMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// The pointer holds only while the lock does, since play and collectEnded can move the elements.
VoiceMixer::Voice* VoiceMixer::find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

} // namespace wr
