#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"

#include <vector>

namespace wr {

class AnimateText;
class Text;

// A second holder of balance texts that follows the coin-change event, with an add-coins
// operation of its own that refreshes only its own texts.
class StoreHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<StoreHandler> Instance;

    std::vector<Ref<Text>> coinsText;
    Ref<AnimateText> coinsDonorText;

    void addCoins(int numberOfCoins);
    void coinsChanged(int value);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;

    Connection coinsChanged_;
};

} // namespace wr
