#include "game/economy/CoinCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace wr {

WR_DEFINE_COMPONENT(CoinCounter, bindField("text", &CoinCounter::text),
                    bindField("audioSource", &CoinCounter::audioSource))

void CoinCounter::start() {
    text.reset(gameObject().getComponent<Text>());
    audioSource.reset(gameObject().getComponent<AudioSource>());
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
