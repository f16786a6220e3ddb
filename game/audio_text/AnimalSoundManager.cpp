/*
 * Plays and stops one audio source for each clip of an animal kind, and likewise for the player
 * character. The clips must be in the records before start runs, since that is where each gets its
 * source on this object. Play and stop calls then look up the record, pick the source for the
 * sound, and do nothing if there is none.
 */
#include "game/audio_text/AnimalSoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "kit/animal/Rider.h"

namespace wr {

SceneInstance<AnimalSoundManager> AnimalSoundManager::Instance;

WR_DEFINE_COMPONENT(AnimalSoundManager)

namespace {

// Without a clip no source is made, and the empty reference is what later makes play and stop do
// nothing.
Ref<AudioSource> addSource(GameObject& object, const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return {};
    // The clip is set after the source is enabled, so its play-on-awake finds nothing to play.
    AudioSource& source = object.addComponent<AudioSource>();
    source.clip = clip;
    return &source;
}

// The pointer is to the component on the manager's object, not into the record, so it stays good
// when `clips` is a temporary copy.
AudioSource* sourceFor(const AnimalSoundClips& clips, ANIMAL_SOUND_TYPE type) {
    switch (type) {
    case ANIMAL_SOUND_TYPE::Attack:
        return clips.attackSoundAudioSource.get();
    case ANIMAL_SOUND_TYPE::Damaged:
        return clips.hitSoundAudioSource.get();
    case ANIMAL_SOUND_TYPE::Death:
        return clips.deathSoundAudioSource.get();
    }
    return nullptr;
}

AudioSource* sourceFor(const PlayerSoundClips& clips, ANIMAL_SOUND_TYPE type) {
    switch (type) {
    case ANIMAL_SOUND_TYPE::Damaged:
        return clips.hitSoundAudioSource.get();
    case ANIMAL_SOUND_TYPE::Death:
        return clips.deathSoundAudioSource.get();
    // The player's record has no attack source.
    case ANIMAL_SOUND_TYPE::Attack:
        break;
    }
    return nullptr;
}

} // namespace

// From here others can find the manager, but the sources come only in start: a sound asked for in
// between is not played.
void AnimalSoundManager::awake() { Instance.publish(this); }

void AnimalSoundManager::start() {
    // The order of creation is the authored one: records in array order, each attack,
    // death, hit; then the player's death and hit.
    GameObject& own = gameObject();
    // By reference, because the new sources are written back into the records.
    for (AnimalSoundClips& record : animalSoundClipsArray) {
        record.attackSoundAudioSource = addSource(own, record.attackSound);
        record.deathSoundAudioSource = addSource(own, record.deathSound);
        record.hitSoundAudioSource = addSource(own, record.hitSound);
    }
    if (playerSoundClips) {
        playerSoundClips->deathSoundAudioSource = addSource(own, playerSoundClips->deathSound);
        playerSoundClips->hitSoundAudioSource = addSource(own, playerSoundClips->hitSound);
    }
}

AnimalSoundClips AnimalSoundManager::getParticularAnimalSounds(AnimalName animalType) const {
    // A second record of the same kind still gets sources in start, but is never found here.
    for (const AnimalSoundClips& record : animalSoundClipsArray)
        if (record.animalType == animalType) return record;
    return AnimalSoundClips{};
}

void AnimalSoundManager::playSound(AnimalName animalType, ANIMAL_SOUND_TYPE animalSoundType) {
    if (AudioSource* source = sourceFor(getParticularAnimalSounds(animalType), animalSoundType)) source->play();
}

void AnimalSoundManager::stopSound(AnimalName animalType, ANIMAL_SOUND_TYPE animalSoundType) {
    if (AudioSource* source = sourceFor(getParticularAnimalSounds(animalType), animalSoundType)) source->stop();
}

void AnimalSoundManager::playPlayerSound(ANIMAL_SOUND_TYPE animalSoundType) {
    if (!playerSoundClips) return;
    // With no rider set the test is passed over and the sound plays.
    if (const Rider* rider = player.get(); rider && rider->isMounted()) return;
    if (AudioSource* source = sourceFor(*playerSoundClips, animalSoundType)) source->play();
}

void AnimalSoundManager::stopPlayerSound(ANIMAL_SOUND_TYPE animalSoundType) {
    if (!playerSoundClips) return;
    if (AudioSource* source = sourceFor(*playerSoundClips, animalSoundType)) source->stop();
}

// Replaces every record, along with any sources start has stored in them. Called after start, it
// would leave the manager silent, as nothing makes sources for the new records. The order of kinds
// here becomes the order in which start creates the sources.
void AnimalSoundManager::loadStandardClips() {
    Audio& audio = world().module<Audio>();
    animalSoundClipsArray.clear();
    for (AnimalName kind : allAnimalNames()) {
        AnimalSoundClips record;
        record.animalType = kind;
        record.attackSound = audio.loadClip(SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Attack));
        record.hitSound = audio.loadClip(SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Damaged));
        record.deathSound = audio.loadClip(SoundClipNames::animalClip(kind, ANIMAL_SOUND_TYPE::Death));
        animalSoundClipsArray.push_back(std::move(record));
    }
    PlayerSoundClips playerClips;
    playerClips.hitSound = audio.loadClip(SoundClipNames::kPlayerHit);
    playerClips.deathSound = audio.loadClip(SoundClipNames::kPlayerDeath);
    playerSoundClips = std::move(playerClips);
}

} // namespace wr
