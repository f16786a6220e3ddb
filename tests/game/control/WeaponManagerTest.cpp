/*
 * Drives a WeaponManager, and the AutoFire that depends on the weapon in hand, through a small
 * scene of rider, holders and controls. Ownership and the weapon card go into the prefs before the
 * scene is built, because the weapons the manager carries follow from them. The tests then press
 * for the next weapon and compare the manager's type, RiderCombat's active holder and the controls
 * shown. The aim and zoom toggles call back into the manager, so one change can travel through
 * both. AimScene adds a camera, a target and a crosshair for AutoFire.
 */
#include "game/control/WeaponManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/visual/Camera.h"
#include "game/control/AutoFire.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/RiderCombat.h"
#include "kit/animal/WeaponHolder.h"
#include "tests/game/control/ControlTestSupport.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace wr {
namespace {

using namespace controltest;

// The order is sword, gun, sniper, bow, so {1, 1, 0, 0} owns sword and gun. An empty value is not
// the same as 0: it leaves the key out, and the manager's own default decides.
struct Owned {
    std::optional<int> sword, gun, sniper, bow; // none: the key is not stored
};

// A rider with the four holders and a weapon manager wired to its controls, as the
// gameplay scene wires it, with the ownership and weapon card the test chooses.
struct WeaponScene {
    World world{test::withContent()};
    WeaponManager* manager = nullptr;
    RiderCombat* combat = nullptr;
    Button* changeButton = nullptr;
    Toggle* aim = nullptr;
    Toggle* zoom = nullptr;
    GameObject* scope = nullptr;
    GameObject* aimingMark = nullptr;
    std::map<WeaponType, GameObject*> weaponObjects;
    std::map<WeaponType, GameObject*> ownControls;

    // An empty firstSelectable leaves the card's key out as well. Without a second argument all
    // four weapons are owned.
    void build(std::optional<int> firstSelectable, const Owned& owned = {1, 1, 1, 1}) {
        PrefsStore& prefs = world.prefs();
        auto store = [&](const char* key, std::optional<int> v) {
            if (v) prefs.setInt(key, *v);
        };
        store(PrefsConstants::HAS_SWORD, owned.sword);
        store(PrefsConstants::HAS_GUN, owned.gun);
        store(PrefsConstants::HAS_SNIPER, owned.sniper);
        store(PrefsConstants::HAS_BOW_ARROW, owned.bow);
        store(PrefsConstants::FIRST_SELECTABLE_WEAPON, firstSelectable);

        world.beginBuild();
        addSounds(world);
        GameObject& rider = world.createObject("Player");
        combat = &rider.addComponent<RiderCombat>();
        GameObject& ui = world.createObject("Controls");
        auto& m = world.createObject("Weapons").addComponent<WeaponManager>();
        changeButton = &world.createObject("ChangeWeapon", &ui).addComponent<Button>();
        aim = &world.createObject("Aim", &ui).addComponent<Toggle>();
        aim->setIsOnWithoutNotify(false);
        zoom = &world.createObject("Zoom", &ui).addComponent<Toggle>();
        zoom->setIsOnWithoutNotify(false);
        scope = &world.createObject("Scope", &ui);
        scope->setActive(false);
        aimingMark = &world.createObject("Crosshair", &ui);
        aimingMark->setActive(false);
        // The handlers read manager when they are called, not here, where it is still null. It is
        // set just before endBuild, so neither toggle may notify until then.
        aim->onValueChanged.add([this](bool on) { manager->toggleAiming(on); });
        zoom->onValueChanged.add([this](bool on) { manager->toggleSniperZoom(on); });
        m.riderCombat.reset(combat);
        m.changeWeaponButton.reset(changeButton);
        m.aimSetButton.reset(aim);
        m.shootButton.reset(&world.createObject("Shoot", &ui).addComponent<Image>());
        m.sniperZoomImage.reset(scope);
        m.sniperZoomToggle.reset(zoom);
        m.objectsToEnableWhenAiming = {aimingMark};
        // Wires one weapon into both sides: the WeaponHolder under the rider, which RiderCombat
        // hands out by slot, and the manager's record, which names the control to show. Both refer
        // to the same weapon object. The control starts inactive, so finding it active later means
        // that it was switched on during the test.
        auto holder = [&](SingleWeaponManager& r, WeaponType type, WeaponHolderSlot slot, WeaponAbility ability,
                          const char* name) {
            GameObject& place = world.createObject(std::string(name) + "Holder", &rider);
            auto& h = place.addComponent<WeaponHolder>();
            h.slot = slot;
            h.ability = ability;
            GameObject& weapon = world.createObject(name, &place);
            h.weapon.reset(&weapon);
            r.weaponObject.reset(&weapon);
            r.weaponType = type;
            GameObject& control = world.createObject(std::string(name) + "Control", &ui);
            control.setActive(false);
            r.objectsToEnableWhenSelected = {&control};
            weaponObjects[type] = &weapon;
            ownControls[type] = &control;
        };
        holder(m.sword, WeaponType::Sword, WeaponHolderSlot::Left, WeaponAbility::sword(), "Sword");
        holder(m.gun, WeaponType::Gun, WeaponHolderSlot::Right, WeaponAbility::gun(), "Gun");
        holder(m.bowArrow, WeaponType::BowArrow, WeaponHolderSlot::Back, WeaponAbility::bow(), "Bow");
        holder(m.sniper, WeaponType::Sniper, WeaponHolderSlot::BackSniper, WeaponAbility::sniper(), "Sniper");
        manager = &m;
        world.endBuild();
        world.frame(kFrame);
    }

