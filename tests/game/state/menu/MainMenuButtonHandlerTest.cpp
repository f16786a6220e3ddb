/*
 * Loads the main menu scene in a test world, presses its controls by object path and checks the
 * outcome in the saved preferences, the labels, the active scene and the recorded addresses. The
 * fixture gives each test its own world with the menu scenes registered, and open() loads the menu
 * and runs one frame. A second open() within a test keeps the preferences, so it acts as a later
 * launch. A button that leads to another scene takes effect on the next frame, so those tests
 * check the menu first, run a frame and then check where they arrived.
 */
#include "game/state/menu/MainMenuButtonHandler.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/services/AdmobManager.h"
#include "game/state/CoinAddedEvent.h"
#include "game/state/PrefsConstants.h"
#include "game/state/menu/MenuScenes.h"
#include "game/state/menu/WelcomeBonus.h"
#include "kit/ads/StandInAdNetwork.h"
#include "tests/game/state/menu/MenuTestSupport.h"
#include "tests/support/Frames.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;

class MainMenu : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override { registerMenuScenes(m.world); }
    // A failed ASSERT returns from open() but not from the test that called it, which then goes on
    // without a freshly loaded menu.
    void open() {
        ASSERT_TRUE(m.world.loadSceneNow(P::MAIN_MENU_SCENE_NAME));
        m.world.frame(kFrame);
    }
    // Looked up on every call because open() loads the scene anew; a reference kept from before
    // would belong to the previous menu.
    MainMenuButtonHandler& handler() { return *m.world.findObjectOfType<MainMenuButtonHandler>(); }
    std::vector<bool> marks() {
        std::vector<bool> shown;
        // The result follows the order of languageButtons in the first group, so the position of
        // the true value is the index of the marked language. Child 1 of each button carries its
        // mark.
        for (auto& button : handler().multipleButtons.at(0).languageButtons)
            shown.push_back(button->child(1)->activeSelf());
        return shown;
    }
};

TEST_F(MainMenu, FirstLaunchOffersTheSettingsThenTheBonusThenNeverAgain) {
    open();
    ASSERT_TRUE(m.active("Canvas/SettingsDialog"));
    EXPECT_FALSE(m.active("Canvas/ClaimDialog"));
    // Closing the settings is what brings up the claim dialog, as long as the bonus has not been
    // claimed. The same press further down, after the claim, must open nothing.
    m.click("Canvas/SettingsDialog/Box/CloseButton");
    EXPECT_FALSE(m.active("Canvas/SettingsDialog"));
    ASSERT_TRUE(m.active("Canvas/ClaimDialog"));
    m.click("Canvas/ClaimDialog/Box/ClaimButton");
    EXPECT_FALSE(m.active("Canvas/ClaimDialog"));
    EXPECT_TRUE(m.active("Canvas/CoinsAnimText/Text"));
    EXPECT_EQ(m.world.prefs().getInt(P::FIRST_TIME_BONUS_CLAIM, 0), 1);
    EXPECT_EQ(m.world.prefs().getInt(P::TOTAL_COINS, 0), WelcomeBonus::kCoins);
    EXPECT_EQ(m.at("Canvas/Coins/Text").getComponent<Text>()->text, std::to_string(WelcomeBonus::kCoins));

    open();
    EXPECT_FALSE(m.active("Canvas/SettingsDialog")) << "claimed: the menu opens straight";
    m.click("Canvas/SettingsButton");
    ASSERT_TRUE(m.active("Canvas/SettingsDialog"));
    m.click("Canvas/SettingsDialog/Box/CloseButton");
    EXPECT_FALSE(m.active("Canvas/ClaimDialog")) << "the bonus is offered once";
    EXPECT_EQ(m.world.prefs().getInt(P::TOTAL_COINS, 0), WelcomeBonus::kCoins);
}

TEST_F(MainMenu, TheBonusNeverWrapsTheBalance) {
    // With room for one more coin, adding the bonus directly would overflow a signed int. The
    // credit has to stop at INT_MAX and return that as the new balance.
    m.world.prefs().setInt(P::TOTAL_COINS, INT_MAX - 1);
    EXPECT_EQ(WelcomeBonus::credit(m.world.prefs()), INT_MAX);
}

