/*
 * Tests the controls in the real gameplay scene, from a key press through the shortcut router and
 * the on-screen button to the animal, the weapon or the AI. The fixture's load stores the mode,
 * loads the scene, clicks away the objective screen and then makes the router. Everything else in
 * the fixture relies on that having run. Later tests cover which mode wires the call button, and
 * the distances at which wild animals chase or flee.
 */
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ControlShortcuts.h"
#include "engine/render/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/control/AnimalInputHandler.h"
#include "game/control/WeaponManager.h"

#include "game/gameplay/GameController.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/game/control/ControlTestSupport.h"
#include "tests/support/Content.h"

#include <SDL2/SDL_events.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace controltest;
using P = PrefsConstants;

SDL_Event keyDown(SDL_Keycode sym) {
    // Zeroed first, so the event carries the key alone, with no modifier and no repeat count.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// The real gameplay scene, past its objective screen, with the window's keyboard.
class GamePlayControls : public ::testing::Test {
protected:
    World world{test::withContent()};

    void load(int mode) {
        registerGameplayScenes(world);
        // Mode and level are read from the preferences, so they must be stored before the scene
        // loads.
        world.prefs().setInt(P::SELECTED_MODE, mode);
        world.prefs().setInt(P::SELECTED_LEVEL, 0);
        ASSERT_TRUE(world.loadSceneNow(P::GAME_PLAY_SCENE_NAME));
        world.frame(kFrame);
        // A button that is not there is passed over, so the same steps serve the different modes.
        // The frame after it lets the click take effect before the next button is looked for.
        if (GameObject* skip = world.find("ObjectiveCanvas/ObjectiveScreen/Box/SkipButton"))
            skip->getComponent<Button>()->onClick();
        world.frame(kFrame);
        // OK gives the opponents their AI back.
        if (GameObject* ok = world.find("ObjectiveCanvas/ObjectiveScreen/Box/OkButton"))
            ok->getComponent<Button>()->onClick();
        world.frame(kFrame);
        // The router is null until this line, so press may only be used after load. A test that
        // loads again gets a new router.
        router = std::make_unique<InputRouter>(world, defaultControlShortcuts());
        router->setWindowSize({1280, 720}, {1280, 720});
    }
    AnimalController& partner() {
        // The instance and its partner exist only once the scene is loaded, and neither is checked
        // here.
        return *GameController::Instance->playerPartnerAnimal->getComponent<AnimalController>();
    }
    Rider& rider() { return *world.findObjectOfType<Rider>(); }
    void press(SDL_Keycode key) {
        router->handle(keyDown(key));
        // The frame lets the scene act on the key before the test looks at the result.
        world.frame(kFrame);
    }
    Button* control(const char* name) {
        GameObject* o = world.find(std::string("ControlCanvas/") + name);
        return o ? o->getComponent<Button>() : nullptr;
    }
    // Puts the animal `metres` straight ahead of the rider, on the ground.
    AnimalAI& place(GameObject& animal, float metres) {
        const Vec3 at = rider().transform().position() + Vec3{0, 0, metres};
        // The agent is moved along with the transform so that the two agree on where the animal
        // stands. Negative metres put it behind the rider, and the animal must have an AnimalAI.
        if (auto* agent = animal.getComponent<NavMeshAgent>()) agent->warp(at);
        animal.transform().setPosition(at);
        return *animal.getComponent<AnimalAI>();
    }

    std::unique_ptr<InputRouter> router;
};

TEST_F(GamePlayControls, TheWindowsShortcutsPressTheRidingAndWeaponControls) {
    load(0);
    // Seats the rider without the time taken by climbing on. The horse is then at run, which the
    // speed steps below start from.
    rider().mountAtOnce(*partner().gameObject().getComponent<Mountable>());
    world.frame(kFrame);
    AnimalController& horse = partner();
    press(SDLK_SPACE);
    EXPECT_TRUE(horse.jump);
    press(SDLK_f);
    EXPECT_TRUE(horse.attack1);
    press(SDLK_e);
    // The frame inside press may already have turned the request into a running action, so either
    // state counts.
    EXPECT_TRUE(horse.action || horse.currentAction()) << "asked for the action";
    ASSERT_TRUE(horse.isRun());
    press(SDLK_LSHIFT);
    EXPECT_TRUE(horse.isTrot());
    // Shift takes one step of the speed cycle, from run to trot, while this key goes straight to
    // walk from whatever speed is set.
    press(SDLK_r); // the run/walk toggle goes off
    EXPECT_TRUE(horse.isWalk());
    press(SDLK_q);
    EXPECT_EQ(WeaponManager::Instance->getCurrentWeaponType(), WeaponType::Gun);

    rider().dismount();
    world.frame(kFrame);
    // Moves the rider 20 metres away from the horse before calling it, so that the call is made
    // from a distance.
    rider().transform().setPosition(rider().transform().position() + Vec3{0, 0, -20});
    press(SDLK_c);
    EXPECT_EQ(horse.gameObject().getComponent<MountAI>()->target(), &rider().transform());
}

TEST_F(GamePlayControls, OnlyLevelModeWiresTheCallButton) {
    struct Case {
        int mode;
        bool wired;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        // The same world is loaded again for each mode, so the button and the partner are looked
        // up afresh after each load.
        load(c.mode);
        Button* call = control("CallAnimalButton");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->gameObject().activeSelf(), c.wired) << "mode " << c.mode;
        call->onClick(); // pressed from code, so a hidden button is pressed too
        // Both sides are true or false: the rider must be the target where the button is wired,
        // and must not be where it is not.
        EXPECT_EQ(partner().gameObject().getComponent<MountAI>()->target() == &rider().transform(), c.wired)
            << "mode " << c.mode;
    }
}