    // The weapon in hand after each press, straight through the operation (no lock).
    std::vector<WeaponType> cycle(int presses) {
        // No frame runs between the presses, so the new type must be in place as soon as
        // changeWeapon returns. A second call goes on from where the first one stopped.
        std::vector<WeaponType> seen;
        for (int i = 0; i < presses; ++i) {
            manager->changeWeapon();
            seen.push_back(manager->getCurrentWeaponType());
        }
        return seen;
    }
};

using W = WeaponType;

// Four weapons and the empty hand make a round of five, so the sixth press must bring back the
// first weapon. The card fixes the whole order and not just its start: card 0 goes gun, sword,
// bow, sniper, while card 1 goes sniper, bow, sword, gun.
TEST(WeaponManager, TheChosenCardFixesTheCycleOrder) {
    struct Case {
        int firstSelectable;
        std::vector<WeaponType> expected;
    };
    for (const Case& c : {
             Case{0, {W::Gun, W::Sword, W::BowArrow, W::Sniper, W::None, W::Gun}},
             Case{1, {W::Sniper, W::BowArrow, W::Sword, W::Gun, W::None, W::Sniper}},
             Case{2, {W::BowArrow, W::Sword, W::Gun, W::Sniper, W::None, W::BowArrow}},
             Case{3, {W::Sword, W::BowArrow, W::Gun, W::Sniper, W::None, W::Sword}},
         }) {
        WeaponScene scene;
        scene.build(c.firstSelectable);
        // Whatever the card, the hand is empty until the first press.
        EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::None) << "card " << c.firstSelectable;
        EXPECT_EQ(scene.cycle(6), c.expected) << "card " << c.firstSelectable;
    }
}

// The known cards are 0 to 3. With any of these three the list stays empty although sword and gun
// are owned, and pressing keeps the hand empty.
TEST(WeaponManager, AnUnknownCardCarriesNothingAndLeavesTheWeaponObjectsAlone) {
    for (int card : {4, -1, 99}) {
        WeaponScene scene;
        scene.weaponObjects.clear();
        scene.build(card, {1, 1, 0, 0});
        EXPECT_TRUE(scene.manager->singleWeaponManagerList.empty());
        // Not owned, yet still active: nobody switched it off.
        EXPECT_TRUE(scene.weaponObjects[W::Sniper]->activeSelf()) << "card " << card;
        EXPECT_EQ(scene.cycle(2), (std::vector<WeaponType>{W::None, W::None}));
    }
}

