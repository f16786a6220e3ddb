/*
 * Enters the component in the Audio module's listener list while it is enabled and takes it out
 * when disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace wr {

WR_DEFINE_COMPONENT(AudioListener)

void AudioListener::onEnable() { world().module<Audio>().addListener(*this); }

void AudioListener::onDisable() { world().module<Audio>().removeListener(*this); }

} // namespace wr
