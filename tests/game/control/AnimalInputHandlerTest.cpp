/*
 * Tests the riding controls and the mode events in a small scene instead of the full gameplay one.
 * InputScene builds the managers, buttons, stamina toggle and one animal, with a fake game
 * controller to answer for rider, partner and young. Setting the mount flag sends a notice through
 * the relay to AnimalInputHandler, which wires the buttons, and to CommonEventManager, which runs
 * its event records. Tests then click or run time, and read the flags on the animal, the picture
 * on the speed button or the target of an AI. Nothing in the scene may be used before build has
 * run.
 */
#include "game/control/AnimalInputHandler.h"

#include "engine/nav/NavMeshSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/control/CommonEventManager.h"
#include "game/control/MountEventRelay.h"
#include "game/state/GameControllerFacts.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"
#include "tests/game/control/ControlTestSupport.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using namespace controltest;

// What the game controller is to the control managers.
class FakeGameController final : public Component, public GameControllerFacts {
public:
    // These may stay empty, and the getters then return null. The child is set only by the test
    // that has a young animal.
    Ref<GameObject> rider, partner, child;
    // The parent's point must carry this same tag to be found, so the test copies it from here
    // instead of writing it twice.
    std::string tag = "ChildPoint";
    GameObject* playerCharacter() const override { return rider.get(); }
    const std::string& childReachingTag() const override { return tag; }
    GameObject* partnerAnimal() const override { return partner.get(); }
    GameObject* partnerAnimalChild() const override { return child.get(); }
};

// The control managers with their buttons, one horse (or another kind) to ride, and the
// kit's notices relayed to them as the gameplay scene relays them.
struct InputScene {
    World world{test::withContent()};
    // The plain pointers from here down are null until build has run populate. The world owns what
    // they point to.
    AnimalInputHandler* input = nullptr;
    CommonEventManager* events = nullptr;
    FakeGameController* controller = nullptr;
    Button *jump = nullptr, *speed = nullptr, *attack = nullptr, *action = nullptr, *call = nullptr;
    Toggle* stamina = nullptr;
    Mountable* mount = nullptr;
    AnimalController* animal = nullptr;
    // Holds one entry per real change of the stamina toggle, so its size tells whether a mount
    // switched the toggle or found it already on.
    std::vector<bool> staminaChanges;
    std::vector<std::string> calls;
    // Must be set before build, because populate reads it while the scene loads.
    bool withGround = false;

    void build(int mode = 0, AnimalName kind = AnimalName::Horse1) {
        // The mode is stored before the scene loads, so that it is already there when the managers
        // start.
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode);
        // Loaded as a scene, so the ground's navigation mesh is built.
        world.registerScene("Controls", [this, kind](World&) { populate(kind); });
        world.loadSceneNow("Controls");
        // One frame runs before a test touches the scene, so the components have had their first
        // update.
        world.frame(kFrame);
    }

    void populate(AnimalName kind) {
        addSounds(world);
        // Needed only where the animal really has to walk. Tests that read just the AI's target do
        // without a mesh.
        if (withGround) {
            GameObject& ground = world.createObject("Ground");
            ground.transform().setLocalScale({40, 1, 40});
            ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
        }
        GameObject& managers = world.createObject("Managers");
        managers.addComponent<MountEventRelay>();
        input = &managers.addComponent<AnimalInputHandler>();
        events = &managers.addComponent<CommonEventManager>();
        controller = &world.createObject("GameController").addComponent<FakeGameController>();
        GameObject& rider = world.createObject("Player");
        controller->rider.reset(&rider);
        GameObject& ui = world.createObject("Canvas");
        auto makeButton = [&](const char* name) {
            GameObject& o = world.createObject(name, &ui);
            // The speed button shows its state through this Image, which speedSprite reads back.
            o.addComponent<Image>();
            return &o.addComponent<Button>();
        };
        jump = makeButton("Jump");
        speed = makeButton("Speed");
        attack = makeButton("Attack");
        action = makeButton("Action");
        call = makeButton("Call");
        stamina = &world.createObject("Stamina", &ui).addComponent<Toggle>();
        // The toggle starts off and silently, before the recording listener is added. The first
        // mount is therefore a real change from off to on, and staminaChanges starts empty.
        stamina->setIsOnWithoutNotify(false);
        // The listener keeps a pointer to this InputScene, so the object must stay in place and
        // not be copied or moved once built.
        stamina->onValueChanged.add([this](bool on) { staminaChanges.push_back(on); });
        input->jumpButton.reset(jump);
        input->speedButton.reset(speed);
        input->attack1Button.reset(attack);
        input->actionButton.reset(action);
        input->callAnimalButton.reset(call);
        input->staminaToggle.reset(stamina);
        // The pictures differ only by name and have no image data, since speedSprite compares
        // nothing but the name.
        input->walkSpeedSprite = std::make_shared<const Sprite>(Sprite{"walk", nullptr});
        input->trotSpeedSprite = std::make_shared<const Sprite>(Sprite{"trot", nullptr});
        input->runSpeedSprite = std::make_shared<const Sprite>(Sprite{"run", nullptr});
        // The rider stands at the origin and the animal five metres off, so a called animal has
        // some way to walk.
        GameObject& horse = world.instantiate(playerAnimalTemplate(kind), {5, 0, 0});
        mount = horse.getComponent<Mountable>();
        animal = horse.getComponent<AnimalController>();
        controller->partner.reset(&horse);
    }

    std::string speedSprite() const {
        // The handler's picture is the override, not the image's own sprite. "none" means that no
        // override has been set yet.
        const auto& shown = speed->gameObject().getComponent<Image>()->overrideSprite;
        return shown ? shown->name : "none";
    }
    static std::size_t listeners(const Button* b) { return b->onClick.listenerCount(); }
    // Sets the flag directly, with no Rider climbing on. That alone sends the notice that the
    // handler and the event manager react to.
    void mountIt() { mount->setMounted(true); }
    void dismountIt() { mount->setMounted(false); }
};

