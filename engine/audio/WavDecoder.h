#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace wr {

// The clip held by a RIFF/WAVE file of 8- or 16-bit integer PCM, mono or stereo. On
// failure, nothing, and `problem` says what is wrong with the bytes for the caller's log.
std::optional<AudioClip> decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string& problem);

} // namespace wr
