/*
 * Steps a CoinCounter frame by frame and reads its text and its ticking sound. The counter climbs
 * by two a frame from currentValue to maxValue, and a coin-change notice gives it a new maxValue
 * from the saved balance. The notice is reached through StoreClickHandler and not through a world,
 * so a destroyed counter has to take itself off the listeners, as the last test checks.
 */
#include "game/economy/CoinCounter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio_text/SoundRecords.h"
#include "game/economy/StoreClickHandler.h"
#include "game/state/PrefsConstants.h"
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

    // The text is left empty, so "" in a case means that the counter wrote nothing.
    Counter(int from, int to) {
        GameObject& o = m.world.createObject("Coins");
        text = &o.addComponent<Text>();
        tick = &o.addComponent<AudioSource>();
        // The source neither starts by itself nor, being looped, runs out, so both the start and
        // the stop of the tick come from the counter.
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
    // From 0 to 5 the third step would give 6 and is held at 5. INT_MAX - 1 plus 2 would overflow
    // an int, so the step has to be limited before it is added.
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

// The counter follows the coin-change notice, whoever raised it: it counts up from what it
// shows to a balance that rose, and shows a fall at once.
TEST(CoinCounter, FollowsTheCoinChangeNoticeToTheSavedBalance) {
    struct Case {
        int shown, saved, change;
        std::vector<std::string> frames;
    };
    for (const auto& c : {Case{1000, 1005, 5, {"1000", "1002", "1004", "1005"}}, Case{3000, 500, -2500, {"500", "500"}},
                          Case{800, 800, 0, {"800", "800"}}}) {
        Counter k(c.shown, c.shown);
        // Written by hand, because a counter that starts at its target writes no text of its own.
        k.text->text = std::to_string(c.shown);
        k.m.world.frame(kFrame); // its start, where it begins to follow
        // Saved before the notice is raised, because the counter takes the balance from the prefs
        // during the call.
        k.m.world.prefs().setInt(PrefsConstants::TOTAL_COINS, c.saved);
        StoreClickHandler::coinsAddedEvent(c.change);
        EXPECT_EQ(k.counter->maxValue, c.saved);
        // The first entry is read before any frame has run: 1000 still stands after a rise, while
        // the fall from 3000 already shows 500.
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            EXPECT_EQ(k.text->text, c.frames[frame]) << c.shown << "->" << c.saved << " frame " << frame;
            k.m.world.frame(kFrame);
        }
    }
}

TEST(CoinCounter, AGoneCounterIsNoLongerCalledByTheNotice) {
    Counter k(0, 0);
    // Listening begins with the first frame, so the count below already includes this counter.
    k.m.world.frame(kFrame);
    const std::size_t listening = StoreClickHandler::coinsAddedEvent.listenerCount();
    k.m.world.destroy(k.counter->gameObject());
    k.m.world.frame(kFrame);
    EXPECT_EQ(StoreClickHandler::coinsAddedEvent.listenerCount(), listening - 1);
    StoreClickHandler::coinsAddedEvent(5);
}

} // namespace
} // namespace wr
