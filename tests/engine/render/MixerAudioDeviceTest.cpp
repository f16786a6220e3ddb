#include "engine/render/MixerAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace wr {
namespace {

// SDL's disk driver: the mix goes to a file instead of a sound card, quickly.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    test::TempFolder folder{"mix"};
    const std::filesystem::path file = folder / "mix.raw";

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    std::vector<std::int16_t> written() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
};

// The device's thread mixes when it is scheduled; the bound only ends a run whose mixer
// never plays at all.
bool waitUntilEnded(const MixerAudioDevice& device, VoiceId voice) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device.isPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !device.isPlaying(voice);
}

TEST_F(MixerAudioDeviceTest, TheMixReachesTheDeviceAtTheListenersVolume) {
    std::string problem;
    auto device = MixerAudioDevice::open(problem);
    ASSERT_NE(device, nullptr) << problem;
    EXPECT_EQ(device->driver(), "disk");
    device->setMasterVolume(0.5f);
    auto clip = std::make_shared<AudioClip>("tone", 44100, 1, std::vector<std::int16_t>(2205, 1000)); // 50 ms
    device->play(1, clip, {1, 1, false});
    ASSERT_TRUE(waitUntilEnded(*device, 1));
    device->update();
    device.reset();

    const auto samples = written();
    const auto loud = std::count(samples.begin(), samples.end(), std::int16_t{500});
    EXPECT_GE(loud, 2 * 2205 - 4) << "both sides of every frame, halved";
    EXPECT_EQ(std::count(samples.begin(), samples.end(), std::int16_t{1000}), 0);
}

TEST_F(MixerAudioDeviceTest, ALoopingVoicePlaysUntilStopped) {
    std::string problem;
    auto device = MixerAudioDevice::open(problem);
    ASSERT_NE(device, nullptr) << problem;
    auto clip = std::make_shared<AudioClip>("hum", 44100, 1, std::vector<std::int16_t>(441, 300));
    device->play(1, clip, {1, 1, true});
    // The same clip once, started after the loop: once it has ended, the loop has been mixed
    // past its end too, however the device's thread was scheduled.
    device->play(2, clip, {1, 1, false});
    ASSERT_TRUE(waitUntilEnded(*device, 2)) << "the mixer never played";
    EXPECT_TRUE(device->isPlaying(1)) << "past the end of the 10 ms clip";
    EXPECT_LT(device->position(1), 0.0101);
    device->stop(1);
    EXPECT_FALSE(device->isPlaying(1));
}

} // namespace
} // namespace wr

namespace wr {
namespace {

// Where a machine has neither a card nor a sound server, SDL is not asked at all, so ALSA's
// library never prints its own errors; a driver the player names is always tried.
TEST(MixerAudioDeviceProbe, AChosenDriverOrASoundServerIsAlwaysTried) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    const test::TempFolder dir("probe-runtime");
    std::filesystem::create_directories(dir / "pulse");
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("PULSE_SERVER");
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    if (!std::filesystem::exists("/dev/snd") && !std::filesystem::exists("/proc/asound/cards")) {
        EXPECT_EQ(MixerAudioDevice::missingOutput(), "no sound card and no sound server") << "no server socket yet";
    }
    { std::ofstream(dir / "pulse" / "native") << ""; }
    EXPECT_EQ(MixerAudioDevice::missingOutput(), "") << "a PulseAudio socket is worth trying";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(MixerAudioDevice::missingOutput(), "");
    ::unsetenv("SDL_AUDIODRIVER");
    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace wr
