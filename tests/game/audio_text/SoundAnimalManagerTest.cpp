/*
 * Checks which audio sources start and stop for an animal kind or for the player, by comparing
 * clip names among the voices of a null audio device. A test calls makeManager, which fills in the
 * records and runs one frame so that the sources exist, then plays or stops sounds and reads
 * heard(). Manager and device live in the fixture's world, so a voice stays from one request to
 * the next until it is stopped. The rider fixture adds a horse and a player to that world first,
 * because riding silences the player's sounds.
 */
#include "game/audio_text/AnimalSoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/support/Frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::kFrame;
using Sound = ANIMAL_SOUND_TYPE;

// Five seconds of silence: 5000 zero samples, one channel, 1000 samples a second. The longest wait
// while a sound plays here is 30 frames, about half a second, so a voice that is gone was stopped
// and did not run out.
std::shared_ptr<const AudioClip> clipOf(const std::string& name) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(5000));
}

// A false flag leaves that clip null: (Lion, "lion", false, true, false) gives a record whose one
// clip is lionHit. The prefix in the clip names lets heard() tell two records of the same kind
// apart.
AnimalSoundClips record(AnimalName kind, const std::string& prefix, bool attack = true, bool hit = true,
                        bool death = true) {
    AnimalSoundClips r;
    r.animalType = kind;
    if (attack) r.attackSound = clipOf(prefix + "Attack");
    if (hit) r.hitSound = clipOf(prefix + "Hit");
    if (death) r.deathSound = clipOf(prefix + "Death");
    return r;
}

// A manager with a full zebra record, a lion record with only its hit, a second zebra
// record that must never be heard, and the player's two sounds; started by one frame.
class AnimalSoundManagerTest : public ::testing::Test {
protected:
    // Records and rider are assigned before endBuild and the frame, because the manager makes its
    // sources from the clips it holds when it starts. Without a rider the player counts as on
    // foot.
    AnimalSoundManager& makeManager(std::optional<PlayerSoundClips> playerClips, Rider* rider = nullptr) {
        world.beginBuild();
        AnimalSoundManager& m = world.createObject("AnimalSounds").addComponent<AnimalSoundManager>();
        m.animalSoundClipsArray = {record(AnimalName::Zebra, "zebra"),
                                   record(AnimalName::Lion, "lion", false, true, false),
                                   record(AnimalName::Zebra, "otherZebra")};
        m.playerSoundClips = std::move(playerClips);
        m.player = rider;
        world.endBuild();
        world.frame(kFrame);
        return m;
    }
    static PlayerSoundClips playerClips() {
        PlayerSoundClips p;
        p.hitSound = clipOf("playerHit");
        p.deathSound = clipOf("playerDeath");
        return p;
    }
    void frames(int count) { test::runFrames(world, count, kFrame); }
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(world.module<Audio>().device()); }
    // Names come in the order of the device's voice list, which the ElementsAre checks expect to
    // be the order of starting.
    std::vector<std::string> heard() {
        std::vector<std::string> names;
        for (const auto& v : device().voices()) names.push_back(v.clip->name());
        return names;
    }

    World world;
};

// The indexes below follow from the records: zebra takes 0 to 2, lion 3, the second zebra record 4
// to 6 and the player 7 and 8. A missing clip takes no place, which is why lion's hit sits at 3.
TEST_F(AnimalSoundManagerTest, MakesSourcesInRecordOrderAttackDeathHitThenPlayerDeathHit) {
    AnimalSoundManager& manager = makeManager(playerClips());
    std::vector<AudioSource*> sources;
    manager.gameObject().getComponents(sources);
    std::vector<std::string> clips;
    for (AudioSource* s : sources) clips.push_back(s->clip->name());
    EXPECT_THAT(clips, ElementsAre("zebraAttack", "zebraDeath", "zebraHit", "lionHit", "otherZebraAttack",
                                   "otherZebraDeath", "otherZebraHit", "playerDeath", "playerHit"));
    EXPECT_THAT(heard(), IsEmpty()) << "a source made at scene start must not play by itself";

    const AnimalSoundClips& zebra = manager.animalSoundClipsArray[0];
    EXPECT_EQ(zebra.attackSoundAudioSource.get(), sources[0]);
    EXPECT_EQ(zebra.deathSoundAudioSource.get(), sources[1]);
    EXPECT_EQ(zebra.hitSoundAudioSource.get(), sources[2]);
    const AnimalSoundClips& lion = manager.animalSoundClipsArray[1];
    EXPECT_FALSE(lion.attackSoundAudioSource);
    EXPECT_FALSE(lion.deathSoundAudioSource);
    EXPECT_EQ(lion.hitSoundAudioSource.get(), sources[3]);
    EXPECT_EQ(manager.playerSoundClips->deathSoundAudioSource.get(), sources[7]);
    EXPECT_EQ(manager.playerSoundClips->hitSoundAudioSource.get(), sources[8]);
}

