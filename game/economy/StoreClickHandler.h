#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/state/CoinAddedEvent.h"

#include <vector>

namespace wr {

class AnimateText;
class GameObject;
class Text;

// Coins changing outside the selection screens: a rewarded video's coins added, bar
// upgrades' costs taken. Each change shows its size in a floating text and is announced on
// the coin-change event, which every balance text of the scene follows.
class StoreClickHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<StoreClickHandler> Instance;

    Ref<AnimateText> Coins_dnor_Text; // the size of the last change
    std::vector<Ref<Text>> coinsText; // the balance texts this handler refreshes
    // Made anew by each handler, so an earlier scene's listeners go with the old one.
    static inline CoinAddedEvent& coinsAddedEvent = coinChangeEvent();
    Ref<GameObject> notEnoughCoinsDialog;
    // The coins of a watched Cash video.
    static constexpr int kCashReward = 250;

    void addRewardedCoins(int value);
    // The caller has checked the balance; the store is saved by the caller too.
    void decreaseCoins(int value);
    void showNotEnoughCoinsDialog();
    void hideNotEnoughCoinsDialog();
    void playClickSound();
    // The event's listener: the texts show the saved balance.
    void CoinsAdded(int addedAmount);

    // "250+" for a gain, "-100" for a loss.
    static std::string changeText(int amount);

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    Routine showChange(int amount);
    void changeBalance(int by);

    Connection coinsAdded_;
    Connection coinsSpent_;
    Connection notEnoughCoins_;
    Connection adReward_;
};

} // namespace wr
