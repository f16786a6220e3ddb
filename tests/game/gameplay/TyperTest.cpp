/*
 * Checks that Typer reveals an objective character by character and signals typingFinished one
 * character's time after the last one appears. The fixture puts a Text and a Typer on one object
 * and counts the signals, and the tests advance the world in frames of a hundredth of a second.
 * Four frames make one character, so a change can be pinned to the exact frame. Other cases cover
 * empty text, replacement while typing, sound and a missing widget.
 */
#include "game/gameplay/Typer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 0.01; // a quarter of a character's time

// Stands in for the objective screen, which shows its OK button when typing finishes.
struct ObjectiveScreenStandIn {
    // A count and not a flag, so a signal sent twice is noticed.
    int okButtonShown = 0;
    Connection finished;
};

class TyperTest : public ::testing::Test {
protected:
    // Must stay the first member: the initializers below create their objects in it, and members
    // are initialized in declaration order.
    World world;
    GameObject& screen = world.createObject("ObjectiveText");
    Text& text = screen.addComponent<Text>();
    Typer& typer = screen.addComponent<Typer>();
    ObjectiveScreenStandIn objectives;

    TyperTest() {
        objectives.finished = typer.typingFinished.connect([this] { ++objectives.okButtonShown; });
    }

    // The text shown after each character's time, the first entry as soon as typing starts.
    std::vector<std::string> typeAndWatch(const std::string& words, int characters) {
        // Holds characters + 1 entries. Asking for as many steps as there are characters includes
        // the finish, so the last two entries are equal.
        std::vector<std::string> shown;
        typer.showObjective(words);
        shown.push_back(text.text);
        for (int c = 0; c < characters; ++c) {
            test::runFrames(world, 4, kFrame);
            shown.push_back(text.text);
        }
        return shown;
    }
};

TEST_F(TyperTest, TypesACharacterEveryFourHundredthsAndShowsOkAfterTheLast) {
    typer.showObjective("Kill");
    EXPECT_EQ(text.text, "K");
    EXPECT_EQ(typer.words_, "Kill");
    const char* expected[] = {"Ki", "Kil", "Kill"};
    for (const char* step : expected) {
        test::runFrames(world, 3, kFrame);
        EXPECT_NE(text.text, step) << "a frame early";
        world.frame(kFrame);
        EXPECT_EQ(text.text, step);
        EXPECT_EQ(objectives.okButtonShown, 0);
    }
    // The full word has to stand for one more character's time: "Kill" appears after 12 frames and
    // the signal comes on the 16th.
    test::runFrames(world, 3, kFrame);
    EXPECT_EQ(objectives.okButtonShown, 0);
    world.frame(kFrame);
    EXPECT_EQ(objectives.okButtonShown, 1);
    test::runFrames(world, 20, kFrame);
    EXPECT_EQ(objectives.okButtonShown, 1);
    EXPECT_EQ(text.text, "Kill");
}

TEST_F(TyperTest, ALocalizedCharacterIsTypedWhole) {
    // The second character is two bytes long in UTF-8 and the third is three, so stepping by bytes
    // would show broken text in between.
    EXPECT_EQ(typeAndWatch("n\xC3\xA9\xE2\x82\xAC", 3),
              (std::vector<std::string>{"n", "n\xC3\xA9", "n\xC3\xA9\xE2\x82\xAC", "n\xC3\xA9\xE2\x82\xAC"}));
    EXPECT_EQ(objectives.okButtonShown, 1);
}

TEST_F(TyperTest, AnEmptyTextShowsNothingAndNeverTheOkButton) {
    text.text = "before";
    typer.showObjective("");
    test::runFrames(world, 20, kFrame);
    EXPECT_EQ(text.text, "before");
    EXPECT_EQ(objectives.okButtonShown, 0);
}

TEST_F(TyperTest, ANewObjectiveReplacesOneBeingTyped) {
    typer.showObjective("Drink water");
    // Eight frames are two characters' time, so the first text is still being typed when the
    // second comes.
    test::runFrames(world, 8, kFrame);
    EXPECT_EQ(typeAndWatch("Go", 2), (std::vector<std::string>{"G", "Go", "Go"}));
    // The first text would have needed 11 * 4 = 44 frames. Sixty more would bring out any typing
    // left over from it, as wrong text or a second signal.
    test::runFrames(world, 60, kFrame);
    EXPECT_EQ(text.text, "Go");
    EXPECT_EQ(objectives.okButtonShown, 1);
}

TEST_F(TyperTest, FinishingStopsItsTypingSound) {
    // Built, so the clip is set before the source plays on enable.
    world.beginBuild();
    GameObject& voiced = world.createObject("VoicedObjectiveText");
    voiced.addComponent<Text>();
    auto& voicedTyper = voiced.addComponent<Typer>();
    // From here the counter listens to the new typer; the fixture's own typer is not started in
    // this test.
    objectives.finished = voicedTyper.typingFinished.connect([this] { ++objectives.okButtonShown; });
    auto& sound = voiced.addComponent<AudioSource>();
    sound.clip = std::make_shared<const AudioClip>("typing", 600, 1, std::vector<std::int16_t>(6000, 0));
    // Looping keeps the sound from running out by itself, so when it stops, the typer has stopped
    // it.
    sound.loop = true;
    world.endBuild();
    ASSERT_TRUE(sound.isPlaying());
    voicedTyper.showObjective("ab");
    test::runFrames(world, 4, kFrame);
    EXPECT_TRUE(sound.isPlaying());
    test::runFrames(world, 4, kFrame);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(objectives.okButtonShown, 1);
}

TEST_F(TyperTest, WithNobodyListeningItStillTypes) {
    objectives.finished.disconnect();
    EXPECT_EQ(typeAndWatch("ab", 2), (std::vector<std::string>{"a", "ab", "ab"}));
    EXPECT_EQ(objectives.okButtonShown, 0);
}

TEST(TyperWithoutText, ReportsTheMissingWidgetOnce) {
    World world;
    // Set up before the Typer exists, so a report made at any point of its life is counted.
    const test::LogCapture logged(world);
    auto& typer = world.createObject("Bare").addComponent<Typer>();
    typer.showObjective("abc");
    typer.showObjective("abc");
    world.frame(0.2);
    EXPECT_EQ(logged.countContaining("has no Text"), 1);
}

} // namespace
} // namespace wr
