/*
 * Checks that the position and the end of each voice follow a clock the tests move by hand.
 * NullAudioDevice is built on a Time, and each beginFrame() call moves that clock on by the
 * seconds given, so no test waits for real time. Voices are started under ids the test picks, the
 * clock is advanced, and position() and isPlaying() are read back.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace wr {
namespace {

// A clip of `seconds` at 100 frames a second, so lengths are exact in tests.
std::shared_ptr<const AudioClip> toneClip(double seconds, const char* name = "tone") {
    // The samples are all zero, since only the length matters here. The cast drops any part of a
    // frame, so use lengths in whole hundredths of a second.
    return std::make_shared<const AudioClip>(name, 100, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 100)));
}

class NullAudioDeviceTest : public ::testing::Test {
protected:
    void advance(double seconds) { clock.beginFrame(seconds); }

    // Must stay declared before the device, which is built from it, because members are
    // constructed in order of declaration.
    Time clock;
    NullAudioDevice device{clock};
};

TEST_F(NullAudioDeviceTest, AVoiceEndsWhenItsClipLengthHasPassedAtItsPitch) {
    struct Case {
        float pitch;
        double playingUntil; // last moment still playing
        double endsAt;
    };
    for (const auto& c : {Case{1, 0.99, 1.0}, Case{2, 0.49, 0.5}, Case{0.5, 1.99, 2.0}}) {
        SCOPED_TRACE(c.pitch);
        Time fresh;
        NullAudioDevice d{fresh};
        d.play(1, toneClip(1), {1, c.pitch, false});
        fresh.beginFrame(c.playingUntil);
        EXPECT_TRUE(d.isPlaying(1));
        // Position is measured in seconds of the clip, not of the clock: 0.49 s at pitch 2 is 0.98
        // s into it.
        EXPECT_NEAR(d.position(1), c.playingUntil * c.pitch, 1e-9);
        fresh.beginFrame(c.endsAt - c.playingUntil);
        EXPECT_FALSE(d.isPlaying(1));
        EXPECT_EQ(d.position(1), 0.0);
    }
}

TEST_F(NullAudioDeviceTest, PitchChangesKeepThePositionReachedSoFar) {
    device.play(1, toneClip(1), {1, 1, false});
    advance(0.5);
    device.change(1, {1, 2, false});
    EXPECT_DOUBLE_EQ(device.position(1), 0.5);
    advance(0.2);
    // The first 0.5 s stays as played and only the next 0.2 s counts double: 0.5 + 0.2 * 2 = 0.9.
    EXPECT_DOUBLE_EQ(device.position(1), 0.9);
    advance(0.05);
    EXPECT_FALSE(device.isPlaying(1));
}

TEST_F(NullAudioDeviceTest, PauseHoldsEveryVoiceIncludingNewOnes) {
    device.play(1, toneClip(1), {});
    advance(0.25);
    device.setPaused(true);
    device.play(2, toneClip(1), {});
    // Ten times the clip length, so a voice that missed the pause would have ended.
    advance(10);
    EXPECT_TRUE(device.isPlaying(1));
    EXPECT_DOUBLE_EQ(device.position(1), 0.25);
    EXPECT_DOUBLE_EQ(device.position(2), 0.0);
    device.setPaused(false);
    advance(0.5);
    EXPECT_DOUBLE_EQ(device.position(1), 0.75);
    EXPECT_DOUBLE_EQ(device.position(2), 0.5);
}

TEST_F(NullAudioDeviceTest, LoopsWrapAndALoopSwitchedOffPlaysOutItsPass) {
    device.play(1, toneClip(1), {1, 1, true});
    advance(2.25);
    EXPECT_TRUE(device.isPlaying(1));
    EXPECT_DOUBLE_EQ(device.position(1), 0.25);
    // The 2.25 s already played must fold to 0.25 first. Taken as a plain total it would lie past
    // the clip's end, and the voice would stop at once.
    device.change(1, {1, 1, false});
    advance(0.7);
    EXPECT_TRUE(device.isPlaying(1));
    EXPECT_DOUBLE_EQ(device.position(1), 0.95);
    advance(0.05);
    EXPECT_FALSE(device.isPlaying(1));
}

TEST_F(NullAudioDeviceTest, ListsWhatPlaysInStartOrderAndForgetsWhatEnded) {
    device.play(3, toneClip(1, "long"), {0.5f, 1, false});
    device.play(7, toneClip(0.1, "short"), {1, 1, false});
    // Neither a null clip nor an empty one becomes a voice, even when looping, so two of the four
    // calls are listed.
    device.play(9, nullptr, {});
    device.play(11, toneClip(0, "empty"), {1, 1, true});
    auto voices = device.voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].voice, 3u);
    EXPECT_EQ(voices[0].clip->name(), "long");
    EXPECT_EQ(voices[0].settings.volume, 0.5f);
    EXPECT_EQ(voices[1].clip->name(), "short");

    advance(0.5);
    device.update();
    voices = device.voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].voice, 3u);
    device.stop(3);
    device.stop(42); // unknown ids are ignored
    EXPECT_TRUE(device.voices().empty());
    EXPECT_FALSE(device.isPlaying(3));
}

TEST_F(NullAudioDeviceTest, AChangeToAnEndedVoiceDoesNotRevive) {
    device.play(1, toneClip(0.5), {});
    advance(0.6);
    // No update() runs in between, so the end at 0.5 s must be settled by the clock alone.
    // Otherwise the new loop flag would wrap 0.6 s to 0.1 s and play on.
    device.change(1, {1, 1, true});
    EXPECT_FALSE(device.isPlaying(1));
}

} // namespace
} // namespace wr