TEST_F(GamePlayControls, HarmfulAnimalsComeWithinThirtyAndFearfulOnesFleeWithinTen) {
    load(0);
    GameObject& nearHyena = world.instantiate(opponentTemplate(AnimalName::Hyena));
    GameObject& farHyena = world.instantiate(opponentTemplate(AnimalName::Hyena));
    // The four distances lie on both sides of the limits: 25 and 35 metres around thirty for the
    // hyenas, 8 and 14 around ten for the gazelles.
    AnimalAI& coming = place(nearHyena, 25);
    AnimalAI& staying = place(farHyena, -35);
    std::vector<AnimalAI*> gazelles;
    // The hyenas are made for this test, but the gazelles are those the level already has, so at
    // least two must be found.
    for (AnimalController* a : world.findObjectsOfType<AnimalController>())
        if (a->animalName == AnimalName::Gazelle) gazelles.push_back(a->gameObject().getComponent<AnimalAI>());
    ASSERT_GE(gazelles.size(), 2u);
    AnimalAI& fleeing = place(gazelles[0]->gameObject(), 8);
    AnimalAI& calm = place(gazelles[1]->gameObject(), -14);
    // What each did at some point of the next second: a fleeing gazelle runs out of the
    // ten metres within it and calms down again.
    auto did = [](AnimalAI& ai, AnimalAI::Activity what, bool& seen) { seen |= ai.activity() == what; };
    bool chased = false, farChased = false, fled = false, calmFled = false;
    for (int i = 0; i < 60; ++i) {
        world.frame(kFrame);
        did(coming, AnimalAI::Activity::Chasing, chased);
        did(staying, AnimalAI::Activity::Chasing, farChased);
        did(fleeing, AnimalAI::Activity::Fleeing, fled);
        did(calm, AnimalAI::Activity::Fleeing, calmFled);
    }
    EXPECT_TRUE(chased);
    EXPECT_FALSE(farChased);
    EXPECT_TRUE(fled);
    EXPECT_FALSE(calmFled);
    // It began 8 metres from the rider, so more than 10 means it really ran and did not just
    // change state. The hyena is checked the other way, against its starting 25.
    EXPECT_GT(distance(fleeing.transform().position(), rider().transform().position()), 10.0f) << "ran away";
    EXPECT_LT(distance(coming.transform().position(), rider().transform().position()), 25.0f) << "came closer";
}

} // namespace
} // namespace wr
