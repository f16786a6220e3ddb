/*
 * Checks how the manager for basic sounds turns clips into sources, and how requests start, stop,
 * restart or overlap them. makeManager sets the chosen clips and runs one frame, which makes a
 * source for the click and one for the event; the unlock sound has none of its own and plays on
 * the event source. Tests then call the manager and read the device's voices by clip name. Those
 * that make a manager for each case destroy it and run a frame afterwards, so its sources do not
 * reach the next case.
 */
#include "game/audio_text/SoundsManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/Frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::kFrame;

// Each second takes 1000 zero samples at 1000 a second, so the default of 2 gives 2000 samples.
// The cast cuts off any fraction of a sample.
std::shared_ptr<const AudioClip> clipOf(const char* name, double seconds = 2) {
    return std::make_shared<const AudioClip>(name, 1000, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

// A scene with one SoundsManager whose clips the test chooses, started by one frame.
class SoundsManagerTest : public ::testing::Test {
protected:
    // A false flag leaves that clip null. Clips are set before endBuild because the frame that
    // follows starts the manager, and a click or event clip missing by then gets no source.
    SoundsManager& makeManager(bool withClick = true, bool withEvent = true, bool withUnlock = true) {
        world.beginBuild();
        GameObject& object = world.createObject("Sounds");
        SoundsManager& manager = object.addComponent<SoundsManager>();
        if (withClick) manager.buttonClickSound = click;
        if (withEvent) manager.eventSound = event;
        if (withUnlock) manager.unlockSound = unlock;
        world.endBuild();
        world.frame(kFrame);
        return manager;
    }
    void frames(int count) { test::runFrames(world, count, kFrame); }
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(world.module<Audio>().device()); }
    // What is heard now, in the order it was started.
    std::vector<std::string> heard() {
        std::vector<std::string> names;
        for (const auto& v : device().voices()) names.push_back(v.clip->name());
        return names;
    }
    // -1 means that the clip is not playing, so a check for more than 0.4 fails on silence too.
    // With overlapping voices of one name it reports the first in the list.
    double positionOf(const std::string& clipName) {
        for (const auto& v : device().voices())
            if (v.clip->name() == clipName) return device().position(v.voice);
        return -1;
    }
    static std::vector<std::string> sourceClips(const SoundsManager& manager) {
        std::vector<AudioSource*> sources;
        manager.gameObject().getComponents(sources);
        std::vector<std::string> names;
        for (AudioSource* s : sources) names.push_back(s->clip ? s->clip->name() : "");
        return names;
    }

    World world;
    std::shared_ptr<const AudioClip> click = clipOf("click");
    std::shared_ptr<const AudioClip> event = clipOf("event");
    std::shared_ptr<const AudioClip> unlock = clipOf("unlock");
};

TEST_F(SoundsManagerTest, MakesOneSilentSourcePerSetClipClickFirst) {
    struct Case {
        bool click, event;
        std::vector<std::string> sources;
    };
    // The unlock clip is set in all four cases and yet adds no source: with click and event both
    // off, the list is empty.
    for (const auto& c : {Case{true, true, {"click", "event"}}, Case{false, true, {"event"}},
                          Case{true, false, {"click"}}, Case{false, false, {}}}) {
        SoundsManager& manager = makeManager(c.click, c.event);
        EXPECT_EQ(sourceClips(manager), c.sources) << "click " << c.click << " event " << c.event;
        EXPECT_THAT(heard(), IsEmpty()) << "a source made at scene start must not play by itself";
        world.destroy(manager.gameObject());
        world.frame(kFrame);
    }
}

// The first manager is still alive when the second is made, so it is the later start that takes
// over Instance.
TEST_F(SoundsManagerTest, PublishesItselfAndALaterManagerReplacesIt) {
    SoundsManager& first = makeManager();
    EXPECT_EQ(SoundsManager::Instance.get(), &first);
    SoundsManager& second = makeManager();
    EXPECT_EQ(SoundsManager::Instance.get(), &second);
}

TEST_F(SoundsManagerTest, ASecondClickRestartsTheFirstInsteadOfOverlapping) {
    SoundsManager& manager = makeManager();
    manager.playSound(BasicSoundType::ButtonSound, true);
    // 30 frames are about half a second, so the two-second click is still running and past 0.4.
    // The second request must bring it back to 0, which is read before another frame can move it.
    frames(30);
    EXPECT_GT(positionOf("click"), 0.4);
    manager.playSound(BasicSoundType::ButtonSound, true);
    EXPECT_THAT(heard(), ElementsAre("click"));
    EXPECT_DOUBLE_EQ(positionOf("click"), 0);
}

TEST_F(SoundsManagerTest, PlayFalseOnlyStops) {
    struct Case {
        BasicSoundType type;
        const char* clip;
    };
    for (const auto& c : {Case{BasicSoundType::ButtonSound, "click"}, Case{BasicSoundType::EventSound, "event"}}) {
        SoundsManager& manager = makeManager();
        manager.playSound(c.type, true);
        EXPECT_THAT(heard(), ElementsAre(c.clip));
        manager.playSound(c.type, false);
        EXPECT_THAT(heard(), IsEmpty()) << c.clip;
        manager.playSound(c.type, false);
        EXPECT_THAT(heard(), IsEmpty()) << c.clip;
        world.destroy(manager.gameObject());
        world.frame(kFrame);
    }
}

// UnlockAllSound and PlayEventSound both put one-shots on the event source. playSound stops that
// source before playing it, so three requests leave one voice. PlayEventSound does not stop it, as
// the next test shows.
TEST_F(SoundsManagerTest, PlayingTheEventSourceStopsTheOneShotsOnItFirst) {
    SoundsManager& manager = makeManager();
    manager.UnlockAllSound();
    manager.PlayEventSound();
    manager.playSound(BasicSoundType::EventSound, true);
    EXPECT_THAT(heard(), ElementsAre("event"));
}

TEST_F(SoundsManagerTest, EventAndUnlockOneShotsOverlap) {
    SoundsManager& manager = makeManager();
    manager.PlayEventSound();
    // Six frames are a tenth of a second, so the first event sound is still playing when the
    // second joins it.
    frames(6);
    manager.PlayEventSound();
    manager.UnlockAllSound();
    EXPECT_THAT(heard(), ElementsAre("event", "event", "unlock"));
}

TEST_F(SoundsManagerTest, AClickAndAnUnlockAreBothHeardAndANewClickSparesTheUnlock) {
    SoundsManager& manager = makeManager();
    manager.playButtonSound();
    manager.UnlockAllSound();
    EXPECT_THAT(heard(), ElementsAre("click", "unlock"));
    // The click restarts on its own source, so the unlock voice stays and the new click moves
    // behind it in the list.
    manager.playSound(BasicSoundType::ButtonSound, true);
    EXPECT_THAT(heard(), ElementsAre("unlock", "click"));
}

TEST_F(SoundsManagerTest, ATypeOutsideTheEnumerationNeitherPlaysNorStops) {
    SoundsManager& manager = makeManager();
    manager.playButtonSound();
    manager.PlayEventSound();
    // Both flags are tried: an unknown type must not fall through to a real source, so the two
    // voices begun above stay as they are.
    for (int value : {2, -1, 99}) {
        manager.playSound(static_cast<BasicSoundType>(value), true);
        manager.playSound(static_cast<BasicSoundType>(value), false);
        EXPECT_THAT(heard(), ElementsAre("click", "event")) << value;
    }
}

TEST_F(SoundsManagerTest, RequestsForAMissingSourceOrClipDoNothing) {
    struct Case {
        const char* name;
        bool click, event, unlock;
        void (*request)(SoundsManager&);
    };
    const Case cases[] = {
        {"click without its clip", false, true, true, [](SoundsManager& m) { m.playButtonSound(); }},
        {"event without its clip", true, false, true, [](SoundsManager& m) { m.PlayEventSound(); }},
        {"event type without its clip", true, false, true,
         [](SoundsManager& m) { m.playSound(BasicSoundType::EventSound, true); }},
        // The unlock sound rides on the event source, which only the event clip makes.
        {"unlock without the event clip", true, false, true, [](SoundsManager& m) { m.UnlockAllSound(); }},
        {"unlock without its clip", true, true, false, [](SoundsManager& m) { m.UnlockAllSound(); }},
    };
    for (const Case& c : cases) {
        SoundsManager& manager = makeManager(c.click, c.event, c.unlock);
        c.request(manager);
        EXPECT_THAT(heard(), IsEmpty()) << c.name;
        world.destroy(manager.gameObject());
        world.frame(kFrame);
    }
}

TEST_F(SoundsManagerTest, ButtonsReachTheSoundsByOperationName) {
    struct Case {
        const char* operation;
        std::vector<std::string> heard;
    };
    for (const auto& c :
         {Case{"playButtonSound", {"click"}}, Case{"PlayEventSound", {"event"}}, Case{"UnlockAllSound", {"unlock"}}}) {
        SoundsManager& manager = makeManager();
        // The operation is plain text that the compiler cannot check, so a name the manager does
        // not answer to shows up at run time, here as a false result.
        EXPECT_TRUE(manager.gameObject().sendMessage(c.operation)) << c.operation;
        EXPECT_EQ(heard(), c.heard) << c.operation;
        world.destroy(manager.gameObject());
        world.frame(kFrame);
    }
}

} // namespace
} // namespace wr
