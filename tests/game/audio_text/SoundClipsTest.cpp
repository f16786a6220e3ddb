/*
 * Checks the packaged sound files and the code that names and loads them. The first test loads
 * clips by name through a world that reads the real content folder, and treats a log line as a
 * failure. Later ones check the naming of animal voices, then fill both sound managers with their
 * standard clips and compare these with the same naming functions. The last reads the folder
 * directly, without a world, to keep file sizes down.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "game/audio_text/AnimalSoundManager.h"
#include "game/audio_text/SoundRecords.h"
#include "game/audio_text/SoundsManager.h"
#include "tests/support/Content.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wr {
namespace {

using ::testing::IsEmpty;

using test::contentDir;

// The packaged clips, loaded from the real content folder.
class SoundClipsTest : public ::testing::Test {
protected:
    World world{test::withContent()};
    // Declared after world because it is built from it: members are constructed in this order and
    // destroyed in reverse.
    test::LogCapture logged{world};
};

TEST_F(SoundClipsTest, EveryNamedClipIsPackagedAsShortMono22kHz) {
    std::vector<std::string> names = {
        std::string(SoundClipNames::kButtonClick), std::string(SoundClipNames::kEvent),
        std::string(SoundClipNames::kUnlock),      std::string(SoundClipNames::kCoinTick),
        std::string(SoundClipNames::kLevelUp),     std::string(SoundClipNames::kWave),
        std::string(SoundClipNames::kCallAnimal),  std::string(SoundClipNames::kEndMusic),
        std::string(SoundClipNames::kPlayerHit),   std::string(SoundClipNames::kPlayerDeath),
    };
    for (AnimalName kind : allAnimalNames())
        for (ANIMAL_SOUND_TYPE type : {ANIMAL_SOUND_TYPE::Attack, ANIMAL_SOUND_TYPE::Damaged, ANIMAL_SOUND_TYPE::Death})
            names.push_back(SoundClipNames::animalClip(kind, type));

    for (const std::string& name : names) {
        auto clip = world.module<Audio>().loadClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->sampleRate(), 22050) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GT(clip->length(), 0.03) << name;
        // 16-bit mono at 22050 samples a second takes 44100 bytes a second, so 2.2 seconds come to
        // 97020 bytes, under the 102400 that the folder test allows for one file.
        EXPECT_LT(clip->length(), 2.2) << name << " keeps its file well under 100 KB";
        std::int16_t peak = 0;
        for (std::int16_t s : clip->samples())
            peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
        // A 16-bit sample reaches at most 32767, so the loudest one must pass about a quarter of
        // full scale.
        EXPECT_GT(peak, 8000) << name << " is audible";
    }
    EXPECT_THAT(logged.lines, IsEmpty());
}

TEST_F(SoundClipsTest, EveryKindHasItsOwnVoice) {
    for (AnimalName kind : allAnimalNames()) EXPECT_FALSE(SoundClipNames::animalVoice(kind).empty()) << toString(kind);
    // The count, cast to a kind, is expected to have no voice, so the lookup must answer with an
    // empty name.
    EXPECT_TRUE(SoundClipNames::animalVoice(static_cast<AnimalName>(kAnimalNameCount)).empty());
    EXPECT_EQ(SoundClipNames::animalClip(AnimalName::Lioness, ANIMAL_SOUND_TYPE::Damaged), "sounds/bigcat_hit");
}

TEST_F(SoundClipsTest, TheStandardClipsFillBothManagers) {
    world.beginBuild();
    GameObject& object = world.createObject("Sounds");
    SoundsManager& sounds = object.addComponent<SoundsManager>();
    AnimalSoundManager& animals = object.addComponent<AnimalSoundManager>();
    sounds.loadStandardClips();
    animals.loadStandardClips();
    // No frame is run after this: clips and records are checked just as loadStandardClips leaves
    // them, without waiting for sources.
    world.endBuild();

    EXPECT_TRUE(sounds.buttonClickSound && sounds.eventSound && sounds.unlockSound);
    ASSERT_EQ(animals.animalSoundClipsArray.size(), kAnimalNameCount);
    for (AnimalName kind : allAnimalNames()) {
        const AnimalSoundClips record = animals.getParticularAnimalSounds(kind);
        EXPECT_EQ(record.animalType, kind);
        ASSERT_TRUE(record.attackSound && record.hitSound && record.deathSound) << toString(kind);
        EXPECT_EQ(record.hitSound->name(), SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Damaged));
        EXPECT_EQ(record.attackSound->name(), SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Attack));
        EXPECT_EQ(record.deathSound->name(), SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Death));
    }
    ASSERT_TRUE(animals.playerSoundClips);
    EXPECT_TRUE(animals.playerSoundClips->hitSound && animals.playerSoundClips->deathSound);
    EXPECT_THAT(logged.lines, IsEmpty());
}

TEST(SoundClipFiles, ThePackagedFolderStaysSmall) {
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir() / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        total += entry.file_size();
        EXPECT_LT(entry.file_size(), 100u * 1024) << entry.path();
    }
    // Guards the size checks, which would all pass on a folder with no .wav file in it.
    EXPECT_GT(files, 0);
    EXPECT_LT(total, 2u * 1024 * 1024);
}

} // namespace
} // namespace wr