TEST(WeaponManager, ANewPlayerCarriesGunAndSwordOnly) {
    WeaponScene scene;
    // With all five keys absent the defaults show: gun and sword count as owned, bow and sniper do
    // not and are switched off. Gun before sword is the order of card 0; the other three cards put
    // the sword first.
    scene.build(std::nullopt, {std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(scene.cycle(3), (std::vector<WeaponType>{W::Gun, W::Sword, W::None}));
    EXPECT_TRUE(scene.weaponObjects[W::Gun]->activeSelf());
    EXPECT_TRUE(scene.weaponObjects[W::Sword]->activeSelf());
    EXPECT_FALSE(scene.weaponObjects[W::BowArrow]->activeSelf());
    EXPECT_FALSE(scene.weaponObjects[W::Sniper]->activeSelf());
}

TEST(WeaponManager, OnlyAStoredOneCountsAsOwned) {
    WeaponScene scene;
    // Sword 2, gun 1, sniper -1 and bow 0: a test for nonzero would let in the sword and the
    // sniper, so the value must equal 1.
    scene.build(0, {2, 1, -1, 0});
    EXPECT_EQ(scene.cycle(2), (std::vector<WeaponType>{W::Gun, W::None}));
    EXPECT_FALSE(scene.weaponObjects[W::Sword]->activeSelf());
}

TEST(WeaponManager, WithOneWeaponPressesDrawAndPutItAwayInTurn) {
    WeaponScene scene;
    scene.build(0, {0, 1, 0, 0});
    // The gun was wired to the Right slot, so the manager and RiderCombat can be held against each
    // other after each press. The second round shows that putting the weapon away leaves it ready
    // to be drawn again.
    WeaponHolder* gun = scene.combat->holder(WeaponHolderSlot::Right);
    for (int i = 0; i < 2; ++i) {
        scene.manager->changeWeapon();
        EXPECT_EQ(scene.combat->activeHolder(), gun);
        EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::Gun);
        scene.manager->changeWeapon();
        EXPECT_EQ(scene.combat->activeHolder(), nullptr);
        EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::None);
    }
}

TEST(WeaponManager, APressLocksTheButtonForOneSecond) {
    WeaponScene scene;
    scene.build(0);
    // The scene leaves onClick without a handler, so the test connects the press itself.
    scene.changeButton->onClick.add([&] { scene.manager->changeWeapon(); });
    scene.changeButton->onClick();
    EXPECT_FALSE(scene.changeButton->interactable);
    // 0.95 s is just short of the second and 0.95 + 0.1 = 1.05 s just past it, which leaves room
    // on both sides for time that advances in frames.
    run(scene.world, 0.95);
    EXPECT_FALSE(scene.changeButton->interactable);
    run(scene.world, 0.1);
    EXPECT_TRUE(scene.changeButton->interactable);
}

TEST(WeaponManager, WithNothingOwnedAPressOnlyLocksTheButtonSilently) {
    WeaponScene scene;
    scene.build(0, {0, 0, 0, 0});
    scene.manager->changeWeapon();
    EXPECT_FALSE(scene.changeButton->interactable);
    EXPECT_FALSE(clickHeard(scene.world));
    EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::None);
    run(scene.world, 1.05);
    EXPECT_TRUE(scene.changeButton->interactable);

    // The counterpart to the silence above: the same press with weapons owned is heard, so the
    // missing click was not due to a scene without sound.
    WeaponScene armed;
    armed.build(0);
    armed.manager->changeWeapon();
    EXPECT_TRUE(clickHeard(armed.world));
}

