/*
 * Checks that the animation clip shown on an animal's model follows its animator's state while its
 * measured speed is held constant. The fixture builds a zebra from its template and moves it by
 * hand before each frame, so the speed comes from real displacement. The test then forces one
 * state after another and compares the clip with what AnimalPose chooses for that moment's state
 * and speed.
 */
#include "kit/animal/AnimalPose.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalTemplates.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kPoseFrame = 1.0 / 60;

// A zebra pushed along +x at two metres a second, whatever its animator plays.
class AnimalPoseInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        zebra = &world.instantiate(animalTemplate(AnimalName::Zebra, AnimalRole::Wild), {});
        animator = zebra->getComponent<Animator>();
        look = &zebra->find("Model")->getComponent<SkinnedMeshRenderer>()->playback;
    }
    // The step of 2/60 m comes before the frame, so each frame sees a displacement worth 2 m/s.
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            zebra->transform().setPosition(zebra->transform().position() + Vec3{2.0f * float(kPoseFrame), 0, 0});
            world.frame(kPoseFrame);
        }
    }

    World world{test::withContent()};
    GameObject* zebra = nullptr;
    Animator* animator = nullptr;
    ClipPlayback* look = nullptr;
};

TEST_F(AnimalPoseInPlay, TheClipFollowsEveryChangeOfStateWhileTheSpeedStaysTheSame) {
    const AnimalPose& pose = *zebra->getComponent<AnimalPose>();
    walk(30);
    EXPECT_EQ(look->clip, "Walk");
    // The animator's own transitions may move on at once; the clip shows whatever it plays.
    int changes = 0;
    for (std::string_view state : {AnimalStates::kDamaged, AnimalStates::kLocomotion, AnimalStates::kEat,
                                   AnimalStates::kSwim, AnimalStates::kIdle, AnimalStates::kDeath}) {
        animator->play(state);
        for (int frame = 0; frame < 3; ++frame) {
            const std::string before = look->clip;
            walk(1);
            // State and speed are read after the frame, since the animator may already have left
            // the state just played.
            EXPECT_EQ(look->clip, pose.choose(animator->currentStateName(), pose.measuredSpeed()).clip)
                << state << ", frame " << frame << " in " << animator->currentStateName();
            changes += look->clip != before;
        }
    }
    // Rules out the clip and choose() agreeing merely because both give one answer throughout.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(animator->currentStateName(), AnimalStates::kDeath);
    EXPECT_EQ(look->clip, "Death");
}

} // namespace
} // namespace wr