// The menu's coins reach the coin-change event as the wallet's do, so every balance shown
// hears of them: the first-run bonus and a watched coin video.
TEST_F(MainMenu, TheBonusAndTheCoinVideoAnnounceTheirCoins) {
    m.world.module<StandInMediationNetwork>().fill.fillRate = 0; // the first network's video plays
    // The manager is set up in a scene of its own before the menu loads, so its ads have had time
    // to load when the free coins button is pressed.
    m.world.registerScene("Ads", [](World& w) { AdmobManager::ensureIn(w); });
    ASSERT_TRUE(m.world.loadSceneNow("Ads"));
    test::runFor(m.world, 3, kFrame);       // the ads load two seconds after start-up
    std::vector<std::pair<int, int>> heard; // change, balance saved when heard
    // The balance is read inside the callback, so a matching pair proves that the coins were saved
    // before the event was raised. A listener told too early would record the old balance, or -1
    // if none was saved.
    const Connection listening = coinChangeEvent().connect(
        [&](int change) { heard.emplace_back(change, m.world.prefs().getInt(P::TOTAL_COINS, -1)); });
    open();
    m.click("Canvas/SettingsDialog/Box/CloseButton");
    m.click("Canvas/ClaimDialog/Box/ClaimButton");
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{WelcomeBonus::kCoins, WelcomeBonus::kCoins}}));

    m.click("Canvas/FreeCoinsButton");
    ASSERT_TRUE(m.world.module<StandInAdNetwork>().finishVideo());
    // The video adds to the claimed bonus, so the second notice carries the video's coins as the
    // change and the sum of both as the balance.
    const int total = WelcomeBonus::kCoins + MainMenuButtonHandler::kVideoCoins;
    EXPECT_EQ(heard.back(), (std::pair<int, int>{MainMenuButtonHandler::kVideoCoins, total}));
    EXPECT_EQ(m.at("Canvas/Coins/Text").getComponent<Text>()->text, std::to_string(total));

    // At the limit the notice carries the change made, not the one asked for.
    m.world.prefs().setInt(P::TOTAL_COINS, INT_MAX - 1);
    WelcomeBonus::credit(m.world.prefs());
    EXPECT_EQ(heard.back(), (std::pair<int, int>{1, INT_MAX}));
}

TEST_F(MainMenu, ALanguageButtonMarksItselfShowsItsLogoLoadsItsTableAndIsSaved) {
    open();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    // French is the second button, so index 1 and the table name are both saved. The label is
    // compared with the manager's own lookup, which keeps the test independent of the wording in
    // the content.
    m.click("Canvas/SettingsDialog/Box/Language_localizedText_fr");
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(handler().logoImage->sprite->name, "logo_fr");
    EXPECT_EQ(m.world.prefs().getInt(P::LOCALIZED_FILE_INDEX, -1), 1);
    EXPECT_EQ(m.world.prefs().getString(P::LOCALIZED_FILE_NAME, ""), "localizedText_fr");
    EXPECT_EQ(m.at("Canvas/PlayButton/Label").getComponent<Text>()->text,
              LocalizationManager::Instance->GetLocalizedValue("play"));

    open();
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false})) << "the saved choice comes back";
    EXPECT_EQ(handler().logoImage->sprite->name, "logo_fr");
}

TEST_F(MainMenu, AnIndexWithoutALanguageMarksNoneAndKeepsTheLogo) {
    open();
    // There are three languages, so index 5 matches no button. Every mark goes off, while the logo
    // stays at the one shown before the call.
    handler().selectLanguage(5);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(handler().logoImage->sprite->name, "logo_en");
}

TEST_F(MainMenu, TheShowcaseForcesRoamingModeWhateverWasChosenBefore) {
    // Mode 1 is the expected result for each earlier choice, including 1 itself. Reopening the
    // menu on each pass also clears the static flag that the previous pass left set; otherwise the
    // check before the press would fail from the second pass on.
    for (int before : {0, 1, 2}) {
        m.world.prefs().setInt(P::SELECTED_MODE, before);
        open();
        // An empty scene is enough here, since the test needs to see just that the showcase
        // arrives there.
        m.world.registerScene(P::ANIMAL_SELECTION_SCENE_NAME, [](World&) {});
        EXPECT_FALSE(MainMenuButtonHandler::isAnimalShowcase);
        m.click("Canvas/AnimalShowcaseButton");
        EXPECT_TRUE(MainMenuButtonHandler::isAnimalShowcase);
        EXPECT_TRUE(m.active("Canvas/LoadingImage"));
        EXPECT_EQ(m.world.prefs().getInt(P::SELECTED_MODE, -1), 1) << before;
        m.world.frame(kFrame);
        EXPECT_EQ(m.world.activeScene(), P::ANIMAL_SELECTION_SCENE_NAME);
    }
    open();
    EXPECT_FALSE(MainMenuButtonHandler::isAnimalShowcase) << "the menu clears it when it starts";
}

TEST_F(MainMenu, PlayLeadsToModeSelection) {
    open();
    m.click("Canvas/PlayButton");
    EXPECT_TRUE(m.active("Canvas/LoadingImage"));
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::MODE_SELECTION_SCENE_NAME);
}

TEST_F(MainMenu, LinksOpenTheirSettingsAddressesThroughTheOpener) {
    open();
    // Set after open() because the handler exists once the scene is loaded. The three presses must
    // reach the opener in this order, as the recorded list is compared as a whole.
    handler().PACKAGE_NAME = "com.wildride.horseriding";
    m.click("Canvas/RateUsButton");
    m.click("Canvas/MoreAppsButton");
    m.click("Canvas/PrivacyButton");
    EXPECT_EQ(m.opened, (std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.wildride.horseriding&hl=en",
                            "https://play.google.com/store/apps/developer?id=Wildride+Games",
                            "https://wildride.example.com/privacy",
                        }));
}

TEST_F(MainMenu, AStoreIdentifierIsPercentEncodedIntoTheAddress) {
    open();
    // The space becomes %20, the ampersand %26 and the equals sign %3D. Left as it is, the
    // ampersand would end the id and start a second hl parameter.
    handler().PACKAGE_NAME = "a b&hl=de";
    handler().rateUSClicked();
    ASSERT_EQ(m.opened.size(), 1u);
    EXPECT_EQ(m.opened[0], "https://play.google.com/store/apps/details?id=a%20b%26hl%3Dde&hl=en");
}

} // namespace
} // namespace wr
