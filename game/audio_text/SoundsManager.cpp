/*
 * Plays the interface sounds through two audio sources, one for button clicks and one shared by
 * the event and unlock sounds. Clips must be set before start runs, by hand or through
 * loadStandardClips, because start creates a source only for a clip that is present.
 */
#include "game/audio_text/SoundsManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wr {

SceneInstance<SoundsManager> SoundsManager::Instance;

WR_DEFINE_COMPONENT(SoundsManager, op("playButtonSound", &SoundsManager::playButtonSound),
                    op("PlayEventSound", &SoundsManager::PlayEventSound),
                    op("UnlockAllSound", &SoundsManager::UnlockAllSound))

void SoundsManager::awake() { Instance.publish(this); }

void SoundsManager::start() {
    // The clip is set after the source is enabled, so its play-on-awake finds nothing to play.
    if (buttonClickSound) {
        buttonClickAudioSource.reset(&gameObject().addComponent<AudioSource>());
        buttonClickAudioSource->clip = buttonClickSound;
    }
    if (eventSound) {
        eventSoundAudioSource.reset(&gameObject().addComponent<AudioSource>());
        eventSoundAudioSource->clip = eventSound;
    }
}

// Stops the source in either case, so play = false just silences it and play = true starts the
// clip afresh. A value outside the enum, or a sound without a source, does nothing.
void SoundsManager::playSound(BasicSoundType basicSoundType, bool play) {
    AudioSource* source = nullptr;
    switch (basicSoundType) {
    case BasicSoundType::ButtonSound:
        source = buttonClickAudioSource.get();
        break;
    case BasicSoundType::EventSound:
        source = eventSoundAudioSource.get();
        break;
    }
    if (!source) return;
    source->stop();
    if (play) source->play();
}

void SoundsManager::playButtonSound() { playSound(BasicSoundType::ButtonSound, true); }

void SoundsManager::PlayEventSound() {
    if (AudioSource* source = eventSoundAudioSource.get(); source && eventSound) source->playOneShot(eventSound);
}

// Borrows the event source, so without an event clip at start this stays silent even when
// unlockSound is set.
void SoundsManager::UnlockAllSound() {
    if (AudioSource* source = eventSoundAudioSource.get(); source && unlockSound) source->playOneShot(unlockSound);
}

// Only fills the clip fields; sources come from start.
void SoundsManager::loadStandardClips() {
    Audio& audio = world().module<Audio>();
    buttonClickSound = audio.loadClip(SoundClipNames::kButtonClick);
    eventSound = audio.loadClip(SoundClipNames::kEvent);
    unlockSound = audio.loadClip(SoundClipNames::kUnlock);
}

} // namespace wr
