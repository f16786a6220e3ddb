/*
 * Puts together WAV files in memory for tests, including malformed ones. Each chunk method appends
 * to one buffer in call order and returns the builder, so calls can be chained and the order of
 * calls is the order in the file. bytes() then puts the RIFF header in front. Nothing is checked
 * here: missing, repeated or contradictory chunks are written as asked.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wr::testing {

// Builds RIFF/WAVE files chunk by chunk, so a test can write exactly the oddity it needs.
class WavBytes {
public:
    // The defaults describe 16-bit mono PCM at 8000 Hz, so a test names only the fields it cares
    // about.
    struct Format {
        std::uint16_t tag = 1;
        std::uint16_t channels = 1;
        std::uint32_t sampleRate = 8000;
        std::uint16_t bits = 16;
        std::uint16_t blockAlign = 0; // 0: channels * bits / 8
    };

    WavBytes& format(const Format& f) {
        std::vector<std::uint8_t> body;
        put16(body, f.tag);
        put16(body, f.channels);
        put32(body, f.sampleRate);
        // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame. A value set by the caller is
        // written even if it contradicts the other fields.
        const std::uint16_t align = f.blockAlign ? f.blockAlign : static_cast<std::uint16_t>(f.channels * f.bits / 8);
        put32(body, f.sampleRate * align);
        put16(body, align);
        put16(body, f.bits);
        return chunk("fmt ", body);
    }
    // The extensible header, whose real format sits in its sub-format GUID.
    WavBytes& extensibleFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t subFormat) {
        std::vector<std::uint8_t> body;
        put16(body, 0xFFFE);
        put16(body, channels);
        put32(body, rate);
        put32(body, rate * channels * 2);
        put16(body, static_cast<std::uint16_t>(channels * 2));
        put16(body, 16);
        // 2 bytes of valid bits, 4 of speaker mask and 16 of GUID. The sub-format tag is the first
        // two bytes of that GUID.
        put16(body, 22);                    // size of the extension
        put16(body, 16);                    // valid bits
        put32(body, channels == 2 ? 3 : 4); // speaker mask
        put16(body, subFormat);
        for (std::uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            body.push_back(b);
        return chunk("fmt ", body);
    }
    WavBytes& samples16(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> body;
        for (std::int16_t s : samples) put16(body, static_cast<std::uint16_t>(s));
        return chunk("data", body);
    }
    WavBytes& chunk(const std::string& id, const std::vector<std::uint8_t>& body) {
        return chunkDeclaring(id, body, static_cast<std::uint32_t>(body.size()));
    }
    // A chunk whose header claims `declared` bytes, as cut or streamed files do.
    WavBytes& chunkDeclaring(const std::string& id, const std::vector<std::uint8_t>& body, std::uint32_t declared) {
        // The id must be exactly four characters, or every later field is shifted.
        chunks_.insert(chunks_.end(), id.begin(), id.end());
        put32(chunks_, declared);
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        // RIFF aligns chunks to even offsets, and the pad byte is not counted in the size. It is
        // left out when the declared size is false, so the body ends just where the test put it.
        if (body.size() % 2 == 1 && declared == body.size()) chunks_.push_back(0);
        return *this;
    }

    // Both tags must have at least four characters, since four are read from each. The size field
    // leaves out the first eight bytes of the file, hence 4 for the second tag plus the chunks.
    std::vector<std::uint8_t> bytes(const char* riff = "RIFF", const char* wave = "WAVE") const {
        std::vector<std::uint8_t> out(riff, riff + 4);
        put32(out, static_cast<std::uint32_t>(4 + chunks_.size()));
        out.insert(out.end(), wave, wave + 4);
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }
    std::string text() const {
        const auto b = bytes();
        // Built from a range, because the bytes contain zeros that would cut a C string short.
        return std::string(b.begin(), b.end());
    }

private:
    // RIFF numbers are little-endian: 0x1234 is written as 34 12.
    static void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }

    // The chunks without the file header, whose size field can only be filled in once all of them
    // are known.
    std::vector<std::uint8_t> chunks_;
};

} // namespace wr::testing
