/*
 * Builds the weapon and level selection screens in code: the camera, canvas, buttons and dialogs
 * are created, then tied to the components that run them. JSON content passes through small
 * readers into component fields, and a missing file leaves the defaults standing. On the weapon
 * screen the wallet, the carousel, the weapon items and the video panel hold references to one
 * another's objects, so an object has to exist before it is wired. Later canvas children cover
 * earlier ones, hence dialogs follow the page and the loading overlay comes last.
 */
#include "game/economy/EconomyScenes.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundRecords.h"
#include "game/audio_text/SoundsManager.h"
#include "game/economy/CoinCounter.h"
#include "game/economy/CurrentCash.h"
#include "game/economy/LevelSelectionManager.h"
#include "game/economy/VideoUnlockPanel.h"
#include "game/economy/WeaponSelectionScript.h"
#include "game/services/AdmobManager.h"
#include "game/state/LevelAnimal.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/motion/AnimateText.h"

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace wr {

namespace {

using K = LocalizationKeys;
using P = PrefsConstants;

constexpr Color kBackground{0.2f, 0.35f, 0.25f, 1};
constexpr Color kDialogColor{0.08f, 0.1f, 0.14f, 0.94f};
constexpr Color kLockShade{0.05f, 0.05f, 0.08f, 0.6f};
constexpr Color kLockBadge{0.55f, 0.12f, 0.1f, 1};
// Ten entries in five columns make two rows, which is what the 380-unit high panel has room for.
// An eleventh entry would land at y = 95 - 380 = -285, below the panel's lower edge at -190.
constexpr int kLevelEntries = 10;
constexpr int kColumns = 5;
constexpr const char* kLevelsFile = "levels/levels";
constexpr const char* kEconomyFile = "economy/economy";
constexpr Color kCardColor{0.15f, 0.22f, 0.3f, 1};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kPriceColor{1, 0.85f, 0.2f, 1};

// The weapons in carousel order, which is the order the game's weapon manager reads the
// chosen index in (0 gun, 1 sniper, 2 bow, 3 sword). Each item object is named by the digit
// of its ownership key, so a coin unlock writes that key.
struct WeaponCard {
    const char* panel;
    // Used twice: as the name of the card's button object and as the lookup key into
    // EconomyContent::weaponPrices, so it has to match the digit written in the economy file.
    const char* item;
    const char* caption;
    const char* key;
    int videoItem; // its number on the video unlock panel; 0: none
};
// Carousel index and item digit differ: the gun is index 0 but item "2", the sword index 3 but
// item "1". Prices go by digit, while the lists filled in buildWeaponSelectionScene go by index.
constexpr std::array<WeaponCard, 4> kWeaponCards{{
    {"Gun", "2", "Gun", LocalizationKeys::WEAPON_GUN, 0},
    {"Sniper", "3", "Sniper", LocalizationKeys::WEAPON_SNIPER, 1},
    {"Bow", "4", "Bow and arrow", LocalizationKeys::WEAPON_BOW, 2},
    {"Sword", "1", "Sword", LocalizationKeys::WEAPON_SWORD, 0},
}};

void addCameraAndServices(World& world) {
    addScreenCamera(world, kBackground);
    addTextAndSounds(world);
}

// Returns the panel that holds the heading, not the label inside it.
GameObject& addTitle(World& world, GameObject& canvas, const char* words, const char* key) {
    GameObject& title = makePanel(world, canvas, "Title", {0.5f, 1}, {0, -90}, {900, 100}, Color::clear());
    makeLabel(world, title, "Text", words, 56, key);
    return title;
}

// Which levels are ridden on a horse, in level order, from the levels file; a level the
// file leaves out (or a file that cannot be read) plays its own animal.
std::vector<LevelAnimal::AnimalInCurrentLevel> levelAnimals(World& world) {
    std::vector<LevelAnimal::AnimalInCurrentLevel> animals;
    const auto document = world.resources().loadJson(kLevelsFile);
    if (!document) return animals;
    JsonReader reader(world.log(), kLevelsFile);
    const auto levels = reader.array(*document, "", "levels", true);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto animal = reader.string(levels[i], JsonReader::at("levels", i), "levelAnimal", "Other_Animal");
        // Pushes one value per entry, even when the animal is missing or unknown, so that index i
        // keeps standing for level i + 1. Skipping an entry would shift the levels after it.
        animals.push_back(animal && *animal == "Horse" ? LevelAnimal::AnimalInCurrentLevel::Horse
                                                       : LevelAnimal::AnimalInCurrentLevel::Other_Animal);
    }
    return animals;
}

} // namespace

