/*
 * Builds the three scenes that come before play and registers each under its name. The loading
 * scene picks up the saved language and names the main menu as the scene to go on to. The main
 * menu is laid out around one handler component: its object is made inactive, the buttons and
 * dialogs are created and handed to it, and it is switched on last. The mode screen ties its
 * buttons to a ModeSelection component in a similar way. Click callbacks look up the sound and
 * text managers when pressed, and skip them when there is none.
 */
#include "game/state/menu/MenuScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/services/AllAdsManager.h"
#include "game/services/Cross_Promo_Handler.h"
#include "game/services/IronManager.h"
#include "game/services/RunServices.h"
#include "game/state/GameSettings.h"
#include "game/state/PrefsConstants.h"
#include "game/state/menu/Loading.h"
#include "game/state/menu/MainMenuButtonHandler.h"
#include "game/state/menu/ModeSelection.h"
#include "game/state/menu/WelcomeBonus.h"
#include "game/ui/GameUi.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/motion/AnimateText.h"

#include <array>
#include <climits>

namespace wr {

namespace {

using K = LocalizationKeys;

constexpr Color kBackground{0.93f, 0.62f, 0.28f, 1};
constexpr Color kDialogColor{0.08f, 0.1f, 0.14f, 0.94f};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kMarkColor{0.35f, 0.85f, 0.35f, 1};
constexpr Vec2 kLogoSize{768, 192};

struct Language {
    const char* table;
    const char* caption; // each language named in itself
    const char* logo;
};
// The position in this array is the language index. The saved index picks a logo from it, and the
// handler's sprites and language buttons are added in the same order, so index 1 means French in
// all of them. Moving a row would give an already saved index another language. The range check in
// buildLoadingScene uses a literal 3, which has to follow the number of rows.
constexpr std::array<Language, 3> kLanguages{{
    {LocalizationTables::ENGLISH, "English", "logo_en"},
    {LocalizationTables::FRENCH, "Français", "logo_fr"},
    {LocalizationTables::GERMAN, "Deutsch", "logo_de"},
}};

// Every menu scene has its texts and its click sounds.
void addSceneServices(World& world) {
    ensureRunServices(world);
    addTextAndSounds(world);
}

// The file path is formed from the name, so "logo_fr" gives "textures/logo_fr.png". The 512 by 128
// texture has the same four-to-one shape as kLogoSize, 768 by 192, so the logo is enlarged one and
// a half times without being stretched. Each call makes a new texture and sprite.
std::shared_ptr<const Sprite> logoSprite(const char* name) {
    auto texture = std::make_shared<Texture>(Texture{name, std::string("textures/") + name + ".png", 512, 128});
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    return sprite;
}

// The image is returned without a sprite, for the caller to set one or pass the image on. The
// dereference relies on makePanel giving its object an Image.
Image& addLogo(World& world, GameObject& parent, Vec2 position) {
    GameObject& logo = makePanel(world, parent, "Logo", {0.5f, 1}, position, kLogoSize, Color::white());
    return *logo.getComponent<Image>();
}

// A language button whose first child is its caption and second its "selected" mark.
GameObject& languageButton(World& world, GameObject& parent, MainMenuButtonHandler& handler, int index, Vec2 position) {
    const Language& language = kLanguages[static_cast<std::size_t>(index)];
    // The callback keeps a handle and not the reference, so a press after the handler is gone
    // finds null and skips selectLanguage.
    const Ref<MainMenuButtonHandler> owner(&handler);
    const std::string table = language.table;
    Button& button = makeButton(world, parent, std::string("Language_") + language.table, language.caption, position,
                                [owner, index, table] {
                                    // The table is loaded before the texts are refreshed, since a
                                    // refresh ahead of it would still work from the old language.
                                    // The handler hears of the choice last.
                                    if (auto* localization = LocalizationManager::Instance.get()) {
                                        localization->LoadLocalizedText(table);
                                        localization->updateLocalizedTexts();
                                    }
                                    if (MainMenuButtonHandler* h = owner.get()) h->selectLanguage(index);
                                });
    // This has to come straight after makeButton, which has already added the caption: the handler
    // finds the mark as the second child, and a child added in between would take its place. It
    // starts hidden, and the handler's selection decides which one shows.
    GameObject& mark = makePanel(world, button.gameObject(), "Selected", {1, 0.5f}, {-24, 0}, {24, 24}, kMarkColor);
    mark.setActive(false);
    return button.gameObject();
}

} // namespace

// The names must be the same constants that callers pass to loadScene, as ModeSelection does with
// MAIN_MENU_SCENE_NAME when it goes back.
void registerMenuScenes(World& world) {
    world.registerScene(kLoadingSceneName, buildLoadingScene);
    world.registerScene(PrefsConstants::MAIN_MENU_SCENE_NAME, buildMainMenuScene);
    world.registerScene(PrefsConstants::MODE_SELECTION_SCENE_NAME, buildModeSelectionScene);
}

void buildLoadingScene(World& world) {
    addScreenCamera(world, kBackground);
    // The run's ad and analytics managers are made here and kept across the scenes that follow.
    ensureRunServices(world);
    // The manager is created before Instance is read, and the table is loaded before the caption
    // below is made, so the saved language is in place by then. Without a saved name the default
    // table is used.
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    if (auto* localization = LocalizationManager::Instance.get())
        localization->LoadLocalizedText(
            world.prefs().getString(PrefsConstants::LOCALIZED_FILE_NAME, LocalizationTables::DEFAULT_TABLE));

    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    const int language = world.prefs().getInt(PrefsConstants::LOCALIZED_FILE_INDEX, 0);
    Image& logo = addLogo(world, canvas, {0, -260});
    // The index has its own saved key, apart from the table name read above, and is checked before
    // use. A missing value reads as 0, and values such as -1 or 3 also fall back to row 0, so the
    // array is never read out of range.
    logo.sprite = logoSprite(kLanguages[language >= 0 && language < 3 ? static_cast<std::size_t>(language) : 0].logo);
    GameObject& caption = makePanel(world, canvas, "LoadingText", {0.5f, 0}, {0, 120}, {600, 80}, Color::clear());
    makeLabel(world, caption, "Text", "Loading...", 40, K::LOADING);

    // The scene name is assigned once addComponent has returned, so Loading can rely on it only
    // from then on.
    world.createObject("Loading").addComponent<Loading>().sceneName = PrefsConstants::MAIN_MENU_SCENE_NAME;
}

void buildMainMenuScene(World& world) {
    addScreenCamera(world, kBackground);
    addSceneServices(world);
    AllAdsManager& ads = AllAdsManager::addTo(world);
    ads.IsAdmobBanner = true;
    ads.ShowBanner = true;
    const GameSettings& settings = world.module<GameSettings>();

    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    GameObject& handlerObject = world.createObject("MainMenuButtonHandler");
    // Built inactive so that its awake, which selects the saved language, finds every field set.
    handlerObject.setActive(false);
    auto& handler = handlerObject.addComponent<MainMenuButtonHandler>();
    handler.PACKAGE_NAME = settings.packageName;
    // No sprite is set here, unlike in the loading scene. The handler gets the image and one
    // sprite for each language, in language-index order, and makes the choice itself.
    handler.logoImage.reset(&addLogo(world, canvas, {0, -130}));
    for (const Language& language : kLanguages) handler.logoSprites.push_back(logoSprite(language.logo));

    GameObject& coins = makePanel(world, canvas, "Coins", {1, 1}, {-150, -50}, {260, 64}, kShade);
    // This one label serves both the handler, for coin videos, and the claim button's callback
    // further down, so both redraw the same balance. It has no localization key because a number
    // needs no translation.
    Text& coinsText =
        makeLabel(world, coins, "Text", std::to_string(world.prefs().getInt(PrefsConstants::TOTAL_COINS, 0)), 32);
    handler.coinsText.reset(&coinsText);
    coinsText.color = Color{1, 0.85f, 0.2f, 1};

    makeButton(world, canvas, "PlayButton", "Play", {0, -40},
               bindTo(handler, &MainMenuButtonHandler::playButtonClicked), K::PLAY);
    makeButton(world, canvas, "AnimalShowcaseButton", "Animal showcase", {-420, -160},
               bindTo(handler, &MainMenuButtonHandler::moveToAnimalSelection), K::ANIMAL_SHOWCASE);
    makeButton(world, canvas, "FreeCoinsButton", "Free coins", {-420, -250},
               bindTo(handler, &MainMenuButtonHandler::WatchAd), K::FREE_COINS);
    // The mediation network's offer wall: more ways to earn coins, beside the coin video.
    makeButton(
        world, canvas, "OfferWallButton", "Offers", {-420, -70},
        [] {
            if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
            if (auto* iron = IronManager::InstanceIronManager.get()) iron->IronOfferWall();
        },
        K::OFFER_WALL);
    makeButton(world, canvas, "RateUsButton", "Rate us", {420, -70},
               bindTo(handler, &MainMenuButtonHandler::rateUSClicked), K::RATE_US);
    makeButton(world, canvas, "MoreAppsButton", "More apps", {420, -160},
               bindTo(handler, &MainMenuButtonHandler::moreAppsClicked), K::MORE_APPS);
    makeButton(world, canvas, "PrivacyButton", "Privacy", {420, -250},
               bindTo(handler, &MainMenuButtonHandler::PrivacyClicked), K::PRIVACY);

    makeButton(
        world, canvas, "SettingsButton", "Language", {420, 20},
        [owner = Ref<MainMenuButtonHandler>(&handler)] {
            // The dialog is looked up at the moment of the press, because it is created and stored
            // in the handler only after this button is made.
            if (MainMenuButtonHandler* h = owner.get(); h && h->settingsDialog) h->settingsDialog->setActive(true);
            if (auto* sounds = SoundsManager::Instance.get()) sounds->playButtonSound();
        },
        K::LANGUAGE);

    GameObject& settingsDialog = makeCover(world, canvas, "SettingsDialog", kShade);
    GameObject& settingsBox = makePanel(world, settingsDialog, "Box", {0.5f, 0.5f}, {0, 0}, {520, 500}, kDialogColor);
    GameObject& settingsTitle = makePanel(world, settingsBox, "Title", {0.5f, 1}, {0, -50}, {480, 70}, Color::clear());
    makeLabel(world, settingsTitle, "Text", "Language", 40, K::LANGUAGE);
    MainMenuButtonHandler::LanguageButtons group;
    // The rows stand 90 apart, at heights 110, 20 and -70, which keeps them above the close button
    // at -190. The loop counter is both the button's place in the group and the index sent to
    // selectLanguage, so the two must stay equal.
    for (int i = 0; i < static_cast<int>(kLanguages.size()); ++i)
        group.languageButtons.emplace_back(&languageButton(world, settingsBox, handler, i, {0, 110.0f - 90.0f * i}));
    handler.multipleButtons.push_back(std::move(group));
    makeButton(world, settingsBox, "CloseButton", "Close", {0, -190},
               bindTo(handler, &MainMenuButtonHandler::settingsCloseButtonPressed), K::CLOSE);
    settingsDialog.setActive(false);
    handler.settingsDialog.reset(&settingsDialog);

    GameObject& claimDialog = makeCover(world, canvas, "ClaimDialog", kShade);
    // Room for the greeting's three lines in every language above the amount.
    GameObject& claimBox = makePanel(world, claimDialog, "Box", {0.5f, 0.5f}, {0, 0}, {620, 420}, kDialogColor);
    GameObject& claimTitle = makePanel(world, claimBox, "Title", {0.5f, 1}, {0, -95}, {580, 150}, Color::clear());
    makeLabel(world, claimTitle, "Text", "Welcome bonus", 34, K::WELCOME_BONUS);
    GameObject& amount = makePanel(world, claimBox, "Amount", {0.5f, 0.5f}, {0, -20}, {520, 80}, Color::clear());
    // The text is made from the same constant that credit adds, so the amount shown is the amount
    // given.
    makeLabel(world, amount, "Text", "+" + std::to_string(WelcomeBonus::kCoins), 56).color = Color{1, 0.85f, 0.2f, 1};
    Button& claim = makeButton(world, claimBox, "ClaimButton", "Claim", {0, -140},
                               bindTo(handler, &MainMenuButtonHandler::claimBonus), K::CLAIM);
    // The credit is the scene's, bound beside the handler's own claim, as the handler adds none.
    claim.onClick.add([owner = Ref<Text>(&coinsText)] {
        // This runs in addition to claimBonus. With 1200 coins saved, credit returns 1700 and the
        // label shows it. The prefs are reached through the label's world, so nothing is credited
        // once the label is gone.
        if (Text* text = owner.get()) text->text = std::to_string(WelcomeBonus::credit(text->world().prefs()));
    });
    claimDialog.setActive(false);
    handler.claimDialog.reset(&claimDialog);

    // Rises from under the balance and fades: the bonus arriving.
    GameObject& coinsAnim = makePanel(world, canvas, "CoinsAnimText", {1, 1}, {-150, -120}, {260, 64}, Color::clear());
    Text& coinsAnimText = makeLabel(world, coinsAnim, "Text", "+" + std::to_string(WelcomeBonus::kCoins), 40);
    coinsAnimText.color = Color{1, 0.85f, 0.2f, 1};
    coinsAnimText.gameObject().addComponent<AnimateText>();
    coinsAnimText.gameObject().setActive(false);
    // The handler is given the label's own object and not the panel around it, since that is the
    // object carrying AnimateText and the one switched off above.
    handler.coinsAnimText.reset(&coinsAnimText.gameObject());

    Cross_Promo_Handler::addTo(world, canvas);
    handler.loadingImage.reset(&makeLoadingOverlay(world, canvas, kDialogColor));
    // Any new handler field that awake reads has to be filled above this line.
    handlerObject.setActive(true);
}

void buildModeSelectionScene(World& world) {
    addScreenCamera(world, kBackground);
    addSceneServices(world);
    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    GameObject& title = makePanel(world, canvas, "Title", {0.5f, 1}, {0, -90}, {900, 100}, Color::clear());
    makeLabel(world, title, "Text", "Select mode", 56, K::SELECT_MODE);

    // The object is active when the component is added, so the pulse routine can start while the
    // button list is still empty. Its first wait gives the loop below time to fill the list.
    auto& selection = world.createObject("ModeSelection").addComponent<ModeSelection>();
    // The row number is passed to selectMode as the GameMode value, so level must stay 0, roaming
    // 1 and free 2. The captions below follow the same order.
    const std::array<std::pair<const char*, const char*>, 3> modes{{
        {"LevelModeButton", K::LEVEL_MODE},
        {"RoamingModeButton", K::ROAMING_MODE},
        {"FreeModeButton", K::FREE_MODE},
    }};
    const std::array<const char*, 3> captions{"Level mode", "Roaming mode", "Free mode"};
    for (int i = 0; i < 3; ++i) {
        Button& button =
            makeButton(world, canvas, modes[static_cast<std::size_t>(i)].first, captions[static_cast<std::size_t>(i)],
                       {-380.0f + 380.0f * i, 0}, bindTo(selection, &ModeSelection::selectMode, i),
                       modes[static_cast<std::size_t>(i)].second);
        // The order of this list is the order in which the buttons pulse: left, middle, right, at
        // -380, 0 and 380.
        selection.buttons.emplace_back(&button.gameObject());
    }
    makeButton(world, canvas, "BackButton", "Back", {-470, -290}, bindTo(selection, &ModeSelection::backToMainMenu),
               K::BACK);
    selection.loadingImage.reset(&makeLoadingOverlay(world, canvas, kDialogColor));
}

} // namespace wr