// Zebra has two records, so expecting zebraAttack and not otherZebraAttack pins the lookup to the
// first match in array order. The silent cases are stopped too, so a stop without a source must be
// harmless.
TEST_F(AnimalSoundManagerTest, EachSoundTypePlaysTheFirstRecordsMatchingSource) {
    struct Case {
        AnimalName kind;
        Sound type;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {AnimalName::Zebra, Sound::Attack, {"zebraAttack"}},
        {AnimalName::Zebra, Sound::Damaged, {"zebraHit"}},
        {AnimalName::Zebra, Sound::Death, {"zebraDeath"}},
        {AnimalName::Lion, Sound::Damaged, {"lionHit"}},
        {AnimalName::Lion, Sound::Attack, {}}, // its clip was not set
        {AnimalName::Lion, Sound::Death, {}},
        {AnimalName::Spider, Sound::Attack, {}}, // no record
        {AnimalName::Zebra, static_cast<Sound>(3), {}},
    };
    AnimalSoundManager& manager = makeManager(playerClips());
    for (const Case& c : cases) {
        manager.playSound(c.kind, c.type);
        EXPECT_EQ(heard(), c.heard) << toString(c.kind) << " " << static_cast<int>(c.type);
        manager.stopSound(c.kind, c.type);
        EXPECT_THAT(heard(), IsEmpty()) << toString(c.kind) << " " << static_cast<int>(c.type);
    }
}

