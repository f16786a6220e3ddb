/*
 * Builds the hunger, thirst and stamina rows and the drink panel, then one manager object per bar,
 * and hands each manager references to the widgets it redraws. The widgets come first because the
 * managers and the drink button are wired to them. Water is linked more loosely: a trigger volume
 * finds the thirst manager through its scene instance. The pause functions reach the managers the
 * same way, so they need nothing from the builder.
 */
#include "game/survival/SurvivalHud.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/survival/HungerManager.h"
#include "game/survival/StaminaManager.h"
#include "game/survival/ThirstManager.h"
#include "game/survival/WaterManager.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/Rider.h"

#include <string>

namespace wr {

namespace {

using K = LocalizationKeys;

constexpr Color kRowColor{0.05f, 0.05f, 0.08f, 0.7f};
constexpr Color kBackColor{0.15f, 0.15f, 0.18f, 1};
constexpr Color kHungerColor{0.95f, 0.6f, 0.15f, 1};
constexpr Color kThirstColor{0.2f, 0.6f, 1.0f, 1};
constexpr Color kStaminaColor{0.35f, 0.85f, 0.3f, 1};
constexpr Color kDrinkColor{0.4f, 0.8f, 1.0f, 1};
constexpr Vec2 kRowSize{380, 30};
// Shared by each back and its fill, so a fill at x scale 1 covers its back exactly and the scale
// reads as a fraction of the bar.
constexpr Vec2 kBarSize{200, 18};
// Metres above the water's surface that still count as in it: an animal stands in it.
constexpr float kWaterDepth = 3;

// The two widgets of a row that change during play. The row's objects belong to the world; these
// pointers only carry them to a manager's references.
struct BarRow {
    RectTransform* fill;
    Text* count;
};

// One row: the bar's name, its back with the fill growing from the left, and the count.
BarRow barRow(World& world, GameObject& parent, const std::string& name, const std::string& words,
              const std::string& key, float y, Color color) {
    GameObject& row = makePanel(world, parent, name, {0.5f, 0}, {0, y}, kRowSize, kRowColor);
    GameObject& caption = makePanel(world, row, "Caption", {0, 0.5f}, {55, 0}, {100, 30}, Color::clear());
    Text& label = makeLabel(world, caption, "Text", words, 18, key);
    label.alignment = TextAnchor::MiddleLeft;
    GameObject& back = makePanel(world, row, "Back", {0, 0.5f}, {215, 0}, kBarSize, kBackColor);
    GameObject& fill = makePanel(world, back, "Fill", {0, 0.5f}, {0, 0}, kBarSize, color);
    RectTransform* fillRect = fill.getComponent<RectTransform>();
    // A bar's level is shown by scaling the fill in x, and scaling works around the pivot. With
    // the pivot on the left edge the fill shrinks towards the left; with a centred one it would
    // shrink from both ends.
    fillRect->pivot = {0, 0.5f};
    GameObject& countBox = makePanel(world, row, "Count", {1, 0.5f}, {-30, 0}, {50, 30}, Color::clear());
    // Made without a language key, since a number needs no translation; the text is a placeholder
    // that the manager can replace through its count reference.
    Text& count = addLabel(world, countBox, "Text", "100", 20);
    count.alignment = TextAnchor::MiddleRight;
    return {fillRect, &count};
}

} // namespace

StaminaManager& buildSurvivalBars(World& world, GameObject& canvas, GameObject& rider) {
    GameObject& bars = world.createObject("SurvivalBars", &canvas);
    // The rows hang from this rect's bottom edge, 20 above the canvas bottom. Row centres at 16,
    // 50 and 84 are 34 apart, so rows 30 high leave gaps of 4. Keep that spacing when adding a
    // row, and mind the drink panel above, centred at 150.
    placeRect(bars, {0.5f, 0}, {-40, 20}, {kRowSize.x, 10}).pivot = {0.5f, 0};
    const BarRow hunger = barRow(world, bars, "HungerBar", "Hunger", K::HUNGER, 84, kHungerColor);
    const BarRow thirst = barRow(world, bars, "ThirstBar", "Thirst", K::THIRST, 50, kThirstColor);
    const BarRow stamina = barRow(world, bars, "StaminaBar", "Stamina", K::STAMINA, 16, kStaminaColor);

    // Shown by water in roaming mode: the bottom bar fills while the animal drinks.
    GameObject& panel = makePanel(world, canvas, "ThirstBottomBar", {0.5f, 0}, {-40, 150}, {kRowSize.x, 44}, kRowColor);
    // The back and the fill are siblings here, unlike in a row. ThirstManager takes the fill's
    // parent for the whole panel when it shows, hides or searches it, so nesting the fill in the
    // back would leave the panel itself untouched.
    makePanel(world, panel, "Back", {0, 0.5f}, {110, 0}, kBarSize, kBackColor);
    // With its pivot on the left edge the fill starts at x 10, which is where the back starts:
    // centre 110 less half of 200.
    GameObject& bottomFill = makePanel(world, panel, "Fill", {0, 0.5f}, {10, 0}, kBarSize, kDrinkColor);
    bottomFill.getComponent<RectTransform>()->pivot = {0, 0.5f};
    bottomFill.transform().setLocalScale({0, 1, 1});
    panel.setActive(false);

    auto& hungerManager = world.createObject("HungerManager").addComponent<HungerManager>();
    hungerManager.hungerInnerBar.reset(hunger.fill);
    hungerManager.hungerCountText.reset(hunger.count);

    auto& thirstManager = world.createObject("ThirstManager").addComponent<ThirstManager>();
    thirstManager.thirstInnerBar.reset(thirst.fill);
    thirstManager.thirstCountText.reset(thirst.count);
    thirstManager.incrementBottomBar.reset(bottomFill.getComponent<RectTransform>());

    // The button sits inside the panel, so it can be pressed only while the panel is shown.
    Button& drink = makeButton(world, panel, "DrinkButton", "Drink", {115, 0},
                               bindTo(thirstManager, &ThirstManager::IncreaseThirst), K::DRINK);
    // The standard button is 300 wide and would reach over the bar and past the panel. At 120 wide
    // and 115 right of centre it spans 245 to 365 of the panel's 380, clear of the back that ends
    // at 210.
    drink.gameObject().getComponent<RectTransform>()->sizeDelta = {120, 36};
    auto& pulse = drink.gameObject().addComponent<Animator>();
    pulse.loadController("ScaleUpDown");
    // Stays off until showThirstBottomBar finds it through the panel and enables it.
    pulse.setEnabled(false);

    auto& staminaManager = world.createObject("StaminaManager").addComponent<StaminaManager>();
    staminaManager.staminaInnerBar.reset(stamina.fill);
    staminaManager.staminaCountText.reset(stamina.count);
    staminaManager.player.reset(rider.getComponent<Rider>());
    return staminaManager;
}

void addWaterVolume(World& world, GameObject& water) {
    // Its own object at the water's place, so the trigger is sized in metres rather than
    // scaled by the drawn surface.
    GameObject& volume = world.createObject(water.name + "Water", water.parent());
    // The surface's local scale is taken as its extent in metres. The volume shares the surface's
    // parent, so local scale and position carry over without conversion.
    const Vec3 surface = water.transform().localScale();
    // Lifts the centre by half the depth, so the box stands on the surface instead of straddling
    // it: a surface at height 2 gives a centre at 3.5 and a box from 2 to 5.
    volume.transform().setLocalPosition(water.transform().localPosition() + Vec3{0, kWaterDepth / 2, 0});
    auto& trigger = volume.addComponent<BoxCollider>();
    trigger.setTrigger(true);
    trigger.setSize({surface.x, kWaterDepth, surface.z});
    volume.addComponent<WaterManager>().comparingTag = std::string(kPlayerAnimalTag);
}

void haltSurvivalBars() {
    // Each manager is looked up on its own, so a scene that lacks one still halts the others.
    if (auto* hunger = HungerManager::Instance.get()) hunger->OnGameHalted();
    if (auto* thirst = ThirstManager::Instance.get()) thirst->OnGameHalted();
    if (auto* stamina = StaminaManager::Instance.get()) stamina->OnGameHalted();
}

void resumeSurvivalBars() {
    // ranWhenHalted is asked of each bar separately, so one bar left still by the mode does not
    // keep the others from resuming.
    if (auto* hunger = HungerManager::Instance.get(); hunger && hunger->ranWhenHalted()) hunger->OnGameResumed();
    if (auto* thirst = ThirstManager::Instance.get(); thirst && thirst->ranWhenHalted()) thirst->OnGameResumed();
    if (auto* stamina = StaminaManager::Instance.get(); stamina && stamina->ranWhenHalted()) stamina->OnGameResumed();
}

} // namespace wr
