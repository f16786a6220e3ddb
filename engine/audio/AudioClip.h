#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wr {

// A decoded sound: 16-bit PCM samples, interleaved when stereo, as the front end's mixer
// takes them. Immutable once made, so voices on any device can share one clip.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // One frame is one sample per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds, at a pitch of 1.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    std::span<const std::int16_t> samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

} // namespace wr
