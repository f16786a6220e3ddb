/*
 * Loads and caches clips, numbers voices and forwards playback to the current device. Volume and
 * pause are kept here as well as on the device, so they survive a change of device. Sources that
 * start a voice enter a list that lateUpdate() walks, syncing each one and dropping those with
 * nothing left to play. Listeners are kept in the order they were enabled.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace wr {

namespace {

// Comparisons with NaN are false, so testing for >= 0 first sends it to the 0 branch.
float unitRange(float value) { return value >= 0 ? std::min(value, 1.0f) : 0.0f; } // NaN reads as 0

std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path) {
    // In one read of the file's size: a byte at a time through the stream's iterator took
    // longer than decoding every clip of the game.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read, which counts as a failure
    // rather than leaving zeros at the end.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

} // namespace

Audio::Audio(World& world) : world_(world), device_(std::make_unique<NullAudioDevice>(world.time())) {}

Audio::~Audio() = default;

void Audio::setVolume(float volume) {
    volume_ = unitRange(volume);
    device_->setMasterVolume(volume_);
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    device_->setPaused(paused);
}

std::shared_ptr<const AudioClip> Audio::loadClip(std::string_view name) {
    // A hit may be null: that name failed before and has been logged.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;

    std::shared_ptr<const AudioClip> clip;
    Resources& resources = world_.resources();
    if (auto path = resources.find(name, ".wav")) {
        // This text stands when readBytes() fails; the decoder is handed the same string for its
        // own reason.
        std::string problem = "it could not be read";
        if (auto bytes = readBytes(*path)) {
            if (auto decoded = decodeWav(std::string(name), *bytes, problem))
                clip = std::make_shared<const AudioClip>(std::move(*decoded));
        }
        if (!clip) world_.log().write(fmt::format("Audio clip {} unusable ({}): {}", name, path->string(), problem));
    } else if (resources.find(name, ".ogg")) {
        // Reached only when no .wav was found, so a name with both files uses the .wav.
        world_.log().write(fmt::format("Audio clip {} is Ogg Vorbis, which is not read; convert it to WAV", name));
    } else {
        world_.log().write(fmt::format("Audio clip not found: {} (looked for {}.wav in {})", name, name,
                                       resources.contentDir().string()));
    }
    // Failures are stored as null, which keeps them from being searched for and logged again.
    clips_.emplace(std::string(name), clip);
    return clip;
}

VoiceId Audio::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    // Counting starts at 1, which leaves 0 free to mean no voice. A null clip uses up no id.
    const VoiceId voice = nextVoice_++;
    device_->play(voice, std::move(clip), settings);
    // The id is returned even if the device declined the clip, as the null device does for an
    // empty one; isPlaying() then tells the caller.
    return voice;
}

void Audio::stop(VoiceId voice) {
    if (voice != 0) device_->stop(voice);
}

void Audio::change(VoiceId voice, const VoiceSettings& settings) {
    if (voice != 0) device_->change(voice, settings);
}

bool Audio::isPlaying(VoiceId voice) const { return voice != 0 && device_->isPlaying(voice); }

double Audio::position(VoiceId voice) const { return voice != 0 ? device_->position(voice) : 0; }

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    assert(device);
    device_ = std::move(device);
    // The replacement has not seen earlier calls to setVolume() or setPaused(), so the stored
    // values are sent before any voice reaches it.
    device_->setMasterVolume(volume_);
    device_->setPaused(paused_);
}

AudioListener* Audio::listener() const {
    // Walks from the newest back, skipping references whose listener is gone. When the newest is
    // disabled, the one enabled before it takes over.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

void Audio::update() { device_->update(); }

void Audio::addListener(AudioListener& listener) {
    // Dead references must go first: the warning below dereferences back().
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    if (!listeners_.empty())
        world_.log().write(
            fmt::format("More than one AudioListener is enabled ({} and {}); the last one enabled is used",
                        listeners_.back()->gameObject().path(), listener.gameObject().path()));
    listeners_.emplace_back(&listener);
}

void Audio::removeListener(const AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

void Audio::keepInStep(AudioSource& source) {
    // The flag keeps a source from entering the list twice when it starts several voices.
    if (source.sounding_) return;
    source.sounding_ = true;
    sounding_.emplace_back(&source);
}

void Audio::lateUpdate() {
    // By index, swapping finished ones out: a source's sync never starts another voice.
    for (std::size_t i = 0; i < sounding_.size();) {
        AudioSource* source = sounding_[i].get();
        if (source && source->syncVoices()) {
            ++i;
            continue;
        }
        // Cleared so that the next voice this source starts can put it back on the list.
        if (source) source->sounding_ = false;
        // i stays put because the moved entry has not been synced yet: if B ends in A, B, C, then
        // C lands in slot 1 and is looked at next.
        sounding_[i] = std::move(sounding_.back());
        sounding_.pop_back();
    }
}

} // namespace wr
