/*
 * Checks the coaching lines a player gets near a target animal. A body entering or leaving the
 * animal's volume reaches AttackHelpTriggerHandler, which turns to GamePlayAttackHelpManager; the
 * manager picks a line by the weapon in hand and by which lines were already seen, and makes the
 * matching control pulse. The tests call the trigger methods directly, change weapons or mount,
 * run frames and read the visible line. Seen lines are remembered within a scene, so the order of
 * steps in a test decides what can still appear.
 */
#include "game/help/GamePlayAttackHelpManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/control/WeaponManager.h"
#include "game/help/AttackHelpTriggerHandler.h"
#include "game/state/PrefsConstants.h"
#include "game/ui/GameUi.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/RiderCombat.h"
#include "kit/animal/WeaponHolder.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using K = LocalizationKeys;
using test::runFrames;

// The weapon controls, the help line and its manager, a rider carrying a sword and a gun
// (the sword drawn first), the horse, and a target animal with its attack-help volume.
// Without a language table the line shows the help's key.
class AttackHelp : public ::testing::Test {
protected:
    World world;
    // These point into the loaded scene and are filled by its builder. Loading the scene again
    // replaces them, so do not keep copies across a second SetUp.
    GamePlayAttackHelpManager* help = nullptr;
    WeaponManager* weapons = nullptr;
    RiderCombat* combat = nullptr;
    AttackHelpTriggerHandler* volume = nullptr;
    Collider* rider = nullptr;
    Collider* horse = nullptr;
    Mountable* mount = nullptr;

    void SetUp() override {
        world.registerScene("Hunt", [this](World& w) {
            GameObject& canvas = makeCanvas(w, "Canvas");
            // The names matter: the help entries and the tests look the controls up by them under
            // the canvas. The buttons themselves do nothing when clicked.
            for (const char* name : {"ChangeWeaponButton", "AimToggle", "ShootButton"})
                makeButton(w, canvas, name, name, {0, 0}, [] {});
            GameObject& box = makePanel(w, canvas, "Box", {0.5f, 1}, {0, 0}, {400, 60}, Color::black());
            Text& line = makeLabel(w, box, "Text", "", 20);

            GameObject& player = w.createObject("Player");
            player.tag = "Player";
            rider = &player.addComponent<BoxCollider>();
            combat = &player.addComponent<RiderCombat>();
            auto holder = [&](const char* name, WeaponHolderSlot slot, WeaponAbility ability) {
                auto& h = w.createObject(name, &player).addComponent<WeaponHolder>();
                h.slot = slot;
                h.ability = ability;
            };
            holder("Sword", WeaponHolderSlot::Left, WeaponAbility::sword());
            holder("Gun", WeaponHolderSlot::Right, WeaponAbility::gun());

            GameObject& horseObject = w.createObject("Horse");
            horseObject.tag = "PlayerAnimal";
            horseObject.addComponent<AnimalController>();
            horse = &horseObject.addComponent<BoxCollider>();
            mount = &horseObject.addComponent<Mountable>();

            GameObject& target = w.createObject("Gazelle");
            // Farther away than the volume's extent of 24, so the rider and horse at the origin do
            // not enter it by themselves when frames run.
            target.transform().setLocalPosition({0, 0, 40});
            target.addComponent<AnimalController>();
            target.addComponent<BoxCollider>();
            target.addComponent<Rigidbody>().isKinematic = true;
            volume = addAttackHelpVolume(w, target, {24, 6, 24}).getComponent<AttackHelpTriggerHandler>();

            weapons = &w.createObject("WeaponManager").addComponent<WeaponManager>();
            weapons->riderCombat.reset(combat);
            weapons->sword.weaponType = WeaponType::Sword;
            weapons->gun.weaponType = WeaponType::Gun;

            help = &w.createObject("AttackHelp").addComponent<GamePlayAttackHelpManager>();
            help->gamePlayAttackHelpText.reset(&line);
            help->gamePlayAttackHelpBox.reset(&box);
            help->riderCombat.reset(combat);
            auto control = [&](const char* name) { return Ref<GameObject>(canvas.find(name)); };
            // The chase and riding lines name no control, so nothing is highlighted for them. The
            // four weapon lines each point at the button the player has to press.
            help->chaseHelp = {"", K::CHASE_HELP, {}};
            help->selectWeaponHelp = {"", K::ATTACK_HELP_SELECT_WEAPON, control("ChangeWeaponButton")};
            help->pressAimHelp = {"", K::ATTACK_HELP_PRESS_AIM, control("AimToggle")};
            help->fireHelp = {"", K::ATTACK_HELP_FIRE, control("ShootButton")};
            help->swordAttackHelp = {"", K::ATTACK_HELP_SWORD, control("ShootButton")};
            help->playerRidingHelp = {"", K::RIDING_HELP, {}};
            // Both start hidden, so a visible line in a test was brought up by the manager.
            line.gameObject().setActive(false);
            box.setActive(false);
        });
        // The sword is the weapon chosen before play: the cycle is sword, gun, then none.
        world.prefs().setInt(PrefsConstants::FIRST_SELECTABLE_WEAPON, 3);
        ASSERT_TRUE(world.loadSceneNow("Hunt"));
        runFrames(world, 1);
    }