TEST(AnimalInputHandler, EveryMountLeavesExactlyOneListenerPerButton) {
    InputScene scene;
    scene.build();
    for (Button* b : {scene.jump, scene.speed, scene.attack, scene.action}) EXPECT_EQ(InputScene::listeners(b), 0u);
    // One bound by the scene author goes too, at the first mount.
    scene.jump->onClick.add([] {});
    scene.mountIt();
    scene.dismountIt();
    scene.mountIt();
    // Two mounts and the author's own listener would leave three on the jump button if nothing
    // were removed, and two on the others after mounts alone. The call button is left out because
    // its listeners are added separately and do add up.
    for (Button* b : {scene.jump, scene.speed, scene.attack, scene.action}) EXPECT_EQ(InputScene::listeners(b), 1u);
    EXPECT_EQ(scene.input->playerAnimal.get(), scene.animal);
}

TEST(AnimalInputHandler, AfterDismountingTheFourButtonsDoNothing) {
    InputScene scene;
    scene.build();
    scene.mountIt();
    scene.dismountIt();
    for (Button* b : {scene.jump, scene.speed, scene.attack, scene.action}) {
        EXPECT_EQ(InputScene::listeners(b), 0u);
        // The clicks are made on purpose with nobody listening: the flags checked below belong to
        // the animal just left, which must not react any more.
        b->onClick();
    }
    EXPECT_FALSE(scene.animal->jump);
    EXPECT_FALSE(scene.animal->attack1);
    EXPECT_FALSE(scene.animal->action);
    // The mount had set run, and a speed press that still worked would have moved the animal on to
    // trot.
    EXPECT_TRUE(scene.animal->isRun()) << "the speed press changed nothing";
    EXPECT_EQ(scene.input->playerAnimal.get(), scene.animal) << "the last animal stays the driven one";
}

TEST(AnimalInputHandler, AMountStartsAtRunWithTheRunPictureAndTheToggleOn) {
    InputScene scene;
    scene.build();
    // Speed 1 is walk. Starting from it shows that the run seen after mounting comes from the
    // mount itself.
    scene.animal->setSpeed(1);
    scene.mountIt();
    EXPECT_TRUE(scene.animal->isRun());
    EXPECT_EQ(scene.speedSprite(), "run");
    EXPECT_TRUE(scene.stamina->isOn());
    EXPECT_EQ(scene.staminaChanges, (std::vector<bool>{true})) << "switching it on started the stamina drain";
    scene.dismountIt();
    // Dismounting leaves the toggle on, so the second mount resets the speed but causes no second
    // toggle change.
    scene.animal->setSpeed(1);
    scene.mountIt();
    EXPECT_TRUE(scene.animal->isRun());
    EXPECT_EQ(scene.staminaChanges.size(), 1u) << "already on: no second change";
}

