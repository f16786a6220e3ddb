/*
 * Builds a small gameplay scene around a real GameController, for tests that need its behaviour
 * without the full scene. A test sets the levels hook, calls start(), and reaches the rider, the
 * player's animal and the opponents through the accessors. Loading runs the private builder, which
 * makes the objects, fills the controller's references and lists, and calls the hook last; the
 * frame that follows starts the controller. Levels made with addLevel() can be given opponent
 * spawn points by addSpawn().
 */
#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/visual/Camera.h"
#include "game/gameplay/GameController.h"
#include "game/state/AnimalSpawnTransformPoint.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/FreeLookCamera.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace wr::gameplaytest {

// An opponent whose navigation AI is off, as while the objective screen shows, so what a
// set-up test sees is where the controller put it.
inline ObjectTemplate standingStill(ObjectTemplate animal) {
    // Wraps the template's own builder. The old function is moved into the capture before the new
    // one is assigned, so the wrapper calls the original and not itself. Animals without a
    // navigation AI pass through unchanged.
    animal.build = [build = std::move(animal.build)](World& world) -> GameObject& {
        GameObject& made = build(world);
        if (auto* ai = made.getComponent<AnimalAI>()) ai->setEnabled(false);
        return made;
    };
    return animal;
}

// A small gameplay scene put together the way the real builder does it: ground, rider,
// camera rig, panels, clothes, skies, animal lists, two roaming starts and whatever levels
// the test adds in `levels`. The scene is "Mini"; start() loads it and runs one frame, which
// starts the controller.
class ControllerScene {
public:
    // Must stay ahead of logLines, which is built from it.
    World world{withContent()};
    test::LogCapture logLines{world};
    // Adds the test's levels (and anything else) to the controller before it wakes.
    std::function<void(ControllerScene&, GameController&)> levels;

    // The builder captures this and runs at load time, not here, so the hook may still be set
    // after construction. For the same reason a scene object must not be copied or moved.
    ControllerScene() {
        world.registerScene("Mini", [this](World& w) { build(w); });
        // Left empty so that a completed game has a scene to go to without building the real one.
        world.registerScene(PrefsConstants::GAME_COMPLETE_SCENE_NAME, [](World&) {});
    }

    // Valid from start() until the controller is destroyed; before or after that there is no
    // instance to dereference.
    GameController& controller() const { return *GameController::Instance.get(); }

    void start() {
        world.loadSceneNow("Mini");
        world.frame(kFrame);
    }

    // A level whose root, start places and "AnimalsToKill" holder are made here.
    LevelInfo& addLevel(GameController& c, AnimalName playerAnimal = AnimalName::Horse1) {
        // The next free index sets the name and the place, spacing levels 10 apart in x. The
        // second level has index 1, is called "Level2", and has its start places at x 10, 12 and
        // 14.
        const int index = static_cast<int>(c.levelInfo.size());
        GameObject& root = world.createObject("Level" + std::to_string(index + 1));
        LevelInfo level;
        level.levelObject.reset(&root);
        level.playerTransform.reset(&place(root, "PlayerStart", {10.0f * index, 0, 0}, 90));
        level.animalTransform.reset(&place(root, "AnimalStart", {10.0f * index + 2, 0, 0}, 45));
        level.animalChildTransform.reset(&place(root, "AnimalChildStart", {10.0f * index + 4, 0, 0}, 0));
        GameObject& holder = world.createObject("AnimalsToKill", &root);
        holder.tag = "AnimalsToKill";
        level.playerAnimal = playerAnimal;
        root.setActive(false);
        c.levelInfo.push_back(std::move(level));
        // The reference points into the controller's list, and adding another level may move the
        // elements. Finish with one level before adding the next.
        return c.levelInfo.back();
    }

    // The level must come from addLevel(), which makes the holder that is dereferenced here. The
    // position is local to that holder, and the point faces 180 degrees.
    GameObject& addSpawn(LevelInfo& level, AnimalName kind, Vec3 at) {
        GameObject* holder = level.levelObject->find("AnimalsToKill");
        GameObject& point = place(*holder, std::string(toString(kind)) + "Spawn", at, 180);
        point.addComponent<AnimalSpawnTransformPoint>().animalName = kind;
        return point;
    }

    // Position and yaw are local to the parent, so a nested place moves and turns with it.
    GameObject& place(GameObject& parent, const std::string& name, Vec3 at, float yaw) {
        GameObject& o = world.createObject(name, &parent);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles({0, yaw, 0});
        return o;
    }

    GameObject* rider() const { return world.find("Player"); }
    GameObject* rig() const { return world.find("PlayerCamera"); }
    GameObject* partner() const { return controller().playerPartnerAnimal.get(); }

    // The player climbs on their animal at once, so kills of the level count.
    void mountPartner() {
        auto* mount = partner()->getComponent<Mountable>();
        rider()->getComponent<Rider>()->mountAtOnce(*mount);
    }