// Starts from the struct's defaults and overwrites a field only when the reader yields a value.
// Without the file the result is zero coins, no video offer and an empty price list, so no weapon
// gets a coin price.
EconomyContent readEconomyContent(World& world) {
    EconomyContent content;
    const auto document = world.resources().loadJson(kEconomyFile);
    if (!document) return content;
    JsonReader reader(world.log(), kEconomyFile);
    if (auto coins = reader.integer(*document, "", "startingCoins", 0, 0, INT_MAX)) content.startingCoins = *coins;
    if (auto coins = reader.integer(*document, "", "freeCoinsByVideo", 0, 0, INT_MAX))
        content.freeCoinsByVideo = *coins;
    // The member may be absent or of another type, so both are checked before its items are
    // walked. A price that cannot be read is left out of the map, which the weapon screen treats
    // the same as no price.
    if (const auto* prices = reader.member(*document, "", "weaponPrices", false); prices && prices->is_object())
        for (const auto& [item, price] : prices->items())
            if (auto value = reader.integerValue(price, JsonReader::at("weaponPrices", item), 0, INT_MAX))
                content.weaponPrices[item] = *value;
    return content;
}

// The order matters: the video panel and the wallet come before the cards that bind to them, the
// free-coins offer before the not-enough page that reuses it, and the dialogs before the loading
// overlay.
void buildWeaponSelectionScene(World& world) {
    addCameraAndServices(world);
    const EconomyContent content = readEconomyContent(world);
    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    addTitle(world, canvas, "Choose your weapon", K::SELECT_WEAPON);

    // The lookup result is used without a check, so addCameraAndServices has to run first and
    // leave a camera with this tag in the world.
    GameObject& view = *world.findWithTag(Camera::kMainCameraTag);
    auto& carousel = view.addComponent<WeaponSelectionScript>();
    // The same component seen as its base class, so that the bindings below pair
    // SelectionCarousel's methods with an object of that type.
    SelectionCarousel& row = carousel;
    AdmobManager::ensureIn(world);
    auto& videoPanel = world.createObject("VideoUnlockPanel").addComponent<VideoUnlockPanel>();

    auto& wallet = world.createObject("CurrentCash").addComponent<CurrentCash>();
    wallet.Current_Cash = content.startingCoins;
    // The same prefix is given to each weapon item below, so the wallet and the items work on the
    // same ownership keys.
    wallet.itemPrefString = P::WEAPON_UNLOCKED_PREF;
    GameObject& coins = makePanel(world, canvas, "Coins", {1, 1}, {-150, -50}, {260, 64}, kShade);
    Text& balance = makeLabel(world, coins, "Text", "0", 40);
    balance.color = kPriceColor;
    wallet.Cash_Text.reset(&balance);
    balance.gameObject().addComponent<CoinCounter>();
    auto& tick = balance.gameObject().addComponent<AudioSource>();
    // The tick is a looping clip that stays silent on load; it sits on the same object as the
    // CoinCounter.
    tick.playOnAwake = false;
    tick.loop = true;
    tick.clip = world.module<Audio>().loadClip(SoundClipNames::kCoinTick);

    GameObject& weapons = makePanel(world, canvas, "Weapons", {0.5f, 0.5f}, {0, 10}, {560, 360}, Color::clear());
    for (std::size_t i = 0; i < kWeaponCards.size(); ++i) {
        const WeaponCard& card = kWeaponCards[i];
        // The four panels lie on the same spot, so one at a time may be active; the end of the
        // loop leaves the first one on.
        GameObject& panel = makePanel(world, weapons, card.panel, {0.5f, 0.5f}, {0, 0}, {560, 360}, kShade);
        // Created with an empty handler because the Items_ that answers the click lives on this
        // very button and can be bound only once the button exists.
        Button& itemButton = makeButton(
            world, panel, card.item, card.caption, {0, 60}, [] {}, card.key);
        resizeControl(itemButton.gameObject(), {0.5f, 0.5f}, {0, 60}, {500, 200});
        itemButton.gameObject().getComponent<Image>()->color = kCardColor;
        if (auto* label = itemButton.gameObject().find("Label")) label->getComponent<Text>()->fontSize = 52;
        auto& item = itemButton.gameObject().addComponent<Items_>();
        item.prefString = P::WEAPON_UNLOCKED_PREF;
        item.Current_Cash_Instance.reset(&wallet);
        itemButton.onClick.add(bindTo(item, &Items_::Button_Click));

        // Locked: a shade over the card with the price and the unlock button of this place.
        GameObject& lock = makeCover(world, panel, "Lock", Color{0.05f, 0.05f, 0.08f, 0.45f});
        GameObject& badge =
            makePanel(world, lock, "Badge", {0.5f, 0.5f}, {0, 128}, {220, 50}, Color{0.55f, 0.12f, 0.1f, 1});
        makeLabel(world, badge, "Text", "Locked", 28, K::LOCKED);
        GameObject& priceBox = makePanel(world, lock, "Price", {0.5f, 0.5f}, {0, -8}, {300, 50}, Color::clear());
        Text& price = makeLabel(world, priceBox, "Text", "0", 34);
        price.color = kPriceColor;
        item.coinsText.reset(&price);
        Button& unlock =
            makeButton(world, lock, "UnlockButton", "Unlock", {0, 0}, bindTo(item, &Items_::Button_Click), K::UNLOCK);
        // Parked 1000 units to the left of the card's bottom centre, out of the way. The carousel
        // receives the rect in card order and can place it from there.
        RectTransform& unlockRect = resizeControl(unlock.gameObject(), {0.5f, 0}, {-1000, 0}, {300, 70});
        carousel.unlockButtons.emplace_back(&unlockRect);
        item.LockingChild_Images.emplace_back(&lock);
        // With the present table the sniper and the bow get this button; the gun and the sword
        // have videoItem 0 and get none.
        if (card.videoItem != 0) {
            Button& video =
                makeButton(world, lock, "VideoButton", "Watch video", {0, -62},
                           bindTo(videoPanel, &VideoUnlockPanel::SelectItem, card.videoItem), K::WATCH_VIDEO);
            resizeControl(video.gameObject(), {0.5f, 0.5f}, {0, -62}, {300, 50});
            if (auto* label = video.gameObject().find("Label")) label->getComponent<Text>()->fontSize = 26;
        }
        // Cards without a video button are added too, so positions follow kWeaponCards. The video
        // numbers in the table, 1 for the sniper and 2 for the bow, equal their positions here.
        videoPanel.weapon_items.emplace_back(&item);

        // With "weaponPrices": {"3": 500} the sniper, item "3", becomes a coin item costing 500,
        // while the other three find nothing and keep the defaults of Items_. A listed price of 0
        // still marks the weapon as a coin item.
        if (auto found = content.weaponPrices.find(card.item); found != content.weaponPrices.end()) {
            item.Items_Value = Item_to_Pick::coins;
            item.cost_ = found->second;
        }
        carousel.Item_Buttons.emplace_back(&item);
        panel.setActive(i == 0);
    }
    // Comes after the loop, when the carousel's unlock buttons and items are complete.
    carousel.showRespectiveUnlockButton(0, 0);

    // The position passed here is replaced by the resizeControl call that follows, so that call is
    // the one to edit when moving the arrow.
    Button& forward =
        makeButton(world, canvas, "ForwardButton", ">", {470, 10}, bindTo(row, &SelectionCarousel::SelectNext));
    resizeControl(forward.gameObject(), {0.5f, 0.5f}, {420, 10}, {110, 110});
    Button& reverse =
        makeButton(world, canvas, "ReverseButton", "<", {-470, 10}, bindTo(row, &SelectionCarousel::SelectPrev));
    resizeControl(reverse.gameObject(), {0.5f, 0.5f}, {-420, 10}, {110, 110});
    carousel.Forward_Btn.reset(&forward);
    carousel.Reverse_Btn.reset(&reverse);
    makeButton(world, canvas, "PlayButton", "Play", {0, -270}, bindTo(row, &SelectionCarousel::PlayBtn), K::PLAY);
    makeButton(world, canvas, "BackButton", "Back", {-470, -290}, bindTo(carousel, &WeaponSelectionScript::Back_Btn),
               K::BACK);

    // Built before the dialogs, so their shade covers it while one is open.
    Items_* freeCoinsOffer = nullptr;
    // With no coins on offer neither the button nor the gain text is made, and freeCoinsOffer
    // stays null, which the not-enough page tests further down.
    if (content.freeCoinsByVideo > 0) {
        Button& freeCoins = makeButton(
            world, canvas, "FreeCoinsButton", "Free coins", {0, 0}, [] {}, K::FREE_COINS);
        resizeControl(freeCoins.gameObject(), {1, 1}, {-150, -130}, {260, 64});
        auto& offerItem = freeCoins.gameObject().addComponent<Items_>();
        offerItem.Is_Get_Free_Coins_By_video = true;
        offerItem.Free_Coins_Amount = content.freeCoinsByVideo;
        // The offer is an Items_ like the weapons but has no cost, lock or price text; it is tied
        // to the same wallet, so its coins and theirs share one balance.
        offerItem.Current_Cash_Instance.reset(&wallet);
        freeCoinsOffer = &offerItem;
        freeCoins.onClick.add(bindTo(offerItem, &Items_::GetFree_Coins_Video_));
        GameObject& gained = makePanel(world, canvas, "CoinsGained", {1, 1}, {-150, -200}, {260, 64}, Color::clear());
        Text& gainedText = makeLabel(world, gained, "Text", "0+", 44);
        gainedText.color = kPriceColor;
        // On the text itself, which it takes as its own when it starts, and fades.
        gainedText.gameObject().addComponent<AnimateText>().txt.reset(&gainedText);
        // Hidden from the start; the wallet gets the object rather than the Text, so it can switch
        // the whole line on.
        gainedText.gameObject().setActive(false);
        wallet.Coins_dnor_Text.reset(&gainedText.gameObject());
    }

    // The wallet's dialog: confirm the price, not enough coins, unlocked.
    GameObject& dialog = makeCover(world, canvas, "UnlockDialog", kShade);
    GameObject& box = makePanel(world, dialog, "Box", {0.5f, 0.5f}, {0, 0}, {640, 360}, kDialogColor);
    // Makes one full-size page inside the box. The three pages overlap completely, so showing one
    // means hiding the other two.
    const auto page = [&](const char* name, const char* words, const char* key) -> GameObject& {
        GameObject& p = makeCover(world, box, name, Color::clear());
        // Tall enough for three lines: "not enough coins" runs to three in French.
        GameObject& heading = makePanel(world, p, "Heading", {0.5f, 1}, {0, -90}, {600, 150}, Color::clear());
        makeLabel(world, heading, "Text", words, 34, key);
        return p;
    };
    GameObject& confirm = page("ConfirmPage", "Unlock", K::UNLOCK);
    GameObject& priceLine = makePanel(world, confirm, "Price", {0.5f, 0.5f}, {0, 10}, {400, 70}, Color::clear());
    Text& dialogPrice = makeLabel(world, priceLine, "Text", "0", 56);
    dialogPrice.color = kPriceColor;
    makeButton(world, confirm, "UnlockButton", "Unlock", {-160, -110}, bindTo(wallet, &CurrentCash::Unlock_Button),
               K::UNLOCK);
    makeButton(world, confirm, "CancelButton", "Close", {160, -110}, bindTo(wallet, &CurrentCash::Cancel), K::CLOSE);
    GameObject& notEnough = page("NotEnoughPage", "Not enough coins", K::NOT_ENOUGH_COINS);
    // The page offers a video for more coins: its button opens the free-coins offer.
    if (freeCoinsOffer) {
        makeButton(world, notEnough, "WatchVideoButton", "Watch video", {-160, -110},
                   bindTo(*freeCoinsOffer, &Items_::GetFree_Coins_Video_), K::WATCH_VIDEO);
        makeButton(world, notEnough, "CloseButton", "Close", {160, -110}, bindTo(wallet, &CurrentCash::Cancel),
                   K::CLOSE);
    } else {
        // Without the video button beside it, the single Close button moves from x = 160 to the
        // middle.
        makeButton(world, notEnough, "CloseButton", "Close", {0, -110}, bindTo(wallet, &CurrentCash::Cancel), K::CLOSE);
    }
    GameObject& success = page("SuccessPage", "Unlocked!", K::UNLOCKED);
    makeButton(world, success, "OkButton", "OK", {0, -110}, bindTo(wallet, &CurrentCash::Cancel), K::OK);
    // The confirm page is left active inside the hidden dialog, so it is the page that shows if
    // the dialog is opened with nothing else switched.
    notEnough.setActive(false);
    success.setActive(false);
    dialog.setActive(false);
    wallet.UnlockDialogue.reset(&dialog);
    wallet.Coin_Text_Dialogue.reset(&dialogPrice);
    wallet.Unlocked_.reset(&confirm);
    wallet.NotEnoughCash_.reset(&notEnough);
    wallet.Success_.reset(&success);
    // The carousel and the wallet refer to the same dialog object, so a change by one is seen by
    // the other. The two video dialogs below are shared in the same way.
    carousel.UnlockDialogue.reset(&dialog);

    // The wallet's video pages stand on their own, as the wallet shows them without its
    // dialog: the free-coins offer and the no-video note.
    constexpr Vec2 kVideoBox{640, 320};
    GameObject& offer =
        makeDialog(world, canvas, "WatchVideoDialog", "Watch a video for free coins?", K::FREE_COINS_OFFER, kVideoBox);
    GameObject& offerAmount =
        makePanel(world, *offer.find("Box"), "Amount", {0.5f, 0.5f}, {0, 20}, {400, 70}, Color::clear());
    // An amount of 50 reads "+50". No localization key is passed, as a number needs no
    // translation. The dialog is built even when the amount is 0, since the wallet and the
    // carousel both take a reference to it.
    makeLabel(world, offerAmount, "Text", "+" + std::to_string(content.freeCoinsByVideo), 52).color = kPriceColor;
    makeButton(world, *offer.find("Box"), "WatchButton", "Watch video", {-160, -100},
               bindTo(wallet, &CurrentCash::WatchRewardedVideo_Ad), K::WATCH_VIDEO);
    makeButton(world, *offer.find("Box"), "CloseButton", "Close", {160, -100}, bindTo(wallet, &CurrentCash::Cancel),
               K::CLOSE);
    GameObject& noVideo =
        makeDialog(world, canvas, "NoVideoDialog", "No video right now. Try again soon.", K::NO_VIDEO, kVideoBox);
    makeButton(world, *noVideo.find("Box"), "CloseButton", "Close", {0, -90}, bindTo(wallet, &CurrentCash::Cancel),
               K::CLOSE);
    wallet.WatchVideoDialogue.reset(&offer);
    wallet.NoVideoDialogue.reset(&noVideo);
    carousel.WatchVideo_Dialogue.reset(&offer);
    carousel.NoVideo_Dialogue.reset(&noVideo);

    // Unlocking the weapon shown for a watched video.
    GameObject& panel = makeDialog(world, canvas, "WatchVideoPanel", "Watch a video to unlock this weapon?",
                                   K::UNLOCK_WEAPON_BY_VIDEO, kVideoBox);
    // The garage uses the same panel class but binds UnlockWithVideo; here it has to be the weapon
    // variant. The field that receives the dialog is animalWatchVideoPanel on both screens.
    makeButton(world, *panel.find("Box"), "WatchButton", "Watch video", {-160, -90},
               bindTo(videoPanel, &VideoUnlockPanel::UnlockWithVideoWeapon), K::WATCH_VIDEO);
    makeButton(world, *panel.find("Box"), "CloseButton", "Close", {160, -90},
               bindTo(videoPanel, &VideoUnlockPanel::CrossBtn), K::CLOSE);
    videoPanel.animalWatchVideoPanel.reset(&panel);

    // Added as the last child of the canvas so that it covers the page and any open dialog.
    GameObject& loading = makeLoadingOverlay(world, canvas, kDialogColor);
    carousel.Loading_image.reset(&loading);
}

