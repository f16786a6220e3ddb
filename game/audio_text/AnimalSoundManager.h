#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "game/audio_text/SoundRecords.h"
#include "kit/animal/AnimalKinds.h"

#include <optional>
#include <vector>

namespace wr {

class Rider;

// The animals' and the player character's sounds in a gameplay scene. Gameplay code does
// not call it: AnimalSoundPlayer behaviours on animator states start a sound when their
// state is entered and stop it when it is left. All sources sit on this object, so a sound
// is not placed at the animal that makes it, and all animals of a kind share one source
// per sound: a second attack restarts the first.
class AnimalSoundManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<AnimalSoundManager> Instance;

    std::vector<AnimalSoundClips> animalSoundClipsArray; // the first record of a kind counts
    std::optional<PlayerSoundClips> playerSoundClips;
    Ref<Rider> player; // while it rides, the player character makes no sound of its own

    // Start (or restart) or stop the kind's source for that sound; nothing for a kind
    // without a record or a clip that was not set.
    void playSound(AnimalName animalType, ANIMAL_SOUND_TYPE animalSoundType);
    void stopSound(AnimalName animalType, ANIMAL_SOUND_TYPE animalSoundType);
    // A copy of the kind's first record; an empty one, all clips and sources absent, when
    // there is none.
    AnimalSoundClips getParticularAnimalSounds(AnimalName animalType) const;
    // Damaged and Death only. Stopping has no mounted test, so a sound started on foot
    // still ends with its state after mounting.
    void playPlayerSound(ANIMAL_SOUND_TYPE animalSoundType);
    void stopPlayerSound(ANIMAL_SOUND_TYPE animalSoundType);

    // One record per animal kind from the packaged voices, and the player's record; for
    // scene builders, before the scene starts.
    void loadStandardClips();

private:
    void awake() override;
    void start() override;
};

} // namespace wr
