/*
 * Plays clips on a LegacyAnimation component inside a small World and checks which clip is
 * playing, at what time and in what pose. The fixture builds one object with a looping, a
 * play-once and a clamping clip, the looping one as default, then steps the world by fixed frames.
 * The clips move the object so that its height tells the clip time, which lets the tests read the
 * sampled pose as well as the component's own answers.
 */
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using test::kFrame;

// Height grows from 0 to length over length seconds, so local y equals the clip time: 0.25 s into
// any of these clips, y is 0.25.
AnimationClip rise(std::string name, float length, WrapMode wrap) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.wrapMode = wrap;
    clip.curves.push_back({TransformCurve::Property::LocalPosition, {{0, {0, 0, 0}}, {length, {0, length, 0}}}});
    return clip;
}

class LegacyAnimationTest : public ::testing::Test {
protected:
    // The clips and the default name are set between beginBuild and endBuild, so they are in place
    // when the scene starts and "walk" can play without a call to play.
    LegacyAnimationTest() {
        world.beginBuild();
        GameObject& critter = world.createObject("Critter");
        animation = &critter.addComponent<LegacyAnimation>();
        animation->clips = {rise("walk", 1, WrapMode::Loop), rise("hop", 0.5f, WrapMode::Once),
                            rise("die", 0.5f, WrapMode::ClampForever)};
        animation->clip = "walk";
        world.endBuild();
    }

    void frames(int count) { test::runFrames(world, count, kFrame); }
    float height() const { return animation->transform().localPosition().y; }

    World world;
    LegacyAnimation* animation = nullptr;
    test::LogCapture logged{world};
};

TEST_F(LegacyAnimationTest, TheDefaultClipPlaysWhenTheSceneStarts) {
    frames(30);
    EXPECT_TRUE(animation->isPlaying("walk"));
    EXPECT_NEAR(height(), 0.5f, 1e-4);
    // 30 + 45 frames make 1.25 s, which is 0.25 s into the second pass of the one-second clip.
    frames(45);
    EXPECT_NEAR(height(), 0.25f, 1e-4) << "a looping clip starts over";
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(LegacyAnimationTest, WrapModeDecidesWhetherAClipKeepsPlaying) {
    struct Case {
        const char* clip;
        bool playingAfterEnd;
        float heightAfterEnd;
    };
    // At its end the loop is back at height 0, the play-once clip stops but leaves the object at
    // 0.5, and the clamping clip holds 0.5 while still counting as playing.
    for (Case c : {Case{"walk", true, 0.0f}, Case{"hop", false, 0.5f}, Case{"die", true, 0.5f}}) {
        SCOPED_TRACE(c.clip);
        // Playing the clip that is already playing goes on from its current time, so each case
        // begins from a stopped component.
        animation->stop();
        ASSERT_TRUE(animation->play(c.clip));
        // Adding 0.5 before the cast rounds to the nearest frame: 1 s gives 60 and 0.5 s gives 30.
        const int endFrames = static_cast<int>(animation->clipLength(c.clip) * 60 + 0.5f);
        frames(endFrames - 1);
        EXPECT_TRUE(animation->isPlaying(c.clip));
        frames(1);
        EXPECT_EQ(animation->isPlaying(c.clip), c.playingAfterEnd);
        EXPECT_EQ(animation->isPlaying(), c.playingAfterEnd);
        EXPECT_NEAR(height(), c.heightAfterEnd, 1e-3);
    }
}

TEST_F(LegacyAnimationTest, PlayingTheClipAlreadyPlayingGoesOnAndAnotherStartsOver) {
    frames(30);
    animation->play("walk");
    EXPECT_NEAR(animation->clipTime(), 0.5f, 1e-4);
    animation->play("hop");
    // No frame has run since the switch, so the time is exactly 0.
    EXPECT_EQ(animation->clipTime(), 0);
    EXPECT_TRUE(animation->isPlaying("hop"));
    EXPECT_FALSE(animation->isPlaying("walk"));
}

TEST_F(LegacyAnimationTest, CrossFadeSwitchesAndKeepsTheFadeLength) {
    frames(1);
    EXPECT_TRUE(animation->crossFade("die", 0.25f));
    EXPECT_EQ(animation->playingClip(), "die");
    EXPECT_FLOAT_EQ(animation->lastFadeLength(), 0.25f);
    EXPECT_TRUE(animation->crossFade("walk"));
    EXPECT_FLOAT_EQ(animation->lastFadeLength(), 0.3f);
}

TEST_F(LegacyAnimationTest, StopEndsPlayingAndHoldsThePose) {
    frames(30);
    // A stop with a name acts only if that clip is the one playing.
    animation->stop("hop");
    EXPECT_TRUE(animation->isPlaying()) << "stopping another clip changes nothing";
    animation->stop("walk");
    EXPECT_FALSE(animation->isPlaying());
    const float held = height();
    frames(10);
    EXPECT_EQ(height(), held);
}

TEST_F(LegacyAnimationTest, ClipsAreKnownByNameWithTheirLengths) {
    EXPECT_FLOAT_EQ(animation->clipLength("walk"), 1);
    EXPECT_FLOAT_EQ(animation->clipLength("hop"), 0.5f);
    ASSERT_NE(animation->getClip("die"), nullptr);
    EXPECT_EQ(animation->getClip("die")->wrapMode, WrapMode::ClampForever);
    EXPECT_EQ(animation->getClip("fly"), nullptr);
}

TEST_F(LegacyAnimationTest, AnUnknownClipIsLoggedOnceAndChangesNothing) {
    frames(1);
    EXPECT_FALSE(animation->play("fly"));
    EXPECT_FALSE(animation->crossFade("fly"));
    EXPECT_EQ(animation->clipLength("fly"), 0);
    EXPECT_TRUE(animation->isPlaying("walk"));
    // Three calls asked for "fly", yet exactly one line is allowed, and it must name both the
    // object and the clip.
    EXPECT_THAT(logged.lines, ::testing::ElementsAre(::testing::AllOf(::testing::HasSubstr("Critter"),
                                                                      ::testing::HasSubstr("no clip \"fly\""))));
}

TEST_F(LegacyAnimationTest, ClipsCountScaledTime) {
    frames(1);
    world.time().setTimeScale(0);
    const float before = animation->clipTime();
    frames(30);
    EXPECT_EQ(animation->clipTime(), before);
    world.time().setTimeScale(0.5f);
    frames(30);
    // 30 frames at half speed add 0.5 * 0.5 = 0.25 s, too little for the loop to wrap.
    EXPECT_NEAR(animation->clipTime(), before + 0.25f, 1e-4);
}

} // namespace
} // namespace wr