    // A hidden line reads as empty whatever text is left in the widget, so one comparison covers
    // both visibility and content.
    std::string line() const { return help->isHelpVisible() ? help->gamePlayAttackHelpText->text : ""; }
    GameObject* control(const char* name) const { return world.find(std::string("Canvas/") + name); }
    // The pulse is recognised by the Animator on the control. Its removal shows a frame later, so
    // run a frame before expecting false.
    bool pulses(const char* name) const { return control(name)->getComponent<Animator>() != nullptr; }
    // The player on the horse rides through the volume and out again, the line put away.
    void rideIn() { volume->onTriggerEnter(*horse); }
    void rideOut() { volume->onTriggerExit(*horse); }
    // Leaving may bring up the chase line, so it is hidden last to give the next step an empty
    // start.
    void passThrough() {
        rideIn();
        rideOut();
        help->hideHelp();
    }
    // A second animal of the herd with its own volume; the player rides into both, the line put away.
    AttackHelpTriggerHandler* rideInAlsoAtASecondTarget() {
        // On return the player counts as inside both volumes, and the caller has to leave each of
        // them separately.
        GameObject& second = world.createObject("Gazelle2");
        second.addComponent<AnimalController>();
        second.addComponent<Rigidbody>().isKinematic = true;
        auto* other = addAttackHelpVolume(world, second, {24, 6, 24}).getComponent<AttackHelpTriggerHandler>();
        rideIn();
        other->onTriggerEnter(*horse);
        help->hideHelp();
        return other;
    }
    void press(const char* name) {
        // The control must already carry an EventTrigger; the result is not checked for null.
        control(name)->getComponent<EventTrigger>()->onPointerEvent(EventTriggerType::PointerClick, PointerEventData{});
    }
    void draw(WeaponType wanted) {
        // The cycle has three states, so four presses reach any of them. No press is made if the
        // wanted weapon is already in hand.
        for (int press = 0; press < 4 && weapons->getCurrentWeaponType() != wanted; ++press) {
            weapons->changeWeapon();
            runFrames(world, 70); // past the change button's lock
        }
        // A failed ASSERT here leaves only this helper, and the calling test goes on with the
        // wrong weapon.
        ASSERT_EQ(weapons->getCurrentWeaponType(), wanted);
    }
};

TEST_F(AttackHelp, EachWeaponInHandGetsItsOwnLineOnce) {
    // No weapon is in hand yet after loading, so the first line asks the player to choose one.
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
    EXPECT_TRUE(pulses("ChangeWeaponButton"));
    rideOut(); // the chase line leaves the highlight pulsing

    draw(WeaponType::Sword);
    rideIn();
    // Gives the old control's pulse the frame it needs to go.
    runFrames(world, 1);
    EXPECT_EQ(line(), K::ATTACK_HELP_SWORD);
    EXPECT_TRUE(pulses("ShootButton"));
    EXPECT_FALSE(pulses("ChangeWeaponButton")) << "only the control the line names pulses";
    rideOut();
    help->hideHelp();

    rideIn();
    EXPECT_EQ(line(), "") << "the sword's line was seen";
    rideOut();
    help->hideHelp();
    draw(WeaponType::None);
    rideIn();
    EXPECT_EQ(line(), "") << "so was the select-weapon line";
}

