/*
 * Checks how WAV bytes become an AudioClip, or a reason why they can't. Each test builds a file
 * with WavBytes and passes it to decodeWav() through a small helper. Accepted files are judged by
 * the clip's samples, frames and length, and refused ones by the text of the problem. Together the
 * cases draw the line between oddities that must be tolerated, such as a false data size, and
 * formats that must be refused.
 */
#include "engine/audio/WavDecoder.h"

#include "tests/engine/audio/WavBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::WavBytes;

// The problem text is handed over whether or not a clip comes back, so a test that expects success
// can print it when decoding fails.
std::optional<AudioClip> decode(const std::vector<std::uint8_t>& bytes, std::string* problem = nullptr) {
    std::string why;
    auto clip = decodeWav("clip", bytes, why);
    if (problem) *problem = why;
    return clip;
}

TEST(WavDecoder, SixteenBitSamplesAreKeptExactly) {
    struct Case {
        std::uint16_t channels;
        std::uint32_t rate;
        std::vector<std::int16_t> samples;
        std::size_t frames;
        double length;
    };
    // Frames count samples per channel, so four stereo samples are 2 frames. The rate of 4 gives a
    // length that is easy to check: 8 frames / 4 = 2 s.
    const std::vector<Case> cases = {
        {1, 8000, {0, 1, -1, 32767, -32768, 1234}, 6, 6.0 / 8000},
        {2, 44100, {100, -100, 200, -200}, 2, 2.0 / 44100},
        {1, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 8, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        auto clip =
            decode(WavBytes().format({.channels = c.channels, .sampleRate = c.rate}).samples16(c.samples).bytes());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "clip");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
        EXPECT_EQ(clip->frameCount(), c.frames);
        EXPECT_DOUBLE_EQ(clip->length(), c.length);
        EXPECT_THAT(clip->samples(), ElementsAreArray(c.samples));
    }
}

TEST(WavDecoder, EightBitIsUnsignedAroundTheMiddle) {
    // Each byte becomes (b - 128) * 256: 0 gives -32768, 128 gives 0, 129 gives 256 and 255 gives
    // 127 * 256 = 32512. Full positive scale is therefore not reached.
    auto clip = decode(WavBytes().format({.channels = 2, .bits = 8}).chunk("data", {0, 128, 255, 129}).bytes());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 2u);
    EXPECT_THAT(clip->samples(), ElementsAre(-32768, 0, 32512, 256));
}

TEST(WavDecoder, ChunkLayoutsSeenInRealFiles) {
    const std::vector<std::int16_t> samples = {5, -5, 7};
    struct Case {
        const char* what;
        WavBytes wav;
    };
    // With data before fmt the samples can't be interpreted when they are met, so the decoder has
    // to go through the chunks before converting. Unknown chunks must be skipped wherever they
    // stand.
    const std::vector<Case> cases = {
        // An odd-sized chunk is followed by a pad byte that is not part of the next header.
        {"odd chunk before fmt", WavBytes().chunk("LIST", {1, 2, 3}).format({}).samples16(samples)},
        {"odd chunk between", WavBytes().format({}).chunk("fact", {9, 9, 9, 9, 9}).samples16(samples)},
        {"data before fmt", WavBytes().samples16(samples).format({})},
        {"extensible PCM", WavBytes().extensibleFormat(1, 8000, 1).samples16(samples)},
        {"trailing chunk", WavBytes().format({}).samples16(samples).chunk("id3 ", {1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        auto clip = decode(c.wav.bytes(), &problem);
        ASSERT_TRUE(clip) << problem;
        EXPECT_THAT(clip->samples(), ElementsAreArray(samples));
    }
}

TEST(WavDecoder, ADataChunkLongerThanTheFileIsReadToTheLastWholeFrame) {
    // Stereo 16-bit: 4 bytes a frame; 10 bytes present make two whole frames.
    const std::vector<std::uint8_t> data = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    // The second value is the largest a 32-bit size can hold. Adding it to an offset in 32 bits
    // would wrap round, so the size has to be limited to the bytes that are left.
    for (std::uint32_t declared : {1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(declared);
        auto clip = decode(WavBytes().format({.channels = 2}).chunkDeclaring("data", data, declared).bytes());
        ASSERT_TRUE(clip);
        EXPECT_THAT(clip->samples(), ElementsAre(1, 2, 3, 4));
    }
}

TEST(WavDecoder, AnEmptyDataChunkIsASilentClipOfNoLength) {
    auto clip = decode(WavBytes().format({}).chunk("data", {}).bytes());
    // A data chunk with nothing in it is valid and gives a clip. Only a file without any data
    // chunk is refused, as the test below checks.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 0u);
    EXPECT_EQ(clip->length(), 0.0);
}

TEST(WavDecoder, UnplayableFilesSayWhy) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    const std::vector<std::int16_t> s = {1, 2};
    // Where more than one field is odd, the expected text fixes which is named. The file without
    // channels also has a block size of 0, yet the channels are reported. Extensible float must
    // report the tag from its sub-format, 3, not the 0xFFFE of the header. Block size 3 is refused
    // because mono 16-bit needs 1 * 16 / 8 = 2.
    const std::vector<Case> cases = {
        {"empty", {}, "RIFF/WAVE header"},
        {"too short", {'R', 'I', 'F', 'F', 0, 0}, "RIFF/WAVE header"},
        {"not RIFF", WavBytes().format({}).samples16(s).bytes("RIFX"), "RIFF/WAVE header"},
        {"not WAVE", WavBytes().format({}).samples16(s).bytes("RIFF", "AVI "), "RIFF/WAVE header"},
        {"no fmt", WavBytes().samples16(s).bytes(), "no format chunk"},
        {"no data", WavBytes().format({}).bytes(), "no data chunk"},
        {"short fmt", WavBytes().chunk("fmt ", {1, 0, 1, 0}).samples16(s).bytes(), "shorter than 16"},
        {"float", WavBytes().format({.tag = 3, .bits = 32}).samples16(s).bytes(), "format tag 3"},
        {"extensible float", WavBytes().extensibleFormat(1, 8000, 3).samples16(s).bytes(), "format tag 3"},
        {"24-bit", WavBytes().format({.bits = 24}).samples16(s).bytes(), "24 bits"},
        {"surround", WavBytes().format({.channels = 6}).samples16(s).bytes(), "6 channels"},
        {"no channels", WavBytes().format({.channels = 0}).samples16(s).bytes(), "0 channels"},
        {"zero rate", WavBytes().format({.sampleRate = 0}).samples16(s).bytes(), "sample rate 0"},
        {"block size", WavBytes().format({.blockAlign = 3}).samples16(s).bytes(), "block size 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_FALSE(decode(c.bytes, &problem));
        // Only the telling part of the message is compared, so the wording around it can change.
        EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}

} // namespace
} // namespace wr
