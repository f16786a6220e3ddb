/*
 * Runs the countdown clock by hand-fed frames and compares its text and fields with the time gone
 * by. Each test starts or resumes the timer, lets the world run for some seconds and reads the
 * label the timer writes to. The first running frame already takes a second, so the expected texts
 * are one second ahead of the plain difference.
 */
#include "game/gameplay/Timer.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// A clock alone in a scene: with no game controller, reaching 0 : 00 only stops it.
class LevelClock : public ::testing::Test {
protected:
    World world;
    Timer* timer = nullptr;
    Text* text = nullptr;

    // The pointers are filled by the scene builder, so they are valid only once loadSceneNow has
    // run it. The timer gets its label by hand here.
    void SetUp() override {
        world.registerScene("Clock", [this](World& w) {
            GameObject& display = w.createObject("TimerText");
            text = &display.addComponent<Text>();
            timer = &w.createObject("Timer").addComponent<Timer>();
            timer->timerText.reset(text);
        });
        world.loadSceneNow("Clock");
    }
    std::string shown() const { return text->text; }
};

TEST_F(LevelClock, TakesTheFirstSecondInTheFirstRunningFrameAndEndsAMinuteLater) {
    timer->startTimer(1);
    world.frame(kFrame);
    EXPECT_EQ(shown(), "00 : 59");
    // From 00 : 59, 58.9 seconds take 58 whole seconds off; the next 0.2 complete the 59th and
    // reach zero.
    run(world, 58.9);
    EXPECT_EQ(shown(), "00 : 01");
    EXPECT_TRUE(timer->isTimerStart);
    run(world, 0.2);
    EXPECT_EQ(shown(), "00 : 00");
    EXPECT_FALSE(timer->isTimerStart) << "0 : 00 stops the clock";
    run(world, 3);
    EXPECT_EQ(shown(), "00 : 00");
}

TEST_F(LevelClock, ThreeMinutesShowTwoFiftyNineAtOnce) {
    timer->startTimer(3);
    world.frame(kFrame);
    EXPECT_EQ(shown(), "02 : 59");
    run(world, 120.5);
    EXPECT_EQ(shown(), "00 : 59");
}

TEST_F(LevelClock, LessThanAMinuteDoesNotStartIt) {
    timer->startTimer(0.5f);
    EXPECT_FALSE(timer->isTimerStart);
    EXPECT_FLOAT_EQ(timer->minutes, 0.5f);
}

TEST_F(LevelClock, AFractionalLimitPassesZeroWithoutEnding) {
    timer->startTimer(1.5f);
    run(world, 100);
    EXPECT_TRUE(timer->isTimerStart);
}

TEST_F(LevelClock, RunningWithoutAStartShowsMinusOneMinuteAndNeverEnds) {
    timer->resumeTimer();
    world.frame(kFrame);
    EXPECT_EQ(shown(), "-01 : 59");
    run(world, 70);
    EXPECT_TRUE(timer->isTimerStart);
}

TEST_F(LevelClock, PausingKeepsTheSubSecondCounter) {
    timer->startTimer(2);
    run(world, 0.5);
    const float left = timer->miliseconds;
    // Half a second stands at about 50, so the counter has 100 steps to a second. The tolerance
    // allows for whole frames.
    EXPECT_NEAR(left, 50, 2);
    timer->pauseTimer();
    run(world, 10);
    EXPECT_FLOAT_EQ(timer->miliseconds, left);
    EXPECT_EQ(shown(), "01 : 59");
    timer->resumeTimer();
    // 0.5 + 0.6 seconds complete a second. Had the pause reset the counter, 0.6 alone would leave
    // the text at 01 : 59.
    run(world, 0.6);
    EXPECT_EQ(shown(), "01 : 58") << "the second in progress goes on where it stopped";
}

TEST_F(LevelClock, IncreaseTimeCarriesWholeMinutes) {
    struct Case {
        float seconds;
        int added;
        float expectMinutes, expectSeconds;
    };
    // From minute 1: 50 + 75 = 125 seconds carry two minutes and leave 5; 10 + 20 carries none; 0
    // + 120 carries exactly two and leaves 0.
    for (auto c : {Case{50, 75, 3, 5}, Case{10, 20, 1, 30}, Case{0, 120, 3, 0}}) {
        timer->minutes = 1;
        timer->seconds = c.seconds;
        timer->increaseTime(c.added);
        EXPECT_FLOAT_EQ(timer->minutes, c.expectMinutes) << c.seconds << " + " << c.added;
        EXPECT_FLOAT_EQ(timer->seconds, c.expectSeconds) << c.seconds << " + " << c.added;
    }
}

} // namespace
} // namespace wr
