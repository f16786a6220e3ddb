#include "game/economy/CoinCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/StoreClickHandler.h"
#include "game/state/PrefsConstants.h"

#include <string>

namespace wr {

WR_DEFINE_COMPONENT(CoinCounter, bindField("text", &CoinCounter::text),
                    bindField("audioSource", &CoinCounter::audioSource),
                    op("followBalance", &CoinCounter::followBalance))

void CoinCounter::start() {
    text.reset(gameObject().getComponent<Text>());
    audioSource.reset(gameObject().getComponent<AudioSource>());
    // At start, not awake: a store handler waking later in the load makes the notice anew.
    balanceChanged_ = StoreClickHandler::coinsAddedEvent.connect([owner = Ref<CoinCounter>(this)](int) {
        if (CoinCounter* counter = owner.get()) counter->followBalance();
    });
}

void CoinCounter::followBalance() {
    maxValue = prefs().getInt(PrefsConstants::TOTAL_COINS, 0);
    if (maxValue < currentValue) currentValue = maxValue;
    if (Text* t = text.get()) t->text = std::to_string(currentValue);
}

void CoinCounter::update() {
    AudioSource* tick = audioSource.get();
    if (currentValue < maxValue) {
        // Counted in 64 bits, so a target near the top of the range cannot wrap.
        const std::int64_t next = static_cast<std::int64_t>(currentValue) + kStep;
        if (next >= maxValue) {
            currentValue = maxValue;
        } else {
            currentValue = static_cast<std::int32_t>(next);
            if (tick && !tick->isPlaying()) tick->play();
        }
        if (Text* t = text.get()) t->text = std::to_string(currentValue);
    } else if (tick && tick->isPlaying()) {
        tick->stop();
    }
}

} // namespace wr