// Without a restart the voice would stand near 0.5 seconds after 30 frames. No frame runs between
// the second play and the check, so the position must be exactly 0.
TEST_F(AnimalSoundManagerTest, PlayingAgainRestartsTheSharedSourceAndStopEndsIt) {
    AnimalSoundManager& manager = makeManager(playerClips());
    manager.playSound(AnimalName::Zebra, Sound::Attack);
    frames(30);
    manager.playSound(AnimalName::Zebra, Sound::Attack);
    ASSERT_EQ(device().voices().size(), 1u);
    EXPECT_DOUBLE_EQ(device().position(device().voices()[0].voice), 0);
    manager.stopSound(AnimalName::Zebra, Sound::Attack);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(AnimalSoundManagerTest, DifferentSoundsAndKindsPlayTogetherAndStopApart) {
    AnimalSoundManager& manager = makeManager(playerClips());
    manager.playSound(AnimalName::Zebra, Sound::Attack);
    manager.playSound(AnimalName::Lion, Sound::Damaged);
    manager.playSound(AnimalName::Zebra, Sound::Death);
    manager.playPlayerSound(Sound::Damaged);
    EXPECT_THAT(heard(), ElementsAre("zebraAttack", "lionHit", "zebraDeath", "playerHit"));
    manager.stopSound(AnimalName::Zebra, Sound::Attack);
    manager.stopSound(AnimalName::Spider, Sound::Death);
    EXPECT_THAT(heard(), ElementsAre("lionHit", "zebraDeath", "playerHit"));
}

TEST_F(AnimalSoundManagerTest, AKindWithoutARecordGetsAnEmptyRecord) {
    AnimalSoundManager& manager = makeManager(playerClips());
    // An unknown kind still yields a usable record with null clips and sources, so a caller tests
    // the members and not the record itself.
    const AnimalSoundClips none = manager.getParticularAnimalSounds(AnimalName::Spider);
    EXPECT_FALSE(none.attackSound || none.hitSound || none.deathSound);
    EXPECT_FALSE(none.attackSoundAudioSource || none.hitSoundAudioSource || none.deathSoundAudioSource);
    EXPECT_EQ(manager.getParticularAnimalSounds(AnimalName::Zebra).attackSound->name(), "zebraAttack");
}

TEST_F(AnimalSoundManagerTest, PlayerSoundsMapDamagedAndDeathAndHaveNoAttack) {
    struct Case {
        Sound type;
        std::vector<std::string> heard;
    };
    AnimalSoundManager& manager = makeManager(playerClips());
    for (const auto& c : {Case{Sound::Damaged, {"playerHit"}}, Case{Sound::Death, {"playerDeath"}},
                          Case{Sound::Attack, {}}, Case{static_cast<Sound>(5), {}}}) {
        manager.playPlayerSound(c.type);
        EXPECT_EQ(heard(), c.heard) << static_cast<int>(c.type);
        manager.stopPlayerSound(c.type);
        EXPECT_THAT(heard(), IsEmpty()) << static_cast<int>(c.type);
    }
}

TEST_F(AnimalSoundManagerTest, WithoutAPlayerRecordPlayerSoundsDoNothing) {
    AnimalSoundManager& manager = makeManager(std::nullopt);
    manager.playPlayerSound(Sound::Damaged);
    manager.stopPlayerSound(Sound::Damaged);
    EXPECT_THAT(heard(), IsEmpty());
}

// A rider on foot beside a horse it can mount at once.
class AnimalSoundManagerRiderTest : public AnimalSoundManagerTest {
protected:
    // The base fixture's world already exists when this body runs. Horse and rider get their first
    // frame here, so a test can pass rider to makeManager and mount straight after.
    AnimalSoundManagerRiderTest() {
        world.beginBuild();
        GameObject& horseObject = world.createObject("Horse");
        horseObject.addComponent<AnimalController>();
        horse = &horseObject.addComponent<Mountable>();
        rider = &world.createObject("Player").addComponent<Rider>();
        world.endBuild();
        world.frame(kFrame);
    }

    Mountable* horse = nullptr;
    Rider* rider = nullptr;
};

// Riding is looked at when a sound is requested: the same Damaged request is silent while mounted
// and heard after dismount, with no frame between. Death is silenced as well as the hit.
TEST_F(AnimalSoundManagerRiderTest, ARiddenPlayerMakesNoHitSoundUntilItDismounts) {
    AnimalSoundManager& manager = makeManager(playerClips(), rider);
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    manager.playPlayerSound(Sound::Damaged);
    manager.playPlayerSound(Sound::Death);
    EXPECT_THAT(heard(), IsEmpty());

    rider->dismount();
    manager.playPlayerSound(Sound::Damaged);
    EXPECT_THAT(heard(), ElementsAre("playerHit"));
}

// The riding check applies to playing and not to stopping. Otherwise a sound begun on foot could
// not be stopped once the player has mounted.
TEST_F(AnimalSoundManagerRiderTest, StoppingAPlayerSoundWorksWhileMounted) {
    AnimalSoundManager& manager = makeManager(playerClips(), rider);
    manager.playPlayerSound(Sound::Death);
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    manager.stopPlayerSound(Sound::Death);
    EXPECT_THAT(heard(), IsEmpty());
}

// The rider is mounted when it is destroyed, so a manager going by its last state would stay
// silent. The frame after destroy lets the removal take effect before the sound is requested.
TEST_F(AnimalSoundManagerRiderTest, AGoneRiderCountsAsOnFoot) {
    AnimalSoundManager& manager = makeManager(playerClips(), rider);
    ASSERT_TRUE(rider->mountAtOnce(*horse));
    world.destroy(rider->gameObject());
    world.frame(kFrame);
    manager.playPlayerSound(Sound::Damaged);
    EXPECT_THAT(heard(), ElementsAre("playerHit"));
}

} // namespace
} // namespace wr
