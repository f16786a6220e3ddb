#include "engine/render/MixerAudioDevice.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wr {

namespace {
constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024; // about 23 ms: short enough for button sounds

// A sound server (PulseAudio, PipeWire) that SDL can play through without a local card.
bool soundServerRunning() {
    std::error_code ec;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec)) return true;
    }
    return false;
}

} // namespace

std::string MixerAudioDevice::missingOutput() {
    // A driver the player chose is tried as asked.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {};
    if (soundServerRunning()) return {};
    std::error_code ec;
    std::ifstream cards("/proc/asound/cards");
    std::stringstream listed;
    listed << cards.rdbuf();
    const bool anyCard = cards && listed.str().find("no soundcards") == std::string::npos && !listed.str().empty();
    // Without either, ALSA's library would only print its own errors before SDL gives up.
    if (!anyCard && !std::filesystem::exists("/dev/snd", ec)) return "no sound card and no sound server";
    return {};
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& problem) {
    if (problem = missingOutput(); !problem.empty()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(kRate, driver ? driver : "unknown"));
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kChunkFrames;
    wanted.callback = &MixerAudioDevice::feed;
    wanted.userdata = device.get();
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback
    // always fills 16-bit stereo at kRate.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->id_ == 0) {
        problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

MixerAudioDevice::MixerAudioDevice(int rate, std::string driver) : mixer_(rate), driver_(std::move(driver)) {}

MixerAudioDevice::~MixerAudioDevice() {
    if (id_ == 0) return; // never opened: SDL's audio was let go already
    // Closing waits for the device's thread, so it never mixes into a mixer being destroyed.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    mixer_.play(voice, std::move(clip), settings);
}

void MixerAudioDevice::feed(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    device->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

} // namespace wr