TEST(WeaponManager, AWeaponsOwnControlsShowHalfASecondAfterItIsDrawnAndGoWhenTheNextIs) {
    WeaponScene scene;
    scene.build(0);
    scene.manager->changeWeapon(); // gun
    // 0.4 s falls short of the half second; the next run brings it to 0.6 s.
    run(scene.world, 0.4);
    EXPECT_FALSE(scene.ownControls[W::Gun]->activeSelf());
    run(scene.world, 0.2);
    EXPECT_TRUE(scene.ownControls[W::Gun]->activeSelf());
    scene.manager->changeWeapon(); // sword
    // The old control goes without the half-second wait that the new one has to sit out.
    run(scene.world, 2 * kFrame);
    EXPECT_FALSE(scene.ownControls[W::Gun]->activeSelf());
    run(scene.world, 0.6);
    EXPECT_TRUE(scene.ownControls[W::Sword]->activeSelf());
    // The three presses come without a frame between them, so the sniper is put away before its
    // half second can pass and its control must not turn up late.
    scene.cycle(3); // bow, sniper, none
    run(scene.world, 2 * kFrame);
    EXPECT_FALSE(scene.ownControls[W::Sniper]->activeSelf());
}

// The two conditions are added one at a time: empty hand, then rifle without zoom, then both. Card
// 1 puts the sniper on the first press and the bow on the second.
TEST(WeaponManager, TheScopeCountsOnlyWithTheRifleInHandAndTheZoomOn) {
    WeaponScene scene;
    scene.build(1); // the rifle first
    EXPECT_FALSE(scene.manager->isSniperZoomed());
    scene.manager->changeWeapon();
    EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::Sniper);
    EXPECT_FALSE(scene.manager->isSniperZoomed());
    scene.zoom->setIsOn(true);
    EXPECT_TRUE(scene.manager->isSniperZoomed());
    EXPECT_TRUE(scene.world.module<AnimalEvents>().sniperZoomed()) << "the camera asks through the kit";
    scene.manager->changeWeapon(); // the bow: drawing it puts the zoom off
    EXPECT_FALSE(scene.zoom->isOn());
    EXPECT_FALSE(scene.manager->isSniperZoomed());
}

TEST(WeaponManager, ZoomingInAimsThroughTheToggleAndHidesItUntilZoomingOut) {
    WeaponScene scene;
    scene.build(1);
    scene.manager->changeWeapon();
    // The zoom toggle's handler calls toggleSniperZoom, which shows the scope and turns the aim
    // toggle on. That toggle's handler in turn calls toggleAiming, which shows the mark. Hiding
    // the aim toggle's object leaves its value on.
    scene.zoom->setIsOn(true);
    EXPECT_TRUE(scene.scope->activeSelf());
    EXPECT_TRUE(scene.aim->isOn());
    EXPECT_TRUE(scene.aimingMark->activeSelf()) << "the aim toggle's own handler ran";
    EXPECT_FALSE(scene.aim->gameObject().activeSelf());
    scene.zoom->setIsOn(false);
    EXPECT_FALSE(scene.scope->activeSelf());
    EXPECT_TRUE(scene.aim->gameObject().activeSelf());
    EXPECT_TRUE(scene.aim->isOn()) << "zooming out does not stop aiming";
}

TEST(WeaponManager, ResettingTheWeaponStopsAimingAndEmptiesTheSelection) {
    WeaponScene scene;
    scene.build(0);
    // Capturing starts after the build, so the count below covers what the test itself sets off.
    test::LogCapture log(scene.world);
    scene.manager->changeWeapon();
    scene.aim->setIsOn(true);
    scene.manager->resetCurrentWeapon();
    EXPECT_EQ(log.countExactly("Reset Current Weapon"), 1);
    // The toggle is both switched off and hidden. Hiding alone would leave it on, as it does while
    // zoomed.
    EXPECT_FALSE(scene.aim->isOn());
    EXPECT_FALSE(scene.aim->gameObject().activeSelf());
    EXPECT_FALSE(scene.aimingMark->activeSelf());
    EXPECT_EQ(scene.manager->getCurrentWeaponType(), W::None);
}

