#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/audio_text/SoundRecords.h"

namespace wr {

class Animator;

// On a state of an animal's or the player character's animator: asks the scene's
// AnimalSoundManager for its sound when the state is entered and stops it when the state
// is left, so a sound lasts at most as long as its animation. An animal's kind is the
// animal name of the AnimalController on the animated object or above it; an animator
// without one makes no sound.
class AnimalSoundPlayer final : public StateMachineBehaviour {
public:
    bool isPlayerAnimator = false;
    ANIMAL_SOUND_TYPE animalSoundType = ANIMAL_SOUND_TYPE::Attack;

    AnimalSoundPlayer() = default;
    AnimalSoundPlayer(bool isPlayerAnimator, ANIMAL_SOUND_TYPE animalSoundType)
        : isPlayerAnimator(isPlayerAnimator), animalSoundType(animalSoundType) {}

    // The kit's animal animator states "Attack", "Damaged" and "Death" each get the player
    // of their sound; for an animal made from the kit's templates, once, when it is made.
    static void addToAnimalStates(Animator& animator);

    void onStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void onStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

} // namespace wr
