#include "game/economy/CoinCounter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio_text/SoundRecords.h"
#include "tests/game/state/menu/MenuTestSupport.h"

#include <climits>
#include <string>
#include <vector>

namespace wr {
namespace {

using namespace menutest;

struct Counter {
    MenuWorld m;
    CoinCounter* counter = nullptr;
    AudioSource* tick = nullptr;
    Text* text = nullptr;

    Counter(int from, int to) {
        GameObject& o = m.world.createObject("Coins");
        text = &o.addComponent<Text>();
        tick = &o.addComponent<AudioSource>();
        tick->playOnAwake = false;
        tick->loop = true;
        tick->clip = m.world.module<Audio>().loadClip(SoundClipNames::kCoinTick);
        counter = &o.addComponent<CoinCounter>();
        counter->currentValue = from;
        counter->maxValue = to;
    }
};

TEST(CoinCounter, CountsUpTwoAFrameTickingUntilTheTarget) {
    struct Case {
        int from, to;
        std::vector<std::string> shown; // frame by frame
        std::vector<bool> ticking;
    };
    for (const auto& c :
         {Case{0, 5, {"2", "4", "5", "5"}, {true, true, true, false}}, Case{0, 2, {"2", "2"}, {false, false}},
          Case{7, 7, {"", ""}, {false, false}}, Case{INT_MAX - 1, INT_MAX, {std::to_string(INT_MAX)}, {false}}}) {
        Counter k(c.from, c.to);
        for (std::size_t frame = 0; frame < c.shown.size(); ++frame) {
            k.m.world.frame(kFrame);
            EXPECT_EQ(k.text->text, c.shown[frame]) << c.from << "->" << c.to << " frame " << frame;
            // The tick that starts on the last step is stopped on the frame after it.
            EXPECT_EQ(k.tick->isPlaying(), c.ticking[frame]) << c.from << "->" << c.to << " frame " << frame;
        }
    }
}

} // namespace
} // namespace wr