TEST(AnimalInputHandler, ASecondJumpDoesNotPutOffTheFirstJumpsReset) {
    InputScene scene;
    scene.build();
    scene.mountIt();
    scene.jump->onClick();
    EXPECT_TRUE(scene.animal->jump);
    EXPECT_TRUE(clickHeard(scene.world));
    run(scene.world, 0.5);
    scene.jump->onClick();
    // This is 0.95 s after the first press, so the flag must still be up. The first press clears
    // it at 1 s; a timer restarted by the second press would hold it until 1.5 s, and the check at
    // 1.05 s would fail.
    run(scene.world, 0.45);
    EXPECT_TRUE(scene.animal->jump);
    run(scene.world, 0.1); // 1.05 s after the first press
    EXPECT_FALSE(scene.animal->jump);
}

TEST(AnimalInputHandler, AttackIsClearedAFifthOfASecondLaterAndActionStaysSet) {
    InputScene scene;
    scene.build();
    scene.mountIt();
    scene.attack->onClick();
    scene.action->onClick();
    EXPECT_TRUE(scene.animal->attack1);
    // The reset is due at 0.2 s, and the extra 0.05 s keeps the check clear of frame rounding.
    run(scene.world, 0.25);
    EXPECT_FALSE(scene.animal->attack1);
    // Nothing in the test scene takes the action, so it stays asked for.
    EXPECT_TRUE(scene.animal->action);
}

TEST(AnimalInputHandler, SpeedPressesFromWalkShowRunTrotWalk) {
    InputScene scene;
    scene.build();
    scene.mountIt();
    // A mount leaves the animal at run, so walk is set by hand to begin the cycle at a known step.
    scene.animal->setSpeed(1);
    std::vector<std::string> shown;
    // The order is walk, run, trot and back to walk, so three presses end where they began. Each
    // picture is read after its press and names the new speed, not the one left.
    for (int i = 0; i < 3; ++i) {
        scene.speed->onClick();
        shown.push_back(scene.speedSprite());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"run", "trot", "walk"}));
    EXPECT_TRUE(scene.animal->isWalk());
}

TEST(AnimalInputHandler, TheRunWalkChangeSetsPictureAndSpeed) {
    InputScene scene;
    scene.build();
    // No mount has happened yet, so the handler has no animal to drive. The call must cope with
    // that and still set the picture. False stands for walk, true for run.
    scene.input->changeSpeed(false);
    EXPECT_EQ(scene.speedSprite(), "walk") << "with no animal only the picture changes";
    scene.mountIt();
    scene.input->changeSpeed(false);
    EXPECT_TRUE(scene.animal->isWalk());
    scene.input->changeSpeed(true);
    EXPECT_TRUE(scene.animal->isRun());
    EXPECT_EQ(scene.speedSprite(), "run");
}

TEST(AnimalInputHandler, SteeringModeAlternatesAndNeedsAnAnimal) {
    InputScene scene;
    scene.build();
    test::LogCapture log(scene.world);
    // Without an animal the call must not fail. It writes one message and returns.
    scene.input->changeAnimalInput();
    EXPECT_EQ(log.countExactly("Character is null"), 1);
    scene.mountIt();
    auto* steering = scene.animal->gameObject().getComponent<ControllerInput>();
    // The first press after a mount turns cameraBased on and the next turns it off, so the two
    // calls cover both directions.
    scene.input->changeAnimalInput();
    EXPECT_TRUE(steering->cameraBased);
    scene.input->changeAnimalInput();
    EXPECT_FALSE(steering->cameraBased);
    scene.dismountIt();
    scene.mountIt(); // a mount starts camera-relative again
    scene.input->changeAnimalInput();
    EXPECT_TRUE(steering->cameraBased);
}

TEST(AnimalInputHandler, TheCallButtonWalksThePartnerToTheRiderAndDrivesIt) {
    InputScene scene;
    scene.build();
    scene.input->setAnimalCallListener(&scene.animal->gameObject());
    EXPECT_EQ(InputScene::listeners(scene.call), 1u);
    // The press does two things: it makes the animal the driven one, though nobody has mounted it,
    // and gives its mount AI the rider as target. The animal need not move for this, so the scene
    // has no ground.
    scene.call->onClick();
    EXPECT_EQ(scene.input->playerAnimal.get(), scene.animal);
    EXPECT_EQ(scene.animal->gameObject().getComponent<MountAI>()->target(), &scene.controller->rider->transform());

    test::LogCapture log(scene.world);
    // The stone has no MountAI. Its listener joins the horse's on the button, so this press calls
    // the horse again as well as writing the message.
    GameObject& stone = scene.world.createObject("Stone");
    scene.input->setAnimalCallListener(&stone);
    scene.call->onClick();
    EXPECT_EQ(log.countExactly("Mount AI not found"), 1);
    EXPECT_EQ(InputScene::listeners(scene.call), 2u) << "listeners add up; none is removed";
}

