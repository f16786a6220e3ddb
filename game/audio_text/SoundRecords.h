#pragma once

#include "engine/core/Object.h"
#include "kit/animal/AnimalKinds.h"

#include <cassert>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace wr {

class AudioClip;
class AudioSource;

// Passed by numeric value from buttons and scripts; values outside these name no sound.
enum class BasicSoundType : int { ButtonSound = 0, EventSound = 1 };
enum class ANIMAL_SOUND_TYPE : int { Attack = 0, Damaged = 1, Death = 2 };

// The sounds of one animal kind. The clips are authored; the manager creates the sources
// at scene start, one per clip that is set, and every animal of the kind shares them.
struct AnimalSoundClips {
    AnimalName animalType = AnimalName::Horse1;
    std::shared_ptr<const AudioClip> hitSound;    // Damaged
    std::shared_ptr<const AudioClip> attackSound; // Attack
    std::shared_ptr<const AudioClip> deathSound;  // Death
    Ref<AudioSource> hitSoundAudioSource;
    Ref<AudioSource> attackSoundAudioSource;
    Ref<AudioSource> deathSoundAudioSource;
};

// The player character's sounds; it has no attack sound.
struct PlayerSoundClips {
    std::shared_ptr<const AudioClip> hitSound;
    std::shared_ptr<const AudioClip> deathSound;
    Ref<AudioSource> hitSoundAudioSource;
    Ref<AudioSource> deathSoundAudioSource;
};

// The packaged clips, by resource name (content/sounds/<name>.wav); tools/make_sounds.py
// writes them under the same names.
struct SoundClipNames {
    SoundClipNames() = delete;

    static constexpr std::string_view kButtonClick = "sounds/button_click";
    static constexpr std::string_view kEvent = "sounds/event";
    static constexpr std::string_view kUnlock = "sounds/unlock";
    // Short enough to loop under a counting coin total.
    static constexpr std::string_view kCoinTick = "sounds/coin_tick";
    static constexpr std::string_view kLevelUp = "sounds/level_up";
    static constexpr std::string_view kWave = "sounds/wave";
    static constexpr std::string_view kCallAnimal = "sounds/call_animal";
    // Ends where it begins, so it may loop.
    static constexpr std::string_view kEndMusic = "sounds/end_music";
    static constexpr std::string_view kPlayerHit = "sounds/player_hit";
    static constexpr std::string_view kPlayerDeath = "sounds/player_death";

    // Kinds of a similar body share one voice: its clips are "sounds/<voice>_attack",
    // "_hit" and "_death".
    static constexpr std::string_view animalVoice(AnimalName kind) {
        switch (kind) {
        case AnimalName::Horse1:
        case AnimalName::Horse2:
        case AnimalName::Horse3:
        case AnimalName::Horse4:
        case AnimalName::Horse5:
        case AnimalName::SingleHorseCart:
            return "horse";
        case AnimalName::Cougar:
        case AnimalName::Leopard:
        case AnimalName::Tiger:
        case AnimalName::Lion:
        case AnimalName::Lioness:
            return "bigcat";
        case AnimalName::Gazelle:
        case AnimalName::Giraffe:
        case AnimalName::Zebra:
            return "grazer";
        case AnimalName::Buffalo:
        case AnimalName::Rhino:
            return "heavy";
        case AnimalName::Elephant:
            return "elephant";
        case AnimalName::Gorilla:
            return "gorilla";
        case AnimalName::Hyena:
            return "hyena";
        case AnimalName::Crocodile:
            return "crocodile";
        case AnimalName::Spider:
            return "spider";
        }
        return {};
    }
    static std::string animalClip(AnimalName kind, ANIMAL_SOUND_TYPE type) {
        constexpr std::string_view kSuffixes[] = {"_attack", "_hit", "_death"};
        assert(static_cast<unsigned>(type) < std::size(kSuffixes));
        std::string name = "sounds/";
        name += animalVoice(kind);
        name += kSuffixes[static_cast<int>(type)];
        return name;
    }
};

} // namespace wr
