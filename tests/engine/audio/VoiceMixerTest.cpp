/*
 * Checks the samples a VoiceMixer writes, frame by frame. Clips are started under ids the test
 * picks, mix() fills an interleaved stereo buffer and moves the voices on, and the state of the
 * voices is then read back. Time passes only through the frames asked for, so results are exact
 * and need no clock. A voice that reaches its end stops playing inside mix() but stays counted
 * until collectEnded() is called.
 */
#include "engine/audio/VoiceMixer.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace wr {
namespace {

// Clips at the mixer's own rate unless told, so one clip frame is one output frame.
constexpr int kRate = 1000;

// Samples are interleaved when there are two channels, so {10, -10, 20, -20} is two stereo frames.
std::shared_ptr<const AudioClip> clip(std::vector<std::int16_t> samples, int channels = 1, int rate = kRate) {
    return std::make_shared<AudioClip>("clip", rate, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> constant(std::int16_t value, std::size_t frames) {
    return clip(std::vector<std::int16_t>(frames, value));
}

// Interleaved left/right of `frames` frames.
std::vector<std::int16_t> mix(VoiceMixer& mixer, std::size_t frames) {
    // Filled with a value no test expects, so a frame the mixer leaves unwritten shows up, silence
    // included.
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(VoiceMixer, MonoPlaysOnBothSidesAndStereoKeepsItsSides) {
    VoiceMixer mixer(kRate);
    mixer.play(1, clip({100, 200, 300, 400}), {});
    EXPECT_EQ(mix(mixer, 2), (std::vector<std::int16_t>{100, 100, 200, 200}));

    VoiceMixer stereo(kRate);
    stereo.play(1, clip({10, -10, 20, -20}, 2), {});
    EXPECT_EQ(mix(stereo, 2), (std::vector<std::int16_t>{10, -10, 20, -20}));
}

TEST(VoiceMixer, VoicesAddUpAndSaturateInsteadOfWrapping) {
    VoiceMixer mixer(kRate);
    mixer.play(1, constant(30000, 4), {});
    mixer.play(2, constant(30000, 4), {});
    // The sum is 59000 and is clamped once, at the end. Clamping after each voice would give 32767
    // - 1000 = 31767 instead.
    mixer.play(3, constant(-1000, 4), {});
    EXPECT_EQ(mix(mixer, 1), (std::vector<std::int16_t>{32767, 32767}));
    VoiceMixer low(kRate);
    low.play(1, constant(-30000, 4), {});
    low.play(2, constant(-30000, 4), {});
    EXPECT_EQ(mix(low, 1), (std::vector<std::int16_t>{-32768, -32768}));
}

TEST(VoiceMixer, TheVoiceVolumeAndTheMasterVolumeMultiply) {
    struct Case {
        float voice, master;
        std::int16_t expected;
    };
    // Half of a half leaves 1000 * 0.5 * 0.5 = 250. The last case shows that a voice volume above
    // 1 is held at 1 and does not amplify.
    for (const Case c :
         {Case{1, 1, 1000}, Case{0.5f, 1, 500}, Case{0.5f, 0.5f, 250}, Case{1, 0, 0}, Case{2, 1, 1000}}) {
        SCOPED_TRACE(::testing::Message() << c.voice << " x " << c.master);
        VoiceMixer mixer(kRate);
        mixer.setMasterVolume(c.master);
        mixer.play(1, constant(1000, 4), {c.voice, 1, false});
        EXPECT_EQ(mix(mixer, 1)[0], c.expected);
    }
}

TEST(VoiceMixer, AVoiceThatDoesNotLoopEndsAtTheEndOfItsClip) {
    VoiceMixer mixer(kRate);
    mixer.play(1, clip({1, 2, 3}), {});
    EXPECT_TRUE(mixer.isPlaying(1));
    // The clip runs out inside the buffer, and the two frames after it must be written as zeros.
    EXPECT_EQ(mix(mixer, 5), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_EQ(mixer.position(1), 0);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "kept until the main thread collects it";
    mixer.collectEnded();
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(VoiceMixer, ALoopingVoiceWrapsAndReportsItsPlaceInThePass) {
    VoiceMixer mixer(kRate);
    mixer.play(1, clip({1, 2, 3, 4}), {1, 1, true});
    // Six frames of a four-frame clip end two frames into the second pass. Each frame takes two
    // entries, so frame 4 starts at out[8].
    const auto out = mix(mixer, 6);
    EXPECT_EQ(out[8], 1) << "frame 4 is the clip's first again";
    EXPECT_EQ(out[10], 2);
    EXPECT_TRUE(mixer.isPlaying(1));
    EXPECT_DOUBLE_EQ(mixer.position(1), 2.0 / kRate);
}

TEST(VoiceMixer, PitchAndSampleRateChangeHowFastTheClipIsRead) {
    struct Case {
        const char* what;
        int clipRate;
        float pitch;
        std::size_t framesToEnd; // output frames until the voice stops
    };
    // The clip has 8 frames and each output frame moves on by pitch * clipRate / kRate of them. At
    // half the rate the step is 0.5, giving 16 frames. With pitch held at 3 the reads fall at 0, 3
    // and 6, and the next one would be past the end, giving 3.
    const Case cases[] = {
        {"same rate", kRate, 1, 8},
        {"pitch 2 is twice as fast", kRate, 2, 4},
        {"pitch 0.5 is half as fast", kRate, 0.5f, 16},
        {"a clip at half the rate lasts twice as long", kRate / 2, 1, 16},
        {"pitch above 3 is held at 3", kRate, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceMixer mixer(kRate);
        mixer.play(1, clip(std::vector<std::int16_t>(8, 100), 1, c.clipRate), {1, c.pitch, false});
        std::size_t frames = 0;
        // The limit of 100 turns a voice that never ends into a failed check instead of a hang.
        while (mixer.isPlaying(1) && frames < 100) {
            mix(mixer, 1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd);
    }
}

TEST(VoiceMixer, ResamplingInterpolatesBetweenSamples) {
    VoiceMixer mixer(kRate);
    // At half the mixer's rate the clip is read at 0, 0.5, 1 and 1.5, so every second output frame
    // lies midway between two samples.
    mixer.play(1, clip({0, 1000, 2000}, 1, kRate / 2), {});
    const auto out = mix(mixer, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 500);
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[6], 1500);
}

TEST(VoiceMixer, PausingSilencesAndHoldsEveryVoiceWhereItIs) {
    VoiceMixer mixer(kRate);
    mixer.play(1, clip({1, 2, 3, 4}), {});
    mix(mixer, 1);
    mixer.setPaused(true);
    // A voice started during the pause is held at its first sample. After resuming, the sum is 2 +
    // 50 = 52.
    mixer.play(2, clip({50, 50}), {});
    EXPECT_EQ(mix(mixer, 3), (std::vector<std::int16_t>(6, 0)));
    EXPECT_DOUBLE_EQ(mixer.position(1), 1.0 / kRate);
    mixer.setPaused(false);
    EXPECT_EQ(mix(mixer, 1), (std::vector<std::int16_t>{52, 52})) << "both resume: the first at its second sample";
}

TEST(VoiceMixer, StopChangeAndUnknownVoices) {
    VoiceMixer mixer(kRate);
    mixer.play(1, constant(1000, 10), {});
    mixer.play(2, constant(10, 10), {});
    mixer.change(1, {0.25f, 1, false});
    mixer.stop(2);
    EXPECT_FALSE(mixer.isPlaying(2));
    // 1000 * 0.25 = 250 also proves that the stopped voice adds nothing, as its 10 would make 260.
    EXPECT_EQ(mix(mixer, 1)[0], 250);
    mixer.stop(99);
    mixer.change(99, {});
    EXPECT_FALSE(mixer.isPlaying(99));
    EXPECT_EQ(mixer.position(99), 0);
    // A null clip and one without samples are accepted quietly but never count as playing.
    mixer.play(3, nullptr, {});
    mixer.play(4, clip({}), {});
    EXPECT_FALSE(mixer.isPlaying(3));
    EXPECT_FALSE(mixer.isPlaying(4));
}

} // namespace
} // namespace wr
