/*
 * Checks that sounds start when an animator enters a state and stop when it leaves, for animals
 * and for the player. The fixture builds the sound manager first; spawned kit animals or hand-made
 * animators then get sound players on their states. A test causes damage, death or an attack, runs
 * a frame so that the animator changes state, and compares the names of the device's voices. The
 * manager is the shared link: two animals of a kind drive one source, and without a manager
 * nothing is heard.
 */
#include "game/audio_text/AnimalSoundPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio_text/AnimalSoundManager.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/support/Content.h"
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
using Sound = ANIMAL_SOUND_TYPE;

// Five seconds, well past the kit's one-second states, so a sound that ends did so
// because its state was left.
std::shared_ptr<const AudioClip> playerClip(const std::string& name) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(5000));
}

// A gameplay scene's sound manager with zebra and player sounds, and kit animals whose
// animator states carry the sound players.
class AnimalSoundPlayerTest : public ::testing::Test {
protected:
    // Zebra is the one kind given a record, so other kinds stay silent in these tests. The records
    // are filled in before endBuild and the frame, when the manager starts and makes its sources
    // from them.
    AnimalSoundPlayerTest() {
        world.beginBuild();
        manager = &world.createObject("AnimalSounds").addComponent<AnimalSoundManager>();
        AnimalSoundClips zebra;
        zebra.animalType = AnimalName::Zebra;
        zebra.attackSound = playerClip("zebraAttack");
        zebra.hitSound = playerClip("zebraHit");
        zebra.deathSound = playerClip("zebraDeath");
        manager->animalSoundClipsArray = {zebra};
        PlayerSoundClips player;
        player.hitSound = playerClip("playerHit");
        player.deathSound = playerClip("playerDeath");
        manager->playerSoundClips = player;
        world.endBuild();
        world.frame(kFrame);
    }

    // Apart from the others, so an attack hits nothing.
    AnimalController& spawn(AnimalName kind) {
        GameObject& animal = world.instantiate(animalTemplate(kind), Vec3{20.0f * spawned++, 0, 0});
        // The sound players are attached before the animal's first frame, so the state changes a
        // test causes later already reach them.
        AnimalSoundPlayer::addToAnimalStates(*animal.getComponent<Animator>());
        world.frame(kFrame); // enters the default state
        return *animal.getComponent<AnimalController>();
    }
    void frames(int count) { test::runFrames(world, count, kFrame); }
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(world.module<Audio>().device()); }
    std::vector<std::string> heard() {
        std::vector<std::string> names;
        for (const auto& v : device().voices()) names.push_back(v.clip->name());
        return names;
    }
    // Frames until the animator is no longer in `state`; false after five seconds.
    bool leaveState(const Animator& animator, std::string_view state) {
        // The state is tested before each frame, so an animator that has already left costs no
        // frame. The limit keeps a stuck state from hanging the test.
        for (int i = 0; i < 300; ++i) {
            if (animator.currentStateName() != state) return true;
            world.frame(kFrame);
        }
        return false;
    }

    World world{test::withContent()};
    AnimalSoundManager* manager = nullptr;
    int spawned = 0;
};