TEST(AnimalInputHandler, ACalledAnimalArrivesAtRun) {
    InputScene scene;
    scene.withGround = true;
    scene.build();
    scene.input->setAnimalCallListener(&scene.animal->gameObject());
    scene.call->onClick();
    // Walk is set after the call, so the run the loop waits for can only come from something that
    // happens on the way or at arrival.
    scene.animal->setSpeed(1);
    bool arrivedAtRun = false;
    // Gives the animal up to ten seconds and stops at the first frame at run. The position is then
    // the one at arrival, within three metres of the rider, having started five away.
    for (int i = 0; i < 600 && !arrivedAtRun; ++i) {
        scene.world.frame(kFrame);
        arrivedAtRun = scene.animal->isRun();
    }
    EXPECT_TRUE(arrivedAtRun) << "the mount AI's arrival reset the speed";
    EXPECT_LT(distance(scene.animal->transform().position(), {0, 0, 0}), 3.0f);
    // Nobody mounted in this test and the toggle began off, so the arrival has switched it on too.
    EXPECT_TRUE(scene.stamina->isOn());
}

TEST(AnimalInputHandler, TheJumpButtonShowsOnlyForAnAnimalThatCanJump) {
    for (AnimalName kind : {AnimalName::Horse1, AnimalName::Elephant}) {
        InputScene scene;
        scene.build(0, kind);
        // Hidden first, so that a kind that can jump must have its button actively shown, and one
        // that cannot must leave it hidden. The expected value is read from the kind's own table
        // entry, not repeated here.
        scene.jump->gameObject().setActive(false);
        scene.input->ShowUIAccordingToAnimal(scene.animal);
        EXPECT_EQ(scene.jump->gameObject().activeSelf(), animalKindInfo(kind).canJump) << toString(kind);
    }
}

TEST(CommonEventManager, TheSelectedModePicksTheRecordAndFreeModeTakesEveryOtherValue) {
    struct Case {
        int mode;
        const char* record;
    };
    for (const Case& c : {Case{0, "level"}, Case{1, "roaming"}, Case{2, "free"}, Case{5, "free"}, Case{-1, "free"}}) {
        World world{test::withContent()};
        // Mode 0 is level, 1 is roaming and 2 is free. The values 5 and -1 stand for anything
        // else, above and below the range, and fall to free as well.
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, c.mode);
        world.beginBuild();
        auto& events = world.createObject("Events").addComponent<CommonEventManager>();
        std::vector<GameObject*> marks;
        for (const char* name : {"level", "roaming", "free"}) {
            GameObject& o = world.createObject(name);
            // The marks start inactive, so an active one has been enabled by a record.
            o.setActive(false);
            marks.push_back(&o);
        }
        GameObject& both = world.createObject("both");
        events.LevelModeEvents.objectsToEnable = {marks[0]};
        events.RoamingModeEvents.objectsToEnable = {marks[1]};
        events.FreeModeEvents.objectsToEnable = {marks[2]};
        // Whichever mode is picked, its record hides this object and the common record shows it.
        // It ends up active only if the common record runs after the mode's.
        for (ModeBasedEvents* m : {&events.LevelModeEvents, &events.RoamingModeEvents, &events.FreeModeEvents})
            m->objectsToDisable = {&both};
        events.CommonModeEvents.objectsToEnable = {&both};
        world.endBuild();
        world.frame(kFrame);
        for (GameObject* m : marks)
            EXPECT_EQ(m->activeSelf(), m->name == c.record) << "mode " << c.mode << " " << m->name;
        EXPECT_TRUE(both.activeSelf()) << "the common record comes last";
    }
}

