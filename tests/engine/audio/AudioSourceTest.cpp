/*
 * Plays sounds through AudioSource components and checks both what the source reports and which
 * voices the null device holds. The fixture steps a world by sixtieths of a second, so the ends of
 * sounds can be pinned to an exact frame: each is tested one frame before its end and again at it.
 * Settings changed on a source reach its voices when a frame runs, which is why tests step a frame
 * between a change and the check. Captured log lines show which refusals are reported and which
 * stay silent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

// Makes a silent mono clip at 600 samples a second, so one frame is ten samples: 0.25 s gives 150
// samples, or 15 frames.
std::shared_ptr<const AudioClip> clipOf(double seconds, const char* name) {
    return std::make_shared<const AudioClip>(name, 600, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 600)));
}

// A world with one source holding a one-second clip, not yet playing, and the null
// device that the module starts with.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { source = &makeSource("Speaker", second, false); }

    // Clip and playOnAwake are set before endBuild, because a source that plays on awake starts
    // there, with no frame in between. The world owns the source; the reference is only borrowed.
    AudioSource& makeSource(const char* name, std::shared_ptr<const AudioClip> clip, bool playOnAwake) {
        world.beginBuild();
        AudioSource& s = world.createObject(name).addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.playOnAwake = playOnAwake;
        world.endBuild();
        return s;
    }
    void frames(int count) { test::runFrames(world, count, kFrame); }
    // The cast is unchecked and holds only while the module keeps the null device, so a test here
    // must not call setDevice.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(world.module<Audio>().device()); }
    // Gives the volumes in the device's voice order, which the tests expect to be the order in
    // which the sounds were started.
    std::vector<float> volumes() {
        std::vector<float> out;
        for (const auto& v : device().voices()) out.push_back(v.settings.volume);
        return out;
    }

    World world;
    test::LogCapture logCapture_{world};
    // Bound to the capture above, so it must stay declared after it.
    std::vector<std::string>& lines = logCapture_.lines;
    std::shared_ptr<const AudioClip> second = clipOf(1, "second");
    std::shared_ptr<const AudioClip> blip = clipOf(0.25, "blip");
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ASoundLastsItsLengthInRealTimeWhateverTheTimeScale) {
    // Even at scale 0, where game time stands still, the one-second clip must end on its 60th
    // frame.
    for (float scale : {1.0f, 0.01f, 0.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        world.time().setTimeScale(scale);
        source->play();
        frames(59);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->playbackTime(), 59 * kFrame, 1e-5);
        frames(1);
        EXPECT_FALSE(source->isPlaying());
        // Once the sound has ended the time reads 0, not the clip's length.
        EXPECT_EQ(source->playbackTime(), 0.0f);
    }
}

TEST_F(AudioSourceTest, PitchSetsThePlaybackRate) {
    struct Case {
        float pitch;
        int frames; // 1 s at 60 frames a second, over the pitch
    };
    // Pitch 9 ends after 20 frames, the same as 60 / 3, so the rate is limited to 3. The -1 frame
    // count marks the case that has no end.
    for (const auto& c : {Case{2, 30}, Case{0.5f, 120}, Case{-1, -1}, Case{9, 20}}) {
        SCOPED_TRACE(c.pitch);
        source->pitch = c.pitch;
        source->play();
        if (c.frames < 0) { // a negative pitch holds the sound at its start
            frames(600);
            EXPECT_TRUE(source->isPlaying());
            EXPECT_EQ(source->playbackTime(), 0.0f);
            // The held sound would not end by itself, so it is stopped before the next case.
            source->stop();
            continue;
        }
        frames(c.frames - 1);
        EXPECT_TRUE(source->isPlaying());
        frames(1);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningWithOneVoice) {
    source->play();
    frames(30);
    source->play();
    EXPECT_EQ(source->playbackTime(), 0.0f);
    EXPECT_EQ(device().voices().size(), 1u);
    // The length counts from the second play: 59 more frames still sound, although 89 have passed
    // since the first.
    frames(59);
    EXPECT_TRUE(source->isPlaying());
    frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysOnAndWrapsItsTime) {
    source->loop = true;
    source->play();
    // 150 frames are 2.5 s, so the loop is halfway through its third pass.
    frames(150);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playbackTime(), 0.5, 1e-5);

    // Switched off while playing: the current pass plays out.
    source->loop = false;
    // Half a pass, 30 frames, is left when looping is switched off.
    frames(29);
    EXPECT_TRUE(source->isPlaying());
    frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSourceVolume) {
    source->volume = 0.8f;
    source->play();
    frames(6);
    source->playOneShot(blip, 0.5f);
    source->playOneShot(blip);
    // A one-shot's volume is its own scale times the source's: 0.8 * 0.5 = 0.4, and 0.8 where no
    // scale is given.
    EXPECT_THAT(volumes(), ElementsAre(0.8f, 0.4f, 0.8f));
    EXPECT_NEAR(source->playbackTime(), 0.1, 1e-5); // one-shots leave the clip's time alone

    // Running one-shots take up the new source volume at the next frame and keep their scale: 0.5
    // * 0.5 = 0.25.
    source->volume = 0.5f;
    frames(1);
    EXPECT_THAT(volumes(), ElementsAre(0.5f, 0.25f, 0.5f));

    // A one-shot alone keeps the source playing until it ends.
    source->stop();
    source->playOneShot(blip);
    EXPECT_TRUE(source->isPlaying());
    // playbackTime belongs to the source's clip, so it reads 0 while only a one-shot sounds.
    EXPECT_EQ(source->playbackTime(), 0.0f);
    frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsNeverLoopAndOutOfRangeScalesAreClamped) {
    source->loop = true;
    // Scale 3 is cut to 1 and -1 is raised to 0. The silent one-shot still takes a voice, so two
    // volumes are expected.
    source->playOneShot(blip, 3);
    source->playOneShot(blip, -1);
    EXPECT_THAT(volumes(), ElementsAre(1.0f, 0.0f));
    for (const auto& v : device().voices()) EXPECT_FALSE(v.settings.loop);
    frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    source->play();
    source->playOneShot(blip);
    source->playOneShot(second);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(device().voices(), IsEmpty());
}

TEST_F(AudioSourceTest, MuteSilencesButTimeGoesOn) {
    source->play();
    source->mute = true;
    frames(30);
    // Muting sets the voice's volume to 0 but keeps the voice, so unmuting picks the sound up at
    // the time it has reached.
    EXPECT_THAT(volumes(), ElementsAre(0.0f));
    EXPECT_NEAR(source->playbackTime(), 0.5, 1e-5);
    source->mute = false;
    frames(1);
    EXPECT_THAT(volumes(), ElementsAre(1.0f));
}

TEST_F(AudioSourceTest, SettingsChangedWhilePlayingReachTheDevice) {
    source->play();
    source->volume = 2; // clamped to 1
    source->pitch = 2;
    frames(1);
    ASSERT_EQ(device().voices().size(), 1u);
    EXPECT_EQ(device().voices()[0].settings.volume, 1.0f);
    EXPECT_EQ(device().voices()[0].settings.pitch, 2.0f);
    source->volume = 0.3f;
    frames(1);
    EXPECT_EQ(device().voices()[0].settings.volume, 0.3f);
    // The first frame passed at the old pitch; the change took effect at its end.
    EXPECT_NEAR(source->playbackTime(), kFrame + 2 * kFrame, 1e-5);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    AudioSource& music = makeSource("Music", second, true);
    AudioSource& quiet = makeSource("Quiet", second, false);
    AudioSource& empty = makeSource("Empty", nullptr, true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_FALSE(empty.isPlaying());

    music.gameObject().setActive(false);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_THAT(device().voices(), IsEmpty());
    frames(10);
    // Deactivating ended the voice rather than pausing it, so the clip starts again from 0.
    music.gameObject().setActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.playbackTime(), 0.0f);

    music.setEnabled(false);
    EXPECT_THAT(device().voices(), IsEmpty());
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsSounds) {
    source->play();
    source->playOneShot(blip);
    world.destroy(source->gameObject());
    // The check waits for a frame, so the test does not depend on destroy ending the sounds at
    // once.
    frames(1);
    EXPECT_THAT(device().voices(), IsEmpty());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source->clip = nullptr;
    source->play();
    source->playOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(device().voices(), IsEmpty());
    frames(1);
    // A missing clip is ignored without a log line, unlike a play on a disabled source.
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlayAndSaysSo) {
    source->setEnabled(false);
    source->play();
    source->playOneShot(blip);
    EXPECT_FALSE(source->isPlaying());
    // Each refused call logs its own line, in call order, and the wording tells a one-shot from
    // the clip.
    EXPECT_THAT(lines, ElementsAre(HasSubstr("Speaker cannot play"), HasSubstr("Speaker cannot play a one-shot")));
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSoundsAndTheirEnds) {
    Audio& audio = world.module<Audio>();
    source->play();
    frames(30);
    audio.setPaused(true);
    // A source that starts during the pause counts as playing at time 0, so its sound is held back
    // and not dropped.
    AudioSource& late = makeSource("Late", blip, true);
    // Ten seconds pass, far longer than either clip, so a sound that ran on during the pause would
    // have ended.
    frames(600);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(late.isPlaying());
    EXPECT_NEAR(source->playbackTime(), 0.5, 1e-5);
    EXPECT_EQ(late.playbackTime(), 0.0f);
    audio.setPaused(false);
    // After the pause the blip needs its full 15 frames, while the first clip has 30 left of its
    // 60.
    frames(15);
    EXPECT_FALSE(late.isPlaying());
    EXPECT_TRUE(source->isPlaying());
    frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OperationsAreBoundByName) {
    // Checked first, so a missing binding fails here and not as a message that had no effect.
    ASSERT_NE(source->type().find("play"), nullptr);
    source->gameObject().sendMessage("play");
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().sendMessage("stop");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->type().name(), "AudioSource");
}

} // namespace
} // namespace wr