// Lays out the numbered level buttons and hands the manager its parent panel, the video button,
// the video dialog and the loading overlay. Locks are built on every entry; which of them show is
// not decided here.
void buildLevelSelectionScene(World& world) {
    addCameraAndServices(world);
    GameObject& canvas = makeCanvas(world, "Canvas");
    makeCover(world, canvas, "Background", kBackground);
    addTitle(world, canvas, "Select level", K::SELECT_LEVEL);

    auto& manager = world.createObject("LevelSelectionManager").addComponent<LevelSelectionManager>();
    GameObject& levels = makePanel(world, canvas, "Levels", {0.5f, 0.5f}, {0, 10}, {1000, 380}, Color::clear());
    // The manager receives this parent and not the single entries, which are added beneath it in
    // level order.
    manager.levelParent.reset(&levels);
    const auto animals = levelAnimals(world);
    for (int i = 0; i < kLevelEntries; ++i) {
        // Fills the grid row by row around the panel's centre. For i = 7 the column is 2 and the
        // row 1, giving x = -400 + 400 = 0 and y = 95 - 190 = -95.
        const Vec2 at{-400.0f + 200.0f * static_cast<float>(i % kColumns),
                      95.0f - 190.0f * static_cast<float>(i / kColumns)};
        GameObject& entry =
            makePanel(world, levels, "Level" + std::to_string(i + 1), {0.5f, 0.5f}, at, {170, 160}, Color::clear());
        auto& record = entry.addComponent<LevelAnimal>();
        // The file may list fewer levels than there are entries; the rest keep LevelAnimal's
        // default value.
        if (static_cast<std::size_t>(i) < animals.size())
            record.animalInCurrentLevel = animals[static_cast<std::size_t>(i)];

        // The caption counts from 1 but the handler gets the index from 0: the button reading "7"
        // calls selectLevel(6).
        Button& button = makeButton(world, entry, "Button", std::to_string(i + 1), {0, 0},
                                    bindTo(manager, &LevelSelectionManager::selectLevel, i));
        button.gameObject().getComponent<RectTransform>()->sizeDelta = {170, 160};
        if (auto* label = button.gameObject().find("Label")) label->getComponent<Text>()->fontSize = 64;
        GameObject& lock = makeCover(world, entry, "Lock", kLockShade);
        // The number stays readable through the shade, the badge says why it cannot be played.
        GameObject& badge = makePanel(world, lock, "Badge", {0.5f, 0}, {0, 26}, {150, 40}, kLockBadge);
        makeLabel(world, badge, "Text", "Locked", 24, K::LOCKED);
    }
    makeButton(world, canvas, "BackButton", "Back", {-470, -290},
               bindTo(manager, &LevelSelectionManager::backToModeSelection), K::BACK);

    // The next level for a watched video.
    AdmobManager::ensureIn(world);
    // This button calls WatchVideo, while the dialog's own button calls WatchVideoUnlockNextLevel,
    // so asking and agreeing are separate steps.
    Button& watch = makeButton(world, canvas, "WatchVideoButton", "Unlock next level", {470, -290},
                               bindTo(manager, &LevelSelectionManager::WatchVideo), K::UNLOCK_NEXT_LEVEL);
    manager.watchVideoBtn.reset(&watch.gameObject());
    GameObject& panel = makeDialog(world, canvas, "WatchVideoPanel", "Watch a video to unlock the next level?",
                                   K::UNLOCK_LEVEL_BY_VIDEO, {640, 320});
    GameObject& box = *panel.find("Box");
    makeButton(world, box, "WatchButton", "Watch video", {-160, -90},
               bindTo(manager, &LevelSelectionManager::WatchVideoUnlockNextLevel), K::WATCH_VIDEO);
    makeButton(world, box, "CloseButton", "Close", {160, -90}, bindTo(manager, &LevelSelectionManager::CrossBtn),
               K::CLOSE);
    manager.watchVideoPanel.reset(&panel);
    manager.loadingImage.reset(&makeLoadingOverlay(world, canvas, kDialogColor));
}

// Passes the builders on by name without running one here. The names come from PrefsConstants, and
// the garage's builder is defined in GarageScene.cpp.
void registerEconomyScenes(World& world) {
    world.registerScene(P::LEVEL_SELECTION_SCENE_NAME, buildLevelSelectionScene);
    world.registerScene(P::ANIMAL_SELECTION_SCENE_NAME, buildAnimalSelectionScene);
    world.registerScene(P::WEAPON_SELECTION_SCENE_NAME, buildWeaponSelectionScene);
}

} // namespace wr