// Damage of 10 leaves the zebra in Damaged, where 1000 in the next test takes it to Death. The
// state lasts about a second and the clip five, so silence afterwards means that the exit stopped
// the sound.
TEST_F(AnimalSoundPlayerTest, AHitSoundLastsAsLongAsTheDamagedState) {
    AnimalController& zebra = spawn(AnimalName::Zebra);
    zebra.getDamaged({10});
    world.frame(kFrame);
    ASSERT_EQ(zebra.animator()->currentStateName(), "Damaged");
    EXPECT_THAT(heard(), ElementsAre("zebraHit"));
    ASSERT_TRUE(leaveState(*zebra.animator(), "Damaged"));
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(AnimalSoundPlayerTest, ADeathSoundPlaysOnAndIsNotCutByTheStateItNeverLeaves) {
    AnimalController& zebra = spawn(AnimalName::Zebra);
    zebra.getDamaged({1000});
    world.frame(kFrame);
    ASSERT_EQ(zebra.animator()->currentStateName(), "Death");
    // 120 frames are two seconds: longer than the kit's one-second states, shorter than the clip.
    frames(120);
    EXPECT_THAT(heard(), ElementsAre("zebraDeath"));
}

TEST_F(AnimalSoundPlayerTest, TwoAnimalsOfAKindShareTheAttackSoundAndEitherEndingStopsIt) {
    AnimalController& first = spawn(AnimalName::Zebra);
    AnimalController& second = spawn(AnimalName::Zebra);
    ASSERT_TRUE(first.attack());
    world.frame(kFrame);
    EXPECT_THAT(heard(), ElementsAre("zebraAttack"));
    frames(30);

    // The first attack is about half a second in when the second begins. A voice left running
    // would read about 0.5 seconds, so a position under 0.1 shows the restart.
    ASSERT_TRUE(second.attack());
    world.frame(kFrame);
    ASSERT_EQ(device().voices().size(), 1u) << "the second attack restarts the shared sound";
    EXPECT_LT(device().position(device().voices()[0].voice), 0.1);

    // The first zebra attacked earlier, so it leaves Attack while the second is still in it. Its
    // exit stops the one shared source, which silences the second animal too.
    ASSERT_TRUE(leaveState(*first.animator(), "Attack"));
    EXPECT_EQ(second.animator()->currentStateName(), "Attack");
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(AnimalSoundPlayerTest, AKindWithoutSoundsIsSilent) {
    AnimalController& lion = spawn(AnimalName::Lion);
    lion.getDamaged({10});
    world.frame(kFrame);
    ASSERT_EQ(lion.animator()->currentStateName(), "Damaged");
    EXPECT_THAT(heard(), IsEmpty());
}

// The zebra gets its sound players while the manager exists, and the manager is destroyed
// afterwards. Entering and leaving Damaged must both cope with that, hence the wait for the state
// to end.
TEST_F(AnimalSoundPlayerTest, WithoutAManagerNothingPlays) {
    AnimalController& zebra = spawn(AnimalName::Zebra);
    world.destroy(manager->gameObject());
    world.frame(kFrame);
    zebra.getDamaged({10});
    world.frame(kFrame);
    ASSERT_EQ(zebra.animator()->currentStateName(), "Damaged");
    ASSERT_TRUE(leaveState(*zebra.animator(), "Damaged"));
    EXPECT_THAT(heard(), IsEmpty());
}

// Animators set up by hand, as a scene author would: the kind is read from the animal
// controller on the animated object or above it.
TEST_F(AnimalSoundPlayerTest, TheKindComesFromTheControllerOnOrAboveTheAnimator) {
    struct Case {
        const char* name;
        bool controller, animatorOnChild;
        std::vector<std::string> heard;
    };
    for (const auto& c : {Case{"on the animated object", true, false, {"zebraHit"}},
                          Case{"on its parent", true, true, {"zebraHit"}}, Case{"missing", false, false, {}}}) {
        world.beginBuild();
        GameObject& root = world.createObject("Animal");
        // With no controller on the object or above it there is no kind to look up, and the sound
        // player must stay silent instead of failing.
        if (c.controller) root.addComponent<AnimalController>().animalName = AnimalName::Zebra;
        GameObject& animated = c.animatorOnChild ? world.createObject("Model", &root) : root;
        Animator& animator = animated.addComponent<Animator>();
        animator.setController(animalAnimatorController(world, false));
        // The flag chooses whose sounds play: false goes by the animal's kind, while true, as in
        // the rider fixture, uses the player's sounds.
        animator.addBehaviour<AnimalSoundPlayer>("Damaged", false, Sound::Damaged);
        world.endBuild();
        world.frame(kFrame);

        animator.setTrigger(AnimalController::kDamagedParameter);
        world.frame(kFrame);
        ASSERT_EQ(animator.currentStateName(), "Damaged") << c.name;
        EXPECT_EQ(heard(), c.heard) << c.name;
        ASSERT_TRUE(leaveState(animator, "Damaged")) << c.name;
        EXPECT_THAT(heard(), IsEmpty()) << c.name;
        world.destroy(root);
        world.frame(kFrame);
    }
}

// The player character's animator, and a horse the rider can climb on at once.
class AnimalSoundPlayerRiderTest : public AnimalSoundPlayerTest {
protected:
    // The base constructor has already made and started the manager, so the rider is handed to it
    // afterwards. That is enough, because the manager looks at player when a sound is requested.
    AnimalSoundPlayerRiderTest() {
        world.beginBuild();
        GameObject& player = world.createObject("Player");
        rider = &player.addComponent<Rider>();
        animator = &player.addComponent<Animator>();
        animator->setController(animalAnimatorController(world, false));
        animator->addBehaviour<AnimalSoundPlayer>("Damaged", true, Sound::Damaged);
        animator->addBehaviour<AnimalSoundPlayer>("Death", true, Sound::Death);
        GameObject& horseObject = world.createObject("Horse");
        horseObject.addComponent<AnimalController>();
        horse = &horseObject.addComponent<Mountable>();
        world.endBuild();
        manager->player = rider;
        world.frame(kFrame);
    }
    // ASSERT_EQ needs a function that returns void, and its failure leaves hurt() but not the
    // calling test.
    void hurt() {
        animator->setTrigger(AnimalController::kDamagedParameter);
        world.frame(kFrame);
        ASSERT_EQ(animator->currentStateName(), "Damaged");
    }

    Rider* rider = nullptr;
    Animator* animator = nullptr;
    Mountable* horse = nullptr;
};

TEST_F(AnimalSoundPlayerRiderTest, PlayerStatesPlayThePlayersSoundsOnFoot) {
    hurt();
    EXPECT_THAT(heard(), ElementsAre("playerHit"));
    ASSERT_TRUE(leaveState(*animator, "Damaged"));
    EXPECT_THAT(heard(), IsEmpty());

    animator->setBool(AnimalController::kDeathParameter, true);
    world.frame(kFrame);
    EXPECT_THAT(heard(), ElementsAre("playerDeath"));
}

TEST_F(AnimalSoundPlayerRiderTest, ARidingPlayerIsHurtSilentlyAndHeardAgainAfterDismounting) {
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    hurt();
    EXPECT_THAT(heard(), IsEmpty());
    // Damaged must be left before the second hurt(), because the sound starts on entering the
    // state.
    ASSERT_TRUE(leaveState(*animator, "Damaged"));

    rider->dismount();
    hurt();
    EXPECT_THAT(heard(), ElementsAre("playerHit"));
}

} // namespace
} // namespace wr