TEST_F(AttackHelp, AGunNotAimingIsToldToAimAndAimingToFire) {
    draw(WeaponType::Gun);
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_PRESS_AIM);
    EXPECT_TRUE(pulses("AimToggle"));
    rideOut();
    help->hideHelp();
    // Same gun, same volume: the aiming state alone now selects the fire line instead of the
    // press-aim line.
    combat->setAiming(true);
    ASSERT_TRUE(combat->isAiming());
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_FIRE);
    EXPECT_TRUE(pulses("ShootButton"));
    rideOut();
    help->hideHelp();
    rideIn();
    EXPECT_EQ(line(), "");
}

TEST_F(AttackHelp, AWeaponLineGoesWhenTheWeaponInHandNoLongerUsesIt) {
    struct Case {
        const char* change;
        WeaponType from, to;
        const char* line;
        bool stays;
    } cases[] = {
        {"the gun for the sword", WeaponType::Gun, WeaponType::Sword, K::ATTACK_HELP_PRESS_AIM, false},
        {"the sword put away", WeaponType::Sword, WeaponType::None, K::ATTACK_HELP_SWORD, false},
        {"nothing for the sword", WeaponType::None, WeaponType::Sword, K::ATTACK_HELP_SELECT_WEAPON, false},
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh game: every line still to be seen
        draw(c.from);
        rideIn();
        ASSERT_EQ(line(), c.line) << c.change;
        // At most two presses of 70 frames pass here: gun to sword goes through none, sword to
        // none through the gun. That is 140 frames, under the 180 after which a chase or riding
        // line hides by itself.
        draw(c.to);
        // Asks just whether the old line is still there, so an empty line and a different one both
        // count as gone.
        EXPECT_EQ(line() == c.line, c.stays) << c.change;
    }
}

TEST_F(AttackHelp, TheRidingLineIsNotAboutAWeaponAndStaysOverAChange) {
    // The rider's own collider, not the horse's, means the player is on foot and gets the riding
    // line.
    volume->onTriggerEnter(*rider);
    ASSERT_EQ(line(), K::RIDING_HELP);
    weapons->changeWeapon();
    runFrames(world, 2);
    EXPECT_EQ(line(), K::RIDING_HELP);
}

// The fire line's flag is aimHelpShown and the press-aim line's is fireHelpShown; the chase
// line ends after the press-aim line, not after the fire line.
TEST_F(AttackHelp, TheFireLineLeavesTheChaseLineComingAndThePressAimLineStillToShow) {
    draw(WeaponType::Gun);
    combat->setAiming(true);
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_FIRE);
    // Three rounds show that having seen the fire line does not use up the chase line. Each round
    // ends by riding in, so the player is inside again when the loop is over.
    for (int exit = 0; exit < 3; ++exit) {
        rideOut();
        EXPECT_EQ(line(), K::CHASE_HELP) << "exit " << exit;
        help->hideHelp();
        rideIn();
    }
    rideOut();
    help->hideHelp();
    // The fire line has been seen but the press-aim line has its own flag, so lowering the gun
    // still brings it up.
    combat->setAiming(false);
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_PRESS_AIM);
    rideOut();
    EXPECT_EQ(line(), K::CHASE_HELP) << "the last chase line";
    help->hideHelp();
    passThrough();
    rideIn();
    rideOut();
    EXPECT_EQ(line(), "");
}

TEST_F(AttackHelp, TheChaseLineShowsOnEveryExitUntilTheSwordLineThenOnceMore) {
    for (int exit = 0; exit < 2; ++exit) {
        volume->onTriggerEnter(*rider); // on foot: no attack line is seen
        volume->onTriggerExit(*rider);
        EXPECT_EQ(line(), K::CHASE_HELP);
        // Three seconds at 60 frames each, and one frame more to be past the limit.
        runFrames(world, 3 * 60 + 1);
        EXPECT_EQ(line(), "") << "hidden three seconds on";
    }
    draw(WeaponType::Sword);
    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_SWORD);
    rideOut();
    EXPECT_EQ(line(), K::CHASE_HELP);
    help->hideHelp();
    // The sword line was seen and the chase line had its last showing on the exit before, so this
    // visit brings up neither.
    rideIn();
    rideOut();
    EXPECT_EQ(line(), "");
}

TEST_F(AttackHelp, TheRiderOnFootIsToldToGetOnEveryTime) {
    // Two rounds, because the riding line keeps no seen mark, unlike the weapon lines.
    for (int entry = 0; entry < 2; ++entry) {
        volume->onTriggerEnter(*rider);
        EXPECT_EQ(line(), K::RIDING_HELP);
        EXPECT_EQ(help->highlightedControl(), nullptr);
        // 178 frames stay just short of three seconds; the three that follow make 181 and pass the
        // limit.
        runFrames(world, 3 * 60 - 2);
        EXPECT_EQ(line(), K::RIDING_HELP);
        runFrames(world, 3);
        EXPECT_EQ(line(), "");
        volume->onTriggerExit(*rider);
        help->hideHelp();
    }
}

