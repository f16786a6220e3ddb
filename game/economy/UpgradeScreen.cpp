/*
 * Builds the upgrade dialog, its opener button and the not-enough-coins dialog in code, then hands
 * references to them to two handler components. Rows are built first with empty clicks and
 * returned as RowParts; buildUpgradeScreen() then stores those parts in the handler and binds the
 * real operations. Both handlers have to be created before the parts that bind to them or register
 * with them. The dialogs start hidden, while the handlers sit on objects of their own and stay
 * active.
 */
#include "game/economy/UpgradeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/economy/StoreClickHandler.h"
#include "game/services/WatchVideo.h"
#include "game/survival/SnakeUpgradationHandler.h"
#include "game/ui/GameUi.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/motion/AnimateText.h"

#include <string>

namespace wr {

namespace {

using K = LocalizationKeys;

constexpr Color kUpgradeShade{0.02f, 0.02f, 0.05f, 0.98f};
constexpr Color kRowColor{0.1f, 0.12f, 0.16f, 1};
constexpr Color kSegmentOff{0.25f, 0.25f, 0.28f, 1};
constexpr Color kSegmentOn{0.35f, 0.85f, 0.3f, 1};
constexpr Color kCoinColor{1.0f, 0.85f, 0.2f, 1};
constexpr Color kVideoColor{0.7f, 0.3f, 0.8f, 1};
constexpr int kSegments = 10;
// Segments repeat every 26 + 6 = 32 units, so ten of them sit at x = 15, 47 and so on up to 303,
// inside the 320 wide strip made by upgradeRow(). Changing the count, the width or the gap means
// changing that strip too.
constexpr Vec2 kSegmentSize{26, 30};

// The pieces of one row that the handler needs after the row is built. The pointers are only
// carried from upgradeRow() to buildUpgradeScreen(), which stores them as Refs. `video` stays null
// for a row built without a video offer.
struct RowParts {
    GameObject* offer;
    GameObject* segments;
    Button* buy;
    Text* cost;
    GameObject* video;
};

// A segment shows lit when its toggle's graphic does; segments only show, so they take no
// clicks of their own.
void segment(World& world, GameObject& parent, int index) {
    // The index counts from 0 but the names count from 1, so index 0 becomes "Segment1" and index
    // 9 "Segment10".
    GameObject& o = makePanel(world, parent, "Segment" + std::to_string(index + 1), {0, 0.5f},
                              {15 + index * (kSegmentSize.x + 6.0f), 0}, kSegmentSize, kSegmentOff);
    // Six units smaller each way, 20 by 24 inside 26 by 30, so a rim of the unlit colour still
    // frames a lit segment.
    GameObject& lit =
        makePanel(world, o, "Lit", {0.5f, 0.5f}, {0, 0}, {kSegmentSize.x - 6, kSegmentSize.y - 6}, kSegmentOn);
    lit.getComponent<Image>()->raycastTarget = false;
    auto& toggle = o.addComponent<Toggle>();
    toggle.graphic.reset(lit.getComponent<Image>());
    toggle.interactable = false;
    // Starts unlit without telling the toggle's change listeners.
    toggle.setIsOnWithoutNotify(false);
}

// Lays out one bar's row from left to right: caption, segments, then the offer panel anchored to
// the right edge. `y` is measured from the dialog's middle, `words` is the caption's text and
// `key` its localization key. The buttons do nothing until bindClick() gives them their operation.
RowParts upgradeRow(World& world, GameObject& dialog, const std::string& name, const std::string& words,
                    const std::string& key, float y, bool withVideo) {
    GameObject& row = makePanel(world, dialog, name, {0.5f, 0.5f}, {0, y}, {1040, 90}, kRowColor);
    GameObject& caption = makePanel(world, row, "Caption", {0, 0.5f}, {80, 0}, {140, 40}, Color::clear());
    makeLabel(world, caption, "Text", words, 26, key).alignment = TextAnchor::MiddleLeft;
    GameObject& segments = world.createObject("Segments", &row);
    // The first 160 clears the caption; the second is half of the strip's own width of 320.
    placeRect(segments, {0, 0.5f}, {160 + 160, 0}, {320, 40});
    for (int i = 0; i < kSegments; ++i) segment(world, segments, i);

    // What an upgrade costs and the ways to buy it; hidden once the bar is full.
    GameObject& offer = makePanel(world, row, "Offer", {1, 0.5f}, {-290, 0}, {560, 80}, Color::clear());
    GameObject& costBox = makePanel(world, offer, "Cost", {0.5f, 0.5f}, {-225, 0}, {90, 40}, Color::clear());
    // Empty for now: the price is not known here, and the handler receives this text to fill in.
    Text& cost = addLabel(world, costBox, "Text", "", 26);
    cost.color = kCoinColor;
    RowParts parts{&offer, &segments, nullptr, &cost, nullptr};
    // The empty click is a placeholder that bindClick() replaces, which keeps this function free
    // of the handler.
    Button& buy = makeButton(
        world, offer, "UpgradeButton", "Upgrade", {-70, 0}, [] {}, K::UPGRADE);
    buy.gameObject().getComponent<RectTransform>()->sizeDelta = {180, 60};
    parts.buy = &buy;
    if (withVideo) {
        Button& video = makeButton(
            world, offer, "WatchVideoButton", "Watch video", {150, 0}, [] {}, K::WATCH_VIDEO);
        video.gameObject().getComponent<RectTransform>()->sizeDelta = {220, 60};
        video.gameObject().getComponent<Image>()->color = kVideoColor;
        parts.video = &video.gameObject();
    }
    return parts;
}

// The button's click reaches the handler only while it lives.
void bindClick(Button& button, SnakeUpgradationHandler& handler, void (SnakeUpgradationHandler::*operation)()) {
    // Removes the placeholder given when the button was made, so the handler's operation is the
    // one listener left.
    button.onClick.removeAll();
    button.onClick.add(bindTo(handler, operation));
}

// Builds the balance at the top right, the floating change just below it and the free-coins button
// at the top left. The balance and floating texts are registered with the store handler, which
// writes to them from then on, so nothing here reads the balance.
void buildCoins(World& world, GameObject& dialog, StoreClickHandler& store) {
    GameObject& balance = makePanel(world, dialog, "Coins", {1, 1}, {-150, -50}, {240, 56}, kRowColor);
    GameObject& caption = makePanel(world, balance, "Caption", {0, 0.5f}, {60, 0}, {110, 40}, Color::clear());
    makeLabel(world, caption, "Text", "Coins", 22, K::COINS).alignment = TextAnchor::MiddleLeft;
    GameObject& amount = makePanel(world, balance, "Amount", {1, 0.5f}, {-60, 0}, {110, 40}, Color::clear());
    // The "0" stands until the store handler writes the saved balance.
    Text& coins = addLabel(world, amount, "Text", "0", 26);
    coins.color = kCoinColor;
    coins.alignment = TextAnchor::MiddleRight;
    // Appended rather than assigned, because the handler refreshes a whole list of balance texts.
    store.coinsText.emplace_back(&coins);

    GameObject& change = makePanel(world, dialog, "CoinChange", {1, 1}, {-150, -110}, {200, 40}, Color::clear());
    Text& changeText = addLabel(world, change, "Text", "", 28);
    changeText.color = kCoinColor;
    // On the text itself, which it takes as its own when it starts, and fades.
    auto& floating = changeText.gameObject().addComponent<AnimateText>();
    floating.txt.reset(&changeText);
    floating.moveSpeed = 60;
    // Hidden until there is a change to show; its object is what has to be activated for the text
    // to appear.
    changeText.gameObject().setActive(false);
    store.Coins_dnor_Text.reset(&floating);

    // Coins for a watched video, for the player a little short of an upgrade; the store
    // handler adds them and every balance text follows.
    Button& video = makeButton(
        world, dialog, "FreeCoinsButton", "Free coins", {0, 0}, [] {}, K::FREE_COINS);
    // The button is made at {0, 0} and then anchored to the top left corner, mirroring the balance
    // panel's offset and size on the right.
    resizeControl(video.gameObject(), {0, 1}, {150, -50}, {240, 56});
    video.gameObject().getComponent<Image>()->color = kVideoColor;
    // The WatchVideo component sits on the button's own object, so it shares the button's lifetime
    // and needs no separate owner.
    video.onClick.add(bindTo(video.gameObject().addComponent<WatchVideo>(), &WatchVideo::PlayWatchVideo));
}

// Builds the shade, the message and two buttons side by side, 140 units left and right of the
// middle. Both buttons close the dialog, and the left one also asks for a video.
void buildNotEnoughCoins(World& world, GameObject& canvas, StoreClickHandler& store) {
    GameObject& dialog = makeCover(world, canvas, "NotEnoughCoinsDialog", Color{0, 0, 0, 0.6f});
    GameObject& box = makePanel(world, dialog, "Box", {0.5f, 0.5f}, {0, 0}, {600, 320}, kRowColor);
    GameObject& title = makePanel(world, box, "Title", {0.5f, 0.5f}, {0, 60}, {560, 150}, Color::clear());
    makeLabel(world, title, "Text", "Not enough coins", 32, K::NOT_ENOUGH_COINS);
    // The dialog offers a video for more coins, so it carries the button for one.
    Button& video = makeButton(world, box, "WatchVideoButton", "Watch video", {-140, -90},
                               bindTo(store, &StoreClickHandler::hideNotEnoughCoinsDialog), K::WATCH_VIDEO);
    resizeControl(video.gameObject(), {0.5f, 0.5f}, {-140, -90}, {260, 70});
    video.gameObject().getComponent<Image>()->color = kVideoColor;
    // A second listener on the same button: the one passed to makeButton() hides the dialog, this
    // one starts the video. Using removeAll() here, as bindClick() does, would leave the dialog
    // open behind the video.
    video.onClick.add(bindTo(video.gameObject().addComponent<WatchVideo>(), &WatchVideo::PlayWatchVideo));
    Button& close = makeButton(world, box, "CloseButton", "Close", {140, -90},
                               bindTo(store, &StoreClickHandler::hideNotEnoughCoinsDialog), K::CLOSE);
    resizeControl(close.gameObject(), {0.5f, 0.5f}, {140, -90}, {260, 70});
    dialog.setActive(false);
    // The store handler shows and hides the dialog through this reference, so the dialog can start
    // inactive and still be reached.
    store.notEnoughCoinsDialog.reset(&dialog);
}

} // namespace

void buildUpgradeScreen(World& world, GameObject& canvas, GameObject& opener, Vec2 openerPosition) {
    GameObject& dialog = makeCover(world, canvas, "UpgradeDialog", kUpgradeShade);
    // On an object of its own that is always active, so it is the scene's handler from the
    // start, for the rewarded videos too, and not only once the screen has been opened.
    auto& handler = world.createObject("SnakeUpgradationHandler").addComponent<SnakeUpgradationHandler>();
    // Created before buildCoins() and buildNotEnoughCoins(), which both fill in its fields and
    // bind clicks to it.
    auto& store = world.createObject("StoreClickHandler").addComponent<StoreClickHandler>();

    GameObject& title = makePanel(world, dialog, "Title", {0.5f, 1}, {0, -50}, {700, 70}, Color::clear());
    makeLabel(world, title, "Text", "Upgrades", 44, K::UPGRADES);
    // Rows are 90 high and 110 apart (130, 20, -90), which leaves gaps of 20. The last argument
    // decides whether the row gets a video button.
    const RowParts stamina = upgradeRow(world, dialog, "StaminaRow", "Stamina", K::STAMINA, 130, true);
    const RowParts hunger = upgradeRow(world, dialog, "HungerRow", "Hunger", K::HUNGER, 20, true);
    const RowParts thirst = upgradeRow(world, dialog, "ThirstRow", "Thirst", K::THIRST, -90, false);
    makeButton(world, dialog, "CloseButton", "Close", {0, -250},
               bindTo(handler, &SnakeUpgradationHandler::hideUpgradeDialog), K::CLOSE);
    buildCoins(world, dialog, store);
    // Hiding the dialog hides the rows and the balance with it; the two handlers are not its
    // children and keep running.
    dialog.setActive(false);

    handler.upgradeDialog.reset(&dialog);
    // Thirst has no offer panel of its own: only its button and cost hide.
    handler.staminaDialog.reset(stamina.offer);
    handler.staminaUpgradeButton.reset(stamina.buy);
    handler.staminaBarsParent.reset(stamina.segments);
    handler.staminaUpgradeCostText.reset(stamina.cost);
    handler.watchVideoStamina.reset(stamina.video);
    handler.hungerDialog.reset(hunger.offer);
    handler.hungerUpgradeButton.reset(hunger.buy);
    handler.hungerBarsParent.reset(hunger.segments);
    handler.hungerUpgradeCostText.reset(hunger.cost);
    handler.watchVideoHunger.reset(hunger.video);
    handler.thirstUpgradeButton.reset(thirst.buy);
    handler.thirstBarsParent.reset(thirst.segments);
    handler.thirstUpgradeCostText.reset(thirst.cost);
    bindClick(*stamina.buy, handler, &SnakeUpgradationHandler::upgradeStamina);
    bindClick(*hunger.buy, handler, &SnakeUpgradationHandler::upgradeHunger);
    bindClick(*thirst.buy, handler, &SnakeUpgradationHandler::upgradeThirst);
    // These dereferences rely on the stamina and hunger rows having been built with a video
    // button. The thirst row was not, so thirst.video is null and must not be bound in the same
    // way.
    bindClick(*stamina.video->getComponent<Button>(), handler, &SnakeUpgradationHandler::UpgradeStaminaWatchVideo);
    bindClick(*hunger.video->getComponent<Button>(), handler, &SnakeUpgradationHandler::UpgradeHungerWatchVideo);

    // Placed on the opener and not in the dialog, since the dialog is inactive until this button
    // is clicked.
    Button& open = makeButton(world, opener, "UpgradeButton", "Upgrades", openerPosition,
                              bindTo(handler, &SnakeUpgradationHandler::showUpgradeDialog), K::UPGRADES);
    handler.upgradeDialogButton.reset(&open.gameObject());
    // Parented to the canvas and not to the upgrade dialog, so it can be shown while that dialog
    // is closed.
    buildNotEnoughCoins(world, canvas, store);
}

} // namespace wr
