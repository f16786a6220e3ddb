#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/SharedEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

class Image;
class Text;
struct Sprite;

// The main menu: the language choice with its marks and logos, the first-run settings
// dialog and welcome bonus, the store and privacy links, the coin video, the animal
// showcase and the way on to mode selection.
class MainMenuButtonHandler final : public Component {
public:
    WR_COMPONENT_TYPE

    // One group of language buttons, in language-index order; a button's second child is its
    // "selected" mark. Held by object, the handle that reads empty once a button is gone.
    struct LanguageButtons {
        std::vector<Ref<GameObject>> languageButtons;
    };

    Ref<GameObject> loadingImage;
    Ref<GameObject> claimDialog;
    Ref<GameObject> coinsAnimText;
    Ref<GameObject> settingsDialog;
    std::string PACKAGE_NAME;
    std::vector<LanguageButtons> multipleButtons;
    Ref<Image> logoImage;
    std::vector<std::shared_ptr<const Sprite>> logoSprites;
    // The balance on the menu, redrawn when a coin video pays.
    Ref<Text> coinsText;

    static constexpr int kVideoCoins = 250;

    // True while the player reached animal selection through the showcase; read by the garage.
    static inline bool isAnimalShowcase = false;

    void selectLanguage(int index);
    void settingsCloseButtonPressed();
    void claimBonus();
    void moreAppsClicked();
    void rateUSClicked();
    void PrivacyClicked();
    void playButtonClicked();
    void moveToAnimalSelection();
    void WatchAd();

private:
    void awake() override;
    void start() override;
    void openAddress(const std::string& address);
    void onReward(RewardType reward);

    Connection reward_;
};

} // namespace wr
