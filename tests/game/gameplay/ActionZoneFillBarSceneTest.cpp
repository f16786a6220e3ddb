/*
 * Loads the full gameplay scene for a chosen level and checks how it was assembled, not how it
 * plays. The loader registers the scenes, writes the mode and level to the prefs, loads the scene
 * and runs one frame; options such as the debug tools must be set between building the loader and
 * calling load(). The checks cover the action zones of three levels, the debug canvas with its log
 * console, and the sound objects of the animals and the rider.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio_text/AnimalSoundManager.h"
#include "game/audio_text/AnimalSoundPlayer.h"
#include "game/audio_text/SoundsManager.h"
#include "game/gameplay/ActionZoneFillBar.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayScenes.h"
#include "game/ui/debug/Test.h"
#include "game/ui/debug/UpdateLogInText.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/Rider.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;
using P = PrefsConstants;

// The world is declared before the log capture, which is built from it; members are constructed in
// this order and destroyed in reverse.
struct GamePlayLoad {
    World world{withContent()};
    test::LogCapture logLines{world};

    GamePlayLoad() { registerGameplayScenes(world); }
    // The level counts from 0, and mode 0 is the level mode. Both prefs must be written before the
    // load, as the scene is set up from them.
    void load(int level) {
        world.prefs().setInt(P::SELECTED_MODE, 0);
        world.prefs().setInt(P::SELECTED_LEVEL, level);
        ASSERT_TRUE(world.loadSceneNow(P::GAME_PLAY_SCENE_NAME));
        world.frame(kFrame);
    }
};

TEST(ActionZoneFillBarScene, EveryLevelActionHasAZoneWithAHiddenBarAndTheLevelsDelay) {
    struct Case {
        int level;
        ActionsType action;
        float delay;
    };
    for (const Case c :
         {Case{1, ActionsType::DRINK, 0}, Case{4, ActionsType::EAT, 1}, Case{7, ActionsType::SWIM, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        GamePlayLoad g;
        g.load(c.level);
        std::vector<ActionZoneFillBar*> zones;
        // Saved levels count from 0 while the scene objects count from 1, so level 7, the swim, is
        // looked up as "Level8".
        g.world.find("Level" + std::to_string(c.level + 1))->getComponentsInChildren(zones);
        ASSERT_EQ(zones.size(), 1u);
        const ActionZoneFillBar& zone = *zones[0];
        EXPECT_EQ(zone.actionType, c.action);
        // A zone holds its action in two enums, one for the level's task and one for the animal.
        // They are separate fields, so they must be kept in agreement.
        EXPECT_EQ(zone.action, toActionKind(c.action));
        EXPECT_FLOAT_EQ(zone.actionDelay, c.delay);
        GameObject* inner = zone.actionBarStatusInner.get();
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(inner->parent(), nullptr);
        // The zone refers to the fill, and the whole bar is the fill's parent. It is the parent
        // that has to start hidden.
        EXPECT_FALSE(inner->parent()->activeSelf());
        EXPECT_FLOAT_EQ(zone.transform().localScale().y, 1);
    }
}

TEST(ActionZoneFillBarScene, TheDebugCanvasIsInactiveUnlessTheAppAsksForIt) {
    for (const bool debug : {false, true}) {
        GamePlayLoad g;
        // Set before the load, because the canvas gets its state while the scene is set up.
        g.world.module<GamePlayOptions>().debugTools = debug;
        g.load(0);
        GameObject* canvas = g.world.find("DebugCanvas");
        // The canvas is there in both cases and differs just in being active, so code may look it
        // up without asking for the debug tools first.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->activeSelf(), debug);
        // The wr:: is needed: inside a TEST body the plain name Test means GoogleTest's own base
        // class.
        EXPECT_NE(canvas->getComponent<wr::Test>(), nullptr);
        EXPECT_NE(g.world.find("DebugCanvas/Console")->getComponent<UpdateLogInText>(), nullptr);
    }
}

TEST(ActionZoneFillBarScene, AShownConsoleMirrorsTheLog) {
    GamePlayLoad g;
    g.world.module<GamePlayOptions>().debugTools = true;
    g.load(0);
    g.world.log().write("hello console");
    auto* console = g.world.find("DebugCanvas/Console")->getComponent<UpdateLogInText>();
    // The console ends each entry with a line break, so the search includes it. Searching instead
    // of comparing leaves room for lines logged during the load.
    EXPECT_NE(console->textBox->text.find("hello console\n"), std::string::npos);
}

TEST(ActionZoneFillBarScene, SoundManagersAndEverySpawnedAnimalsSoundPlayersAreInTheScene) {
    GamePlayLoad g;
    g.load(0);
    EXPECT_TRUE(SoundsManager::Instance);
    ASSERT_TRUE(AnimalSoundManager::Instance);
    EXPECT_NE(AnimalSoundManager::Instance->player.get(), nullptr);
    // The count keeps the loop from passing on an empty scene.
    int animals = 0;
    for (AnimalController* animal : g.world.findObjectsOfType<AnimalController>()) {
        ++animals;
        auto* animator = animal->gameObject().getComponentInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr) << animal->gameObject().name;
        EXPECT_NE(animator->getBehaviour<AnimalSoundPlayer>(), nullptr) << animal->gameObject().name;
    }
    EXPECT_GE(animals, 3); // the player's horse and at least two gazelles
    auto* rider = g.world.findObjectOfType<Rider>();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->callAnimalClip, nullptr);
    ASSERT_NE(rider->audioSource.get(), nullptr);
    // The call clip is already set on the audio source, so the two fields must name the same clip.
    EXPECT_EQ(rider->audioSource->clip, rider->callAnimalClip);
}

} // namespace
} // namespace wr
