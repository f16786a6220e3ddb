/*
 * Assembles the roaming part of the scene: the manager with its authored content, sounds and
 * danger boxes, the wave banner, and the experience panel with its level-up dialog. buildRoaming
 * loads the content once and copies it into the components, since the loaded object is gone when
 * it returns. Widgets that appear only on an event are built hidden and handed over by reference,
 * for the managers to show later. The experience panel also starts hidden and is switched on by
 * the roaming manager in roaming mode.
 */
#include "game/roaming/RoamingScene.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/SoundRecords.h"
#include "game/roaming/RoamingContent.h"
#include "game/roaming/RoamingManager.h"
#include "game/roaming/RoamingXpManager.h"
#include "game/ui/GameUi.h"
#include "game/ui/motion/AnimateText.h"

namespace wr {

namespace {

using K = LocalizationKeys;

constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.7f};
constexpr Color kXpColor{0.95f, 0.75f, 0.15f, 1};
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kBoxColor{0.08f, 0.1f, 0.14f, 0.95f};

// With playOnAwake off, the clip is loaded in advance but stays silent until a manager plays it.
AudioSource& quietSource(World& world, GameObject& owner, std::string_view clip) {
    auto& source = owner.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = world.module<Audio>().loadClip(clip);
    return source;
}

void buildXpPanel(World& world, GameObject& canvas, RoamingManager& roaming, const RoamingContent& content) {
    GameObject& panel = makePanel(world, canvas, "XpPanel", {0.5f, 0}, {0, 40}, {420, 56}, kPanelColor);
    // The experience manager sits on a child of the panel, so it is active only while the panel
    // is.
    auto& xp = world.createObject("RoamingXpManager", &panel).addComponent<RoamingXpManager>();
    xp.xpStats = content.xpStats;
    xp.roamingLevelInfo = content.levels;
    quietSource(world, xp.gameObject(), SoundClipNames::kLevelUp);

    GameObject& level = makePanel(world, panel, "Level", {0, 0.5f}, {34, 0}, {56, 48}, kXpColor);
    xp.currentPlayerLevelText.reset(&makeLabel(world, level, "Text", "1", 30));
    xp.currentPlayerLevelText->color = Color::black();
    GameObject& frame = makePanel(world, panel, "XpBar", {0, 0.5f}, {70, 0}, {330, 22}, Color{0.2f, 0.2f, 0.2f, 1});
    // With the pivot on the left edge, the offset of 70 is where the bar begins: 330 wide, it ends
    // at 400 within the panel's 420.
    frame.getComponent<RectTransform>()->pivot = {0, 0.5f};
    GameObject& fill = makePanel(world, frame, "Fill", {0, 0.5f}, {0, 0}, {330, 22}, kXpColor);
    // The same left pivot keeps the fill's left edge in place when its width or horizontal scale
    // changes.
    fill.getComponent<RectTransform>()->pivot = {0, 0.5f};
    xp.xpBar.reset(fill.getComponent<Image>());
    GameObject& count = makePanel(world, frame, "Count", {0.5f, 0.5f}, {0, 0}, {330, 22}, Color::clear());
    xp.xpCountText.reset(&makeLabel(world, count, "Text", "0 / 0", 18));

    // The flash hangs on the canvas, not on the panel, so hiding the panel does not hide it. Its
    // text object is therefore switched off separately, while the clear box around it stays
    // active.
    GameObject& flashBox = makePanel(world, canvas, "XpFlash", {0.5f, 0}, {0, 110}, {200, 40}, Color::clear());
    Text& flash = makeLabel(world, flashBox, "Text", "+ 0", 30);
    flash.color = kXpColor;
    xp.xpFlashAnimatedText.reset(&flash.gameObject().addComponent<AnimateText>());
    flash.gameObject().setActive(false);

    GameObject& dialog = makeCover(world, canvas, "LevelUpDialog", kShade);
    GameObject& box = makePanel(world, dialog, "Box", {0.5f, 0.5f}, {0, 0}, {560, 320}, kBoxColor);
    GameObject& title = makePanel(world, box, "Title", {0.5f, 1}, {0, -70}, {520, 80}, Color::clear());
    makeLabel(world, title, "Text", "Level up!", 48, K::LEVEL_UP);
    // The button calls the experience manager directly, so that component has to exist before the
    // dialog is built. The manager also gets the button's object, apart from the dialog.
    Button& ok = makeButton(world, box, "OkButton", "OK", {0, -90},
                            bindTo(xp, &RoamingXpManager::levelUpgradationOkButton), K::OK);
    xp.levelUpgraded_OkButton.reset(&ok.gameObject());
    // Hiding the cover hides the box, title and button with it, so one switch opens or closes the
    // whole dialog.
    dialog.setActive(false);
    xp.levelUpgradedDialog.reset(&dialog);

    // The experience is roaming mode's own: the roaming manager shows it in that mode only.
    panel.setActive(false);
    roaming.objectsToEnableForRoamingMode.emplace_back(&panel);
}

} // namespace

// The rider must exist already, as animals are placed around it. The opponents are copied, so
// later changes to the caller's list do not reach the manager. The returned reference is to the
// component owned by the new scene object.
RoamingManager& buildRoaming(World& world, GameObject& canvas, GameObject& rider,
                             const std::vector<RoamingAnimal>& opponents) {
    const RoamingContent content = loadRoamingContent(world.resources(), world.log());
    GameObject& owner = world.createObject("RoamingManager");
    auto& roaming = owner.addComponent<RoamingManager>();
    roaming.playerTransform.reset(&rider);
    roaming.opponentAnimalsArray = opponents;
    roaming.roamingAnimalPairs = content.pairs;
    roaming.highRatedAnimals = content.highRatedAnimals;
    roaming.lowRatedAnimals = content.lowRatedAnimals;
    roaming.roamingLevelInfo = content.levels;
    // The game's objective screen already tells what a roaming game is about.
    roaming.showObjectiveScreen = false;
    // The source goes on the manager's own object because RoamingManager::start looks for it
    // there.
    quietSource(world, owner, SoundClipNames::kWave);
    for (std::size_t i = 0; i < content.dangerZones.size(); ++i) {
        GameObject& zone = world.createObject("DangerZone" + std::to_string(i + 1), &owner);
        // The position is local to the manager's object, so moving that object would move every
        // danger box with it.
        zone.transform().setLocalPosition(content.dangerZones[i].position);
        auto& box = zone.addComponent<BoxCollider>();
        // As a trigger the box does not block riders or animals; the manager only tests spawn
        // points against its bounds.
        box.setTrigger(true);
        box.setSize(content.dangerZones[i].size);
        roaming.animalDangerZones.emplace_back(&box);
    }

    GameObject& banner = makePanel(world, canvas, "WaveBanner", {0.5f, 1}, {0, -130}, {500, 80}, Color::clear());
    Text& wave = makeLabel(world, banner, "Text", "", 56);
    wave.color = Color{1, 0.9f, 0.3f, 1};
    // The label is hidden, not the clear panel around it, because the manager switches the object
    // of the text it was given. Hiding the panel instead would keep the banner from ever showing.
    wave.gameObject().setActive(false);
    roaming.WaveText.reset(&wave);

    // Comes after the manager is made, since the panel adds itself to that manager's list of
    // objects to enable.
    buildXpPanel(world, canvas, roaming, content);
    return roaming;
}

} // namespace wr