TEST(CommonEventManager, MountAndDismountRunTheModeRecordThenTheCommonOne) {
    InputScene scene;
    // Mode 1 selects the roaming record, so the level recorder added below must leave no entry.
    scene.build(1);
    auto record = [&](CustomEvent& e, const std::string& name) {
        // The name is captured by copy because the listener outlives the call to record, while the
        // scene is captured by reference and lasts for the whole test.
        e.OnCompletionEvent.add(
            [&scene, name](AnimalController& a) { scene.calls.push_back(name + " " + a.gameObject().name); });
    };
    record(scene.events->RoamingModeEvents.onMounted, "roaming.mounted");
    record(scene.events->CommonModeEvents.onMounted, "common.mounted");
    record(scene.events->RoamingModeEvents.onDisMounted, "roaming.dismounted");
    record(scene.events->CommonModeEvents.onDisMounted, "common.dismounted");
    record(scene.events->LevelModeEvents.onMounted, "level.mounted");
    GameObject& saddleUi = scene.world.createObject("SaddleUi");
    saddleUi.setActive(false);
    scene.events->CommonModeEvents.onMounted.objectsToEnable = {&saddleUi};
    scene.events->CommonModeEvents.onDisMounted.objectsToDisable = {&saddleUi};
    // The buttons are wired after the mount reactions have run.
    scene.events->CommonModeEvents.onMounted.OnCompletionEvent.add([&scene](AnimalController&) {
        // The count is taken inside the event. It is 0 because the handler has not wired the jump
        // button yet; code reacting to a mount here cannot rely on the buttons. The entry follows
        // "common.mounted" since it was added later to the same event.
        scene.calls.push_back("jump listeners " + std::to_string(InputScene::listeners(scene.jump)));
    });
    scene.mountIt();
    EXPECT_TRUE(saddleUi.activeSelf());
    scene.dismountIt();
    EXPECT_FALSE(saddleUi.activeSelf());
    const std::string horse = scene.animal->gameObject().name;
    EXPECT_EQ(scene.calls,
              (std::vector<std::string>{"roaming.mounted " + horse, "common.mounted " + horse, "jump listeners 0",
                                        "roaming.dismounted " + horse, "common.dismounted " + horse}));
}

TEST(CommonEventManager, TheYoungWalksToItsParentsPointOrElseToTheParent) {
    for (bool withPoint : {false, true}) {
        InputScene scene;
        scene.build();
        GameObject& young = scene.world.instantiate(youngAnimalTemplate(AnimalName::Horse1), {8, 0, 0});
        scene.controller->child.reset(&young);
        GameObject* point = nullptr;
        if (withPoint) {
            // The point is a child of the parent animal, so it moves along with it. With no tagged
            // point there, the parent's own transform is the target.
            point = &scene.world.createObject("Point", &scene.animal->gameObject());
            point->tag = scene.controller->tag;
        }
        // The young and the point were made after the scene had loaded, so they get a frame before
        // the mount sends the young on its way.
        scene.world.frame(kFrame);
        scene.mountIt();
        Transform* expected = withPoint ? &point->transform() : &scene.animal->transform();
        auto* ai = young.getComponent<AnimalAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->target(), expected) << (withPoint ? "with" : "without") << " point";
    }
}

TEST(CommonEventManager, AButtonDelayLocksTheSelectedControlAndEachDelayFreesItsOwn) {
    InputScene scene;
    scene.build();
    auto& system = scene.world.module<EventSystem>();
    scene.events->buttonInteractionDelay(1); // nothing selected: nothing happens
    EXPECT_TRUE(scene.jump->interactable);
    // The delay takes its control from the selection at the moment of the call, so selecting the
    // attack button next must not change which one the first delay frees.
    system.setSelectedGameObject(&scene.jump->gameObject());
    scene.events->buttonInteractionDelay(1);
    system.setSelectedGameObject(&scene.attack->gameObject());
    run(scene.world, 0.5);
    scene.events->buttonInteractionDelay(1);
    EXPECT_FALSE(scene.jump->interactable);
    EXPECT_FALSE(scene.attack->interactable);
    // Jump was locked at 0 s and is due at 1 s, attack at 0.5 s and due at 1.5 s. The checks at
    // 1.05 s and 1.55 s show the first free while the second is still locked, then both free.
    run(scene.world, 0.55);
    EXPECT_TRUE(scene.jump->interactable);
    EXPECT_FALSE(scene.attack->interactable);
    run(scene.world, 0.5);
    EXPECT_TRUE(scene.attack->interactable);
}

} // namespace
} // namespace wr