TEST_F(AttackHelp, ASecondBodyInIsIgnoredComingAndGoing) {
    volume->onTriggerEnter(*rider);
    EXPECT_EQ(line(), K::RIDING_HELP);
    // The volume holds on to the body that came in first. The horse's entry and exit change
    // nothing while the rider is inside, and the rider's own exit frees the volume.
    rideIn();
    EXPECT_EQ(line(), K::RIDING_HELP) << "no attack line for the second body";
    rideOut();
    EXPECT_EQ(line(), K::RIDING_HELP) << "its leaving is not the player's";
    EXPECT_TRUE(volume->isOnceTriggered());
    volume->onTriggerExit(*rider);
    EXPECT_EQ(line(), K::CHASE_HELP);
    EXPECT_FALSE(volume->isOnceTriggered());
}

TEST_F(AttackHelp, OnlyThePlayersBodiesCountAndADeadTargetIsNoLongerCoached) {
    GameObject& zebra = world.createObject("Zebra");
    zebra.tag = "EnemyAnimal";
    auto& other = zebra.addComponent<BoxCollider>();
    volume->onTriggerEnter(other);
    EXPECT_FALSE(volume->isOnceTriggered());
    EXPECT_EQ(line(), "");

    rideIn();
    EXPECT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
    help->hideHelp();
    // Enough damage to kill the animal while the player is still in its volume. Leaving then gives
    // no chase line, and the next entry is not taken up at all.
    volume->gameObject().parent()->getComponent<AnimalController>()->getDamaged({1e6f});
    rideOut();
    EXPECT_EQ(line(), "") << "nothing to chase";
    rideIn();
    EXPECT_FALSE(volume->isOnceTriggered());
}

TEST_F(AttackHelp, PressingTheHighlightedControlHidesTheLineASecondLaterAndStopsThePulse) {
    rideIn();
    GameObject* change = control("ChangeWeaponButton");
    // Sets a scale as if the press came in mid-pulse, so the later check shows that stopping the
    // pulse brings the size back to one.
    change->transform().setLocalScale({1.2f, 1.2f, 1});
    press("ChangeWeaponButton");
    // The line goes one second after the press: still there after 58 frames, gone after 61. One
    // more frame lets the pulse end.
    runFrames(world, 58);
    EXPECT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
    runFrames(world, 3);
    EXPECT_EQ(line(), "");
    runFrames(world, 1);
    EXPECT_FALSE(pulses("ChangeWeaponButton"));
    EXPECT_EQ(change->transform().localScale(), Vec3::one());
    EXPECT_EQ(help->highlightedControl(), change) << "it stays the remembered highlight";
}

TEST_F(AttackHelp, DismountingHidesTheLineAndMountingBringsItBackWithItsPulse) {
    // The mount must be in the mounted state first, so that the later change to false is a real
    // dismount.
    mount->setMounted(true);
    rideIn();
    ASSERT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
    mount->setMounted(false);
    EXPECT_EQ(line(), "");
    runFrames(world, 1);
    EXPECT_FALSE(pulses("ChangeWeaponButton"));
    mount->setMounted(true);
    EXPECT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
    EXPECT_TRUE(pulses("ChangeWeaponButton"));
}

TEST_F(AttackHelp, ALineShownWhileOffTheHorseIsNotReplacedOnMounting) {
    mount->setMounted(true);
    rideIn();
    mount->setMounted(false);
    // Lets the pulse stopped by the dismount go, so the check after mounting again would notice it
    // being restarted.
    runFrames(world, 1);
    rideOut();
    ASSERT_EQ(line(), K::CHASE_HELP);
    // Mounting brings back the line that the dismount hid only if no other has taken its place;
    // here the chase line has.
    mount->setMounted(true);
    EXPECT_EQ(line(), K::CHASE_HELP);
    EXPECT_FALSE(pulses("ChangeWeaponButton"));
    mount->setMounted(false);
    EXPECT_EQ(line(), "") << "the chase line is put away in its turn";
}

