#include "engine/audio/WavDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace wr {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384'000;

// RIFF is little-endian whatever the machine.
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Why the "fmt " chunk cannot be played, or empty when `out` is filled.
std::string readFormat(std::span<const std::uint8_t> chunk, Format& out) {
    if (chunk.size() < 16) return "its format chunk is shorter than 16 bytes";
    std::uint16_t tag = read16(chunk, 0);
    // The extensible header carries the real format in the first two bytes of its GUID.
    if (tag == kFormatExtensible && chunk.size() >= 26) tag = read16(chunk, 24);
    out.channels = read16(chunk, 2);
    out.sampleRate = read32(chunk, 4);
    out.blockAlign = read16(chunk, 12);
    out.bits = read16(chunk, 14);
    if (tag != kFormatPcm) return fmt::format("unsupported format tag {} (only integer PCM, 1, is read)", tag);
    if (out.bits != 8 && out.bits != 16)
        return fmt::format("unsupported {} bits per sample (8 and 16 are read)", out.bits);
    if (out.channels != 1 && out.channels != 2)
        return fmt::format("unsupported {} channels (mono and stereo are read)", out.channels);
    if (out.sampleRate == 0 || out.sampleRate > kMaxSampleRate)
        return fmt::format("implausible sample rate {} Hz", out.sampleRate);
    if (out.blockAlign != out.channels * out.bits / 8)
        return fmt::format("block size {} does not match {} channels of {} bits", out.blockAlign, out.channels,
                           out.bits);
    return {};
}

std::vector<std::int16_t> toSamples(std::span<const std::uint8_t> data, const Format& format) {
    const std::size_t frames = data.size() / format.blockAlign; // a torn last frame is dropped
    const std::size_t count = frames * format.channels;
    std::vector<std::int16_t> samples(count);
    if (format.bits == 8) {
        // 8-bit PCM is unsigned with its silence at 128.
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    } else {
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(read16(data, 2 * i));
    }
    return samples;
}

} // namespace

std::optional<AudioClip> decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string& problem) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        problem = "it does not start with a RIFF/WAVE header";
        return std::nullopt;
    }

    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t declared = read32(bytes, at + 4);
        const std::size_t available = bytes.size() - (at + 8);
        // Recorders that stream write a placeholder size, and cut files end early: both are
        // read up to the end of what is there rather than refused.
        const std::size_t size = std::min<std::size_t>(declared, available);
        const auto chunk = bytes.subspan(at + 8, size);
        if (tagIs(bytes, at, "fmt ") && !format) {
            Format f;
            problem = readFormat(chunk, f);
            if (!problem.empty()) return std::nullopt;
            format = f;
        } else if (tagIs(bytes, at, "data") && !data) {
            data = chunk;
        }
        if (declared > available) break;
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }

    if (!format) {
        problem = "it has no format chunk";
        return std::nullopt;
    }
    if (!data) {
        problem = "it has no data chunk";
        return std::nullopt;
    }
    return AudioClip(std::move(name), static_cast<int>(format->sampleRate), format->channels,
                     toSamples(*data, *format));
}

} // namespace wr
