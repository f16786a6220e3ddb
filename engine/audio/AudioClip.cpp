/*
 * Takes over decoded samples and asserts a positive rate and whole mono or stereo frames, which
 * the frame count and length calculations rely on.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <utility>

namespace wr {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    assert(sampleRate_ > 0);
    assert(channels_ == 1 || channels_ == 2);
    assert(samples_.size() % static_cast<std::size_t>(channels_) == 0);
}

} // namespace wr