TEST_F(AttackHelp, LeavingOneTargetOfAHerdWhileAtAnotherIsNoGettingAway) {
    auto* other = rideInAlsoAtASecondTarget();
    // The player is still inside the second animal's volume, so this exit does not count as
    // letting the prey get away.
    rideOut();
    EXPECT_EQ(line(), "") << "no chase line";
    // Asks for the line due at the animal the player is still with. It comes after three seconds,
    // and with no weapon in hand it would be the select-weapon line, already used up.
    help->showNextHelp();
    runFrames(world, 3 * 60 + 1);
    EXPECT_EQ(line(), "") << "the select-weapon line was seen";
    draw(WeaponType::Sword);
    help->showNextHelp();
    runFrames(world, 3 * 60 + 1);
    EXPECT_EQ(line(), K::ATTACK_HELP_SWORD) << "still coached at the second target";
    help->hideHelp();
    // Now the last volume is left, and the chase line comes.
    other->onTriggerExit(*horse);
    EXPECT_EQ(line(), K::CHASE_HELP);
}

TEST_F(AttackHelp, AnotherTargetThatIsGoneOrDownNoLongerHoldsThePlayerAtTheHerd) {
    struct Case {
        const char* what;
        // A plain function pointer, so the case lambdas cannot capture; what they need is passed
        // in.
        void (*change)(World& world, GameObject& other);
        // True when the second animal no longer counts, so that leaving the first one is enough
        // for the chase line.
        bool chased;
    };
    const Case cases[] = {
        {"still there", [](World&, GameObject&) {}, false},
        {"its volume switched off", [](World&, GameObject& o) { o.find("AttackHelpVolume")->setActive(false); }, true},
        {"its handler disabled",
         [](World&, GameObject& o) {
             o.find("AttackHelpVolume")->getComponent<AttackHelpTriggerHandler>()->setEnabled(false);
         },
         true},
        {"its animal destroyed", [](World& w, GameObject& o) { w.destroyImmediate(o); }, true},
        {"its animal dead", [](World&, GameObject& o) { o.getComponent<AnimalController>()->getDamaged({1e6f}); },
         true},
    };
    for (const Case& c : cases) {
        rideInAlsoAtASecondTarget();
        // Comes after both volumes were entered and before the first is left, so the exit has to
        // look at the second animal's present state and not at its state on entry. No weapon is
        // drawn in this test, so the chase line stays available for every case.
        c.change(world, *world.find("Gazelle2"));
        rideOut();
        EXPECT_EQ(line(), c.chased ? K::CHASE_HELP : "") << c.what;
        help->hideHelp();
        // Clears the second animal away, so the next round's search by name finds its own one. In
        // the destroyed case there is nothing left to find.
        if (GameObject* left = world.find("Gazelle2")) world.destroyImmediate(*left);
    }
}

TEST_F(AttackHelp, NoManagerNoCoaching) {
    // The help pointer dangles from here on, so line() must not be used; the test asks the volume
    // instead.
    world.destroyImmediate(help->gameObject());
    rideIn();
    EXPECT_FALSE(volume->isOnceTriggered());
}

TEST_F(AttackHelp, WithoutTheTriggerNoAttackLineAndShowNextHelpWaitsThreeSeconds) {
    // The manager gives attack lines only while its trigger flag is set, which setHelpTrigger does
    // here in place of a volume.
    help->showAttackHelp();
    EXPECT_EQ(line(), "");
    help->setHelpTrigger(true);
    help->showNextHelp();
    // Nothing after 178 frames and the line after 181, so the wait is three seconds.
    runFrames(world, 3 * 60 - 2);
    EXPECT_EQ(line(), "");
    runFrames(world, 3);
    EXPECT_EQ(line(), K::ATTACK_HELP_SELECT_WEAPON);
}

TEST(PlayerOnFoot, OnlyTheRidersTagIsOnFoot) {
    World world;
    GameObject& player = world.createObject("Player");
    player.tag = "Player";
    auto& body = player.addComponent<BoxCollider>();
    // The rider's tag is passed in by the caller: the same body is on foot for "Player" but not
    // for "Rider".
    EXPECT_TRUE(isPlayerOnFoot(body, "Player"));
    EXPECT_FALSE(isPlayerOnFoot(body, "Rider"));
    GameObject& horse = world.createObject("Horse");
    horse.tag = "PlayerAnimal";
    EXPECT_FALSE(isPlayerOnFoot(horse.addComponent<BoxCollider>(), "Player"));
}

} // namespace
} // namespace wr
