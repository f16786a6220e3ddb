/*
 * Gives the control tests a shorter way to run simulated time, a sound manager with a named click
 * clip, and a check whether that click is among the playing voices.
 */
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio_text/SoundsManager.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wr::controltest {

using test::kFrame;

inline void run(World& world, double seconds) { test::runFor(world, seconds); }

// An interface-sound manager whose click the test can hear; a new click cuts the last.
inline SoundsManager& addSounds(World& world) {
    // Creates an object in the world it is given, so callers use it while they are populating a
    // scene.
    auto& sounds = world.createObject("SoundsManager").addComponent<SoundsManager>();
    sounds.buttonClickSound = std::make_shared<const AudioClip>("click", 1000, 1, std::vector<std::int16_t>(2000));
    return sounds;
}

inline bool clickHeard(World& world) {
    // The cast is unchecked: the world's audio device must be a NullAudioDevice, whose list of
    // voices stands in for hearing the sound.
    const auto voices = static_cast<NullAudioDevice&>(world.module<Audio>().device()).voices();
    return std::any_of(voices.begin(), voices.end(), [](const auto& v) { return v.clip->name() == "click"; });
}

} // namespace wr::controltest
