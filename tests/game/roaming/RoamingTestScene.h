/*
 * Builds the stage that the roaming tests share and offers helpers to pass time, list living
 * animals by role and book deaths. Preferences and configure are set before start(), which stores
 * the mode, loads the scene, runs one frame and then begins recording panel updates. The other
 * helpers go through the manager's Instance, so they need a start() that succeeded.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/prefs/PrefsStore.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/roaming/RoamingManager.h"
#include "game/roaming/RoamingScene.h"
#include "game/state/PrefsConstants.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalTemplates.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wr::roamingtest {

inline constexpr double kFrame = 1.0 / 60;

using test::withContent;

// Flat ground with a navigation mesh, the rider at the centre, the language table, and the
// roaming managers as the gameplay scene builds them; `configure` changes the authored
// values before the scene starts.
class RoamingScene {
public:
    World world{withContent()};
    std::function<void(RoamingManager&)> configure;
    // One entry for each signal: a copy of the remaining targets, and true when a new wave lays
    // the panel out or false when a kill updates it.
    std::vector<std::pair<AnimalTargetCounts, bool>> panelUpdates;
    // Declared after the world it listens to, so it is built later and destroyed earlier.
    test::LogCapture logged{world};

    void start(int mode) {
        // Stored before the load, because the mode decides what the scene sets up; in free mode,
        // for instance, there is no experience manager.
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, mode);
        world.registerScene("Roaming", [this](World& w) {
            GameObject& ground = w.createObject("Ground");
            ground.transform().setLocalScale({200, 1, 200});
            ground.addComponent<NavMeshSource>().shape = NavMeshSource::Shape::Plane;
            w.createObject("LocalizationManager").addComponent<LocalizationManager>();
            GameObject& rider = w.createObject("Player");
            GameObject& canvas = w.createObject("Canvas");
            std::vector<RoamingAnimal> opponents;
            // Every kind except the horses can be an opponent, so configure may name any of them
            // in its pairs and pools.
            for (AnimalName kind : allAnimalNames())
                if (!isHorse(kind)) opponents.push_back({kind, opponentTemplate(kind)});
            RoamingManager& roaming = buildRoaming(w, canvas, rider, opponents);
            if (configure) configure(roaming);
        });
        ASSERT_TRUE(world.loadSceneNow("Roaming"));
        world.frame(kFrame);
        // Connected after the load, when the manager exists; updates sent during the load or the
        // first frame are not recorded.
        panels_ = manager().questTargetsChanged.connect(
            [this](const AnimalTargetCounts& t, bool fromStart) { panelUpdates.emplace_back(t, fromStart); });
    }
    RoamingManager& manager() { return *RoamingManager::Instance.get(); }
    void run(double seconds) { test::runFor(world, seconds, kFrame); }
    // Traffic is told from quest animals by the suffix of the object's name. Entries whose object
    // is gone yield null and are skipped.
    std::vector<AnimalController*> alive(bool traffic) {
        std::vector<AnimalController*> found;
        for (auto& o : manager().currentlyAliveAnimalsList)
            if (GameObject* g = o.get()) {
                const bool isTraffic = g->name.ends_with(RoamingManager::kTrafficSuffix);
                if (isTraffic == traffic) found.push_back(g->getComponentInChildren<AnimalController>());
            }
        return found;
    }
    // The death as the game controller books it.
    void kill(AnimalController& animal) {
        // The death is booked before the check, so that the check judges the counts without this
        // animal.
        manager().opponentAnimalDied(animal.gameObject());
        manager().generateNewQuestIfNeeded();
    }
    std::vector<AnimalName> kinds(const std::vector<AnimalController*>& animals) {
        std::vector<AnimalName> out;
        for (auto* a : animals) out.push_back(a->animalName);
        return out;
    }

private:
    // As the last member it is destroyed first, before the vector its callback writes to and
    // before the world.
    Connection panels_;
};

} // namespace wr::roamingtest
