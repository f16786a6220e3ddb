#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace wr {

class AudioSource;
class Text;

// A coin total that counts up to its target two coins a frame, ticking while it counts. It
// follows the coin-change notice: a balance that rose is counted up to from what is shown,
// one that fell is shown at once.
class CoinCounter final : public Component {
public:
    WR_COMPONENT_TYPE

    static constexpr std::int32_t kStep = 2;

    Ref<Text> text;
    std::int32_t currentValue = 0;
    std::int32_t maxValue = 0;
    Ref<AudioSource> audioSource;

    // The saved balance becomes the target.
    void followBalance();

private:
    void start() override;
    void update() override;

    Connection balanceChanged_;
};

} // namespace wr
