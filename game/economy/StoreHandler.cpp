/*
 * Shows the saved coin balance in a list of texts, reading it from the prefs at each refresh
 * instead of keeping a copy. After start() the texts follow the coin-change event; addCoins()
 * writes the new balance first and refreshes afterwards, because coinsChanged() shows whatever is
 * stored at that moment.
 */
#include "game/economy/StoreHandler.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/StoreClickHandler.h"
#include "game/state/CoinBalance.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/motion/AnimateText.h"

#include <string>

namespace wr {

WR_DEFINE_COMPONENT(StoreHandler, op("addCoins", &StoreHandler::addCoins),
                    op("coinsChanged", &StoreHandler::coinsChanged))

SceneInstance<StoreHandler> StoreHandler::Instance;

void StoreHandler::awake() { Instance.publish(this); }

void StoreHandler::onDestroy() { Instance.withdraw(this); }

void StoreHandler::start() {
    // With no StoreClickHandler published by now nothing is subscribed, and the texts then change
    // only through direct calls to coinsChanged() or addCoins().
    if (StoreClickHandler::Instance)
        coinsChanged_ = StoreClickHandler::coinsAddedEvent.connect([owner = Ref<StoreHandler>(this)](int value) {
            if (StoreHandler* store = owner.get()) store->coinsChanged(value);
        });
    // The argument is ignored, so 0 merely draws the stored balance for the first time.
    coinsChanged(0);
}

void StoreHandler::coinsChanged(int /*value*/) {
    const std::string balance = std::to_string(prefs().getInt(PrefsConstants::TOTAL_COINS, 0));
    for (const Ref<Text>& text : coinsText)
        if (Text* t = text.get()) t->setText(balance);
}

void StoreHandler::addCoins(int numberOfCoins) {
    changeCoinBalance(prefs(), numberOfCoins);
    if (AnimateText* floating = coinsDonorText.get()) {
        if (Text* text = floating->txt.get()) text->setText("+" + std::to_string(numberOfCoins));
        floating->gameObject().setActive(true);
    }
    // Only this holder's texts: the change is not announced.
    coinsChanged(numberOfCoins);
    prefs().flush();
}

} // namespace wr