// The camera looks down +z from the origin at whatever the test puts 5 m ahead.
struct AimScene : WeaponScene {
    AutoFire* fire = nullptr;
    GameObject* crossHair = nullptr;

    // Hides the base build and calls it first, because AutoFire needs the rider that it creates.
    // No frame follows the second endBuild, so the first run in a test is also AutoFire's first.
    void build(int firstSelectable, const std::string& targetTag) {
        WeaponScene::build(firstSelectable);
        world.beginBuild();
        GameObject& view = world.createObject("Camera");
        auto& camera = view.addComponent<Camera>();
        GameObject& target = world.createObject("Target");
        target.tag = targetTag;
        target.transform().setLocalPosition({0, 0, 5});
        target.addComponent<BoxCollider>();
        crossHair = &world.createObject("CrossHair");
        auto& image = crossHair->addComponent<Image>();
        // White is neither the red of a target nor the black of none, so a crosshair that is still
        // white was left alone.
        image.color = Color::white();
        fire = &world.createObject("AutoFire").addComponent<AutoFire>();
        fire->player.reset(&combat->gameObject());
        fire->cam.reset(&camera);
        fire->crossHairImage.reset(&image);
        // With all layers allowed, the tag and the distance are what the tests vary to decide
        // whether the target counts.
        fire->agentLayer = kAllLayers;
        world.endBuild();
    }
    Color crossHairColor() const { return crossHair->getComponent<Image>()->color; }
};

TEST(AutoFire, ARangedWeaponFiresWhileTheAimRestsOnATargetAnimal) {
    AimScene scene;
    scene.build(0, std::string(kEnemyAnimalTag));
    scene.manager->changeWeapon(); // gun
    run(scene.world, 0.1);
    EXPECT_TRUE(scene.fire->onTarget());
    EXPECT_TRUE(scene.combat->attack1);
    EXPECT_EQ(scene.crossHairColor(), (Color{1, 0, 0, 1}));
    // From 5 to 50 straight ahead the target stays in the camera's line, so distance is the one
    // thing that changes. The attack must then be withdrawn, not merely no longer started.
    scene.world.find("Target")->transform().setLocalPosition({0, 0, 50}); // beyond the reach of 10
    run(scene.world, 0.1);
    EXPECT_FALSE(scene.combat->attack1);
    EXPECT_EQ(scene.crossHairColor(), Color::black());
}

TEST(AutoFire, ATargetUnderTheAimChangesNothingWhileTheSwordIsInHand) {
    AimScene scene;
    scene.build(3, std::string(kEnemyAnimalTag)); // the sword first
    scene.manager->changeWeapon();
    // Stops the test if another weapon is in hand, since the checks below say something about the
    // sword only while it is drawn.
    ASSERT_EQ(scene.manager->getCurrentWeaponType(), W::Sword);
    run(scene.world, 0.1);
    EXPECT_FALSE(scene.combat->attack1);
    EXPECT_EQ(scene.crossHairColor(), Color::white()) << "the crosshair was not touched";
}

TEST(AutoFire, OnlyTheEnemyTagCountsAsATarget) {
    AimScene scene;
    scene.build(0, std::string(kPlayerAnimalTag));
    scene.manager->changeWeapon();
    // Set by hand so that finding it false proves that AutoFire cleared it. The target stands at
    // 5, where the enemy tag would have fired the gun, so the tag alone makes the difference.
    scene.combat->attack1 = true;
    run(scene.world, 0.1);
    EXPECT_FALSE(scene.combat->attack1);
    EXPECT_EQ(scene.crossHairColor(), Color::black());
}

} // namespace
} // namespace wr
