/*
 * Ties sounds to animator states: entering a state starts its sound through the scene's
 * AnimalSoundManager, and leaving it stops that sound. The manager is looked up anew each time, so
 * a scene without one is simply silent.
 */
#include "game/audio_text/AnimalSoundPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio_text/AnimalSoundManager.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"

#include <string_view>
#include <utility>

namespace wr {

namespace {

constexpr std::pair<std::string_view, ANIMAL_SOUND_TYPE> kAnimalStateSounds[] = {
    {AnimalStates::kAttack, ANIMAL_SOUND_TYPE::Attack},
    {AnimalStates::kDamaged, ANIMAL_SOUND_TYPE::Damaged},
    {AnimalStates::kDeath, ANIMAL_SOUND_TYPE::Death},
};

// The controller may sit above the animator when the animated model is a child object.
const AnimalController* animalOf(const Animator& animator) {
    return animator.gameObject().getComponentInParent<AnimalController>();
}

} // namespace

void AnimalSoundPlayer::addToAnimalStates(Animator& animator) {
    // One behaviour for each state, as each carries a single sound; `false` marks it as an
    // animal's, not the player's.
    for (const auto& [state, sound] : kAnimalStateSounds) animator.addBehaviour<AnimalSoundPlayer>(state, false, sound);
}

void AnimalSoundPlayer::onStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/) {
    AnimalSoundManager* sounds = AnimalSoundManager::Instance.get();
    if (!sounds) return;
    if (isPlayerAnimator) {
        sounds->playPlayerSound(animalSoundType);
    } else if (const AnimalController* animal = animalOf(animator)) {
        sounds->playSound(animal->animalName, animalSoundType);
    }
}

// Takes the same path as onStateEnter, so the stop reaches the source that was started. Animals of
// a kind share that source: when two are attacking, the first to leave the state ends the sound
// for both.
void AnimalSoundPlayer::onStateExit(Animator& animator, const AnimatorStateInfo& /*state*/) {
    AnimalSoundManager* sounds = AnimalSoundManager::Instance.get();
    if (!sounds) return;
    if (isPlayerAnimator) {
        sounds->stopPlayerSound(animalSoundType);
    } else if (const AnimalController* animal = animalOf(animator)) {
        sounds->stopSound(animal->animalName, animalSoundType);
    }
}

} // namespace wr
