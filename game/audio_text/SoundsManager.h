#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"
#include "game/audio_text/SoundRecords.h"

#include <memory>

namespace wr {

class AudioClip;
class AudioSource;

// The interface sounds of a scene: the button click on a source of its own, and the event
// and unlock sounds on a second source, so an unlock heard right after a click is not cut.
// The sources are made on this object when the scene starts, with the engine's defaults.
class SoundsManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<SoundsManager> Instance;

    std::shared_ptr<const AudioClip> buttonClickSound;
    std::shared_ptr<const AudioClip> eventSound;
    // Carried by the event source: without eventSound it is never heard.
    std::shared_ptr<const AudioClip> unlockSound;

    // Stops that type's source and, when `play`, starts it from the beginning, so a second
    // click cuts the first short. Other values do nothing.
    void playSound(BasicSoundType basicSoundType, bool play);
    void playButtonSound();
    // One-shots: each overlaps whatever the event source already plays.
    void PlayEventSound();
    void UnlockAllSound();

    // The packaged clips for the three fields; for scene builders, before the scene starts.
    void loadStandardClips();

private:
    void awake() override;
    void start() override;

    Ref<AudioSource> buttonClickAudioSource;
    Ref<AudioSource> eventSoundAudioSource;
};

} // namespace wr
