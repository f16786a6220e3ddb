/*
 * Tests the Audio module: loading clips from a content folder, passing calls on to its device, and
 * choosing the listener. Clips are loaded from files that each test writes into a temporary
 * folder, and failures are read from the captured log. For forwarding, a recording device takes
 * the null device's place and turns each call into a string, so both content and order can be
 * compared.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::WavBytes;

// A world over a throwaway content folder, with the log captured.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() { fs::create_directories(content / "sounds"); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends. It
    // does not create folders and would fail silently, so the constructor makes "sounds" first.
    void add(const std::string& relative, const std::string& bytes) {
        std::ofstream(content / relative, std::ios::binary) << bytes;
    }
    // Valid only while the null device is in place; tests that call setDevice do not use this
    // afterwards.
    NullAudioDevice& nullDevice() { return static_cast<NullAudioDevice&>(audio.device()); }
    static WorldSettings over(const fs::path& contentDir) {
        WorldSettings settings;
        settings.contentDir = contentDir;
        return settings;
    }

    // The order of these members matters: each is built from ones above it. They are destroyed in
    // reverse, so the world is gone before its folder object.
    test::TempFolder folder{"audio"};
    fs::path content = folder / "content";
    World world{over(content)};
    Audio& audio = world.module<Audio>();
    test::LogCapture logCapture_{world};
    std::vector<std::string>& lines = logCapture_.lines;
};

// A device that only records what it was told, to check what the module forwards.
class RecordingDevice final : public AudioDevice {
public:
    explicit RecordingDevice(std::vector<std::string>& calls) : calls_(calls) {}
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& s) override {
        // std::to_string writes six decimals, so a volume of 0.5 is recorded as "0.500000".
        calls_.push_back("play " + std::to_string(voice) + " " + clip->name() + " " + std::to_string(s.volume));
    }
    void stop(VoiceId voice) override { calls_.push_back("stop " + std::to_string(voice)); }
    void change(VoiceId voice, const VoiceSettings&) override { calls_.push_back("change " + std::to_string(voice)); }
    // The answers are fixed: a voice on this device never seems to end and stays at position 0.
    bool isPlaying(VoiceId) const override { return true; }
    double position(VoiceId) const override { return 0; }
    void setMasterVolume(float volume) override { calls_.push_back("volume " + std::to_string(volume)); }
    void setPaused(bool paused) override { calls_.push_back(paused ? "pause" : "resume"); }
    void update() override { calls_.push_back("update"); }

private:
    std::vector<std::string>& calls_;
};

TEST_F(AudioTest, LoadsAWavClipByNameOnceAndSharesIt) {
    // Four samples in two channels make two sample frames; the clip must give them back
    // interleaved, in file order.
    add("sounds/click.wav", WavBytes().format({.channels = 2, .sampleRate = 22050}).samples16({1, 2, 3, 4}).text());
    auto clip = audio.loadClip("sounds/click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "sounds/click");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_THAT(clip->samples(), ElementsAre(1, 2, 3, 4));

    // With the file gone, a second load can succeed only from what the module kept, and comparing
    // the pointers shows it is the same clip object.
    fs::remove(content / "sounds/click.wav");
    EXPECT_EQ(audio.loadClip("sounds/click"), clip);
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(AudioTest, AnUnusableClipIsLoggedOnceWithWhatAndWhereAndPlaysNothing) {
    add("sounds/broken.wav", "RIFF but not really");
    add("sounds/float.wav", WavBytes().format({.tag = 3, .bits = 32}).samples16({0, 0}).text());
    add("sounds/music.ogg", "OggS");
    struct Case {
        std::string name;
        std::vector<std::string> says;
    };
    // One case for each way to fail: no file, a bad header, a WAV format tag that is refused, and
    // another file type. Each message must name the clip and the cause.
    const std::vector<Case> cases = {
        {"sounds/missing", {"Audio clip not found: sounds/missing", content.string()}},
        {"sounds/broken", {"sounds/broken", "broken.wav", "RIFF/WAVE header"}},
        {"sounds/float", {"sounds/float", "format tag 3"}},
        {"sounds/music", {"sounds/music", "Ogg Vorbis", "not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_EQ(audio.loadClip(c.name), nullptr);
        // The failure is remembered, so asking again gives null without a second line.
        EXPECT_EQ(audio.loadClip(c.name), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        for (const auto& part : c.says) EXPECT_THAT(lines[0], HasSubstr(part));
    }

    // The missing clip was already reported in the loop above, so neither loading it again nor
    // playing a source with the null result may log anything.
    lines.clear();
    world.beginBuild();
    AudioSource& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.clip = audio.loadClip("sounds/missing");
    world.endBuild();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(nullDevice().voices(), IsEmpty());
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(AudioTest, ListenerVolumeStaysWithinZeroToOne) {
    struct Case {
        float set;
        float expected;
    };
    // Comparisons with NaN are false, so a plain range check could let it through; here it must
    // come out as 0. The device must receive the limited value, not the one that was set.
    for (const auto& c : {Case{0.5f, 0.5f}, Case{0, 0}, Case{1, 1}, Case{-0.5f, 0}, Case{7, 1}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.set);
        audio.setVolume(c.set);
        EXPECT_EQ(audio.volume(), c.expected);
        EXPECT_EQ(nullDevice().masterVolume(), c.expected);
    }
}

TEST_F(AudioTest, TheModuleForwardsToItsDeviceAndANewDeviceInheritsVolumeAndPause) {
    audio.setVolume(0.25f);
    audio.setPaused(true);
    std::vector<std::string> calls;
    audio.setDevice(std::make_unique<RecordingDevice>(calls));
    // A new device is told the current volume and pause state as soon as it is set, before any
    // sound reaches it.
    EXPECT_THAT(calls, ElementsAre("volume 0.250000", "pause"));

    calls.clear();
    auto clip = std::make_shared<const AudioClip>("beep", 100, 1, std::vector<std::int16_t>(100));
    const VoiceId first = audio.play(clip, {0.5f, 1, false});
    const VoiceId second = audio.play(clip, {1, 1, false});
    // A null clip gives voice id 0, which stands for no voice. Neither this call nor stop(0) below
    // may reach the device, so both are absent from the expected calls.
    EXPECT_EQ(audio.play(nullptr, {}), 0u);
    audio.change(first, {});
    audio.stop(second);
    audio.stop(0);
    // One world frame brings exactly one update, and it comes even though the module is paused.
    world.frame(1.0 / 60);
    EXPECT_NE(first, second);
    EXPECT_THAT(calls, ElementsAre("play " + std::to_string(first) + " beep 0.500000",
                                   "play " + std::to_string(second) + " beep 1.000000",
                                   "change " + std::to_string(first), "stop " + std::to_string(second), "update"));
}

TEST_F(AudioTest, VoiceIdsAreNotReusedAcrossDevices) {
    auto clip = std::make_shared<const AudioClip>("beep", 100, 1, std::vector<std::int16_t>(100));
    const VoiceId before = audio.play(clip, {});
    // Voices do not move to the new device. Were ids to start over with it, the old id could name
    // the new sound, and a late stop would end the wrong one.
    audio.setDevice(std::make_unique<NullAudioDevice>(world.time()));
    const VoiceId after = audio.play(clip, {});
    EXPECT_NE(before, after);
    EXPECT_FALSE(audio.isPlaying(before));
    EXPECT_TRUE(audio.isPlaying(after));
}

TEST_F(AudioTest, TheListenerIsTheOneEnabledLast) {
    EXPECT_EQ(audio.listener(), nullptr);
    // Added outside beginBuild and endBuild, the component is enabled at once, so it is the
    // listener without a frame having run.
    AudioListener& camera = world.createObject("Camera").addComponent<AudioListener>();
    EXPECT_EQ(audio.listener(), &camera);
    EXPECT_THAT(lines, IsEmpty());

    GameObject& other = world.createObject("Other");
    AudioListener& second = other.addComponent<AudioListener>();
    EXPECT_EQ(audio.listener(), &second);
    // The second listener takes over, and a single line names both objects so that the extra one
    // can be found.
    EXPECT_THAT(lines,
                ElementsAre(AllOf(HasSubstr("More than one AudioListener"), HasSubstr("Camera"), HasSubstr("Other"))));

    // Disabling the current listener falls back to the one that is still enabled.
    second.setEnabled(false);
    EXPECT_EQ(audio.listener(), &camera);
    world.destroy(camera.gameObject());
    world.frame(1.0 / 60);
    // The camera is destroyed and the other listener is disabled, so none is left.
    EXPECT_EQ(audio.listener(), nullptr);
    second.setEnabled(true);
    EXPECT_EQ(audio.listener(), &second);
}

} // namespace
} // namespace wr