    // The first live animal of that kind that is not the player's.
    AnimalController* opponent(AnimalName kind) const {
        // Skipping the dead lets repeated kills move on to the next animal of a kind. Skipping the
        // partner matters when the opponent is of the same kind as the player's animal. Gives null
        // when none is left.
        for (AnimalController* a : world.findObjectsOfType<AnimalController>())
            if (a->animalName == kind && !a->isDead() && &a->gameObject() != partner()) return a;
        return nullptr;
    }

    void kill(AnimalName kind) {
        AnimalController* victim = opponent(kind);
        ASSERT_NE(victim, nullptr) << "no live " << toString(kind);
        // The damage equals the health the victim has left, so one hit is enough whatever its
        // kind.
        victim->getDamaged({victim->health});
    }

    // The same material object that the controller holds, so a test can see what the controller
    // does to the clothes. It is null until the scene has been built.
    std::shared_ptr<Material> clothes;

private:
    // Runs inside the load, before the controller starts. Everything the controller refers to has
    // to be in place by the end of this function.
    void build(World& w) {
        GameObject& ground = w.createObject("Ground");
        ground.transform().setLocalScale({120, 1, 120});
        ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;

        GameObject& rider = w.createObject("Player");
        rider.tag = "Player";
        rider.addComponent<Rider>();
        GameObject& rig = w.createObject("PlayerCamera");
        rig.transform().setLocalPosition({0, 3, -6});
        rig.addComponent<FreeLookCamera>().setTarget(&rider.transform());
        GameObject& view = w.createObject("Main Camera", &rig);
        view.tag = "MainCamera";
        view.addComponent<Camera>();

        GameObject& object = w.createObject("GameController");
        auto& c = object.addComponent<GameController>();
        c.player.reset(&rider);
        c.playerCamera.reset(&rig);
        for (const char* name : {"GameCompletedScreen", "GameFailedScreen", "TimesUpScreen", "TimerBackground"}) {
            GameObject& panel = w.createObject(name);
            // The panels start hidden, so one that is active later was shown during the game.
            panel.setActive(false);
        }
        c.GameCompletedScreen.reset(w.find("GameCompletedScreen"));
        c.GameFailedScreen.reset(w.find("GameFailedScreen"));
        c.TimesUpScreen.reset(w.find("TimesUpScreen"));
        c.timerBackground.reset(w.find("TimerBackground"));

        clothes = std::make_shared<Material>("PlayerClothes");
        c.playerClothesMaterial = clothes;
        for (const char* name : {"Red", "Blue", "Green"})
            c.playerClothesTexture.push_back(std::make_shared<Texture>(Texture{name, {}, 0, 0}));
        for (const char* name : {"Dawn", "Dusk"}) c.skyboxes.push_back(std::make_shared<Material>(name));

        // Three kinds can be ridden, but the list of young below has just Horse1 and Lion, so
        // Horse2 is the kind without a young one.
        for (AnimalName kind : {AnimalName::Horse1, AnimalName::Horse2, AnimalName::Lion}) {
            PlayerAnimal entry;
            entry.animalName = kind;
            entry.animal = playerAnimalTemplate(kind);
            c.playerAnimalArray.push_back(std::move(entry));
        }
        for (AnimalName kind : {AnimalName::Horse1, AnimalName::Lion})
            c.playerAnimalChildArray.push_back({kind, youngAnimalTemplate(kind)});
        for (AnimalName kind : {AnimalName::Zebra, AnimalName::Gazelle})
            c.opponentAnimalsArray.push_back({kind, standingStill(opponentTemplate(kind))});

        GameObject& starts = w.createObject("RoamingStarts");
        for (int i = 0; i < 2; ++i) {
            // The two starts differ in place and direction so a test can tell which was used: the
            // first is at z 30 with the player turned 30 degrees, the second at z 40 with 60.
            GameObject& start = place(starts, "Start" + std::to_string(i + 1), {0, 0, 30.0f + 10 * i}, 0);
            TransformInfo info;
            info.playerTransform.reset(&place(start, "Player", {}, 30.0f * (i + 1)));
            info.animalTransform.reset(&place(start, "Animal", {2, 0, 0}, 0));
            info.animalChildTransform.reset(&place(start, "AnimalChild", {4, 0, 0}, 0));
            c.roamingInfo.transformInfo.push_back(std::move(info));
        }
        c.roamingModeLocalizedObjective = "roaming_objective";
        c.roamingModeGameplayHelpText = "roaming_help";
        c.freeModeObjective = "free_objective";
        c.freeModeGamePlayHelpText = "free_help";
        // Comes last so that the hook finds the lists and panels filled and may change them. With
        // no hook set the controller simply has no levels, which leaves the roaming starts.
        if (levels) levels(*this, c);
    }
};

} // namespace wr::gameplaytest
