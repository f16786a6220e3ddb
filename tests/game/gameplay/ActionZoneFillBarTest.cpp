/*
 * Tests the bar that fills while an animal performs an action in a zone, from the button press to
 * the zone's removal. The helper builds a one-task level, puts the player's animal into the zone
 * by calling its trigger handler, and presses the action by calling the zone. After a start delay,
 * repeated steps raise the fill; a full bar reports to the game controller, hides and later
 * removes its zone, while steering cancels the steps and keeps the partial fill. Most tests use
 * large fill rates so that single steps can be told apart in time.
 */
#include "game/gameplay/ActionZoneFillBar.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/gameplay/ControllerTestScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using namespace gameplaytest;

// A level-mode game whose only task is one drink, with a drinking zone away from the
// player's animal; the animal is put into the zone by hand, so no physics step decides it.
struct FillBarGame {
    ControllerScene scene;
    // Delay and rate are copied into the zone while the scene loads, so a test must set them
    // before start(); later changes have no effect.
    float actionDelay = 0;
    float fillRate = 0.002f;

    // Loads the scene with the zone in its first level, then places the animal in the zone. With
    // withController false the controller is destroyed afterwards, not left out, because the level
    // and the player's animal come from it.
    void start(bool withController = true) {
        scene.world.prefs().setInt(PrefsConstants::SELECTED_MODE, 0);
        scene.world.prefs().setInt(PrefsConstants::SELECTED_LEVEL, 0);
        scene.levels = [this](ControllerScene& s, GameController& c) {
            LevelInfo& level = s.addLevel(c);
            ActionsToPerfom drink;
            drink.actionType = ActionsType::DRINK;
            level.actionsToPerform.push_back(std::move(drink));
            buildZone(s.world, *level.levelObject);
        };
        scene.start();
        GameObject* partner = scene.controller().playerPartnerAnimal.get();
        ASSERT_NE(partner, nullptr);
        // Kept in a Ref of its own because scene.controller() cannot be used once the controller
        // has been destroyed, and the tests still need the animal then.
        animal_.reset(partner->getComponent<AnimalController>());
        ASSERT_NE(zone(), nullptr);
        zone()->onTriggerEnter(*partner->getComponent<BoxCollider>());
        if (!withController) {
            scene.world.destroy(scene.controller().gameObject());
            // The frame lets the destruction take effect before Instance is checked.
            scene.world.frame(kFrame);
            ASSERT_FALSE(GameController::Instance);
        }
    }

    void buildZone(World& world, GameObject& parent) {
        GameObject& o = world.createObject("DrinkZone", &parent);
        o.transform().setLocalPosition({60, 0, 60});
        // Uneven, so a fill that copies the wrong axes shows.
        o.transform().setLocalScale({1, 2, 3});
        o.addComponent<BoxCollider>().setTrigger(true);
        GameObject& bar = world.createObject("ActionBar", &o);
        GameObject& inner = world.createObject("Fill", &bar);
        bar.setActive(false);
        auto& z = o.addComponent<ActionZoneFillBar>();
        z.action = ActionKind::Drink;
        z.actionType = ActionsType::DRINK;
        z.actionDelay = actionDelay;
        z.actionBarFillRate = fillRate;
        // The zone is handed just the fill. The bar it shows and hides is the fill's parent, so
        // the two objects must stay nested this way.
        z.actionBarStatusInner.reset(&inner);
    }

    // Gives null once the zone has been removed, which the removal test relies on.
    ActionZoneFillBar* zone() const { return scene.world.findObjectOfType<ActionZoneFillBar>(true); }
    AnimalController* animal() const { return animal_.get(); }
    GameObject* bar() const { return scene.world.find("Level1/DrinkZone/ActionBar"); }
    Vec3 fillScale() const { return scene.world.find("Level1/DrinkZone/ActionBar/Fill")->transform().localScale(); }
    // Also false when there is no controller, so without one this says nothing about whether the
    // bar was filled.
    bool performed() const {
        const GameController* c = GameController::Instance.get();
        return c && c->levelInfo[0].actionsToPerform[0].isActionPerformedYet;
    }

    // The player presses the action button; the zone starts its action in the next frame.
    void pressAction() {
        zone()->startEating(animal());
        scene.world.frame(kFrame);
    }
    void run(double seconds) { gameplaytest::run(scene.world, seconds); }

    Ref<AnimalController> animal_;
};

TEST(ActionZoneFillBar, ActionStartWritesBothLinesInOrder) {
    FillBarGame g;
    g.start();
    g.pressAction();
    ASSERT_TRUE(g.animal()->currentAction().has_value());
    const auto& lines = g.scene.logLines.lines;
    auto listener = std::find(lines.begin(), lines.end(), "On Action LIstener");
    ASSERT_NE(listener, lines.end());
    // The search starts at the first line's position, so it succeeds only if the delay line was
    // logged after the listener line.
    EXPECT_NE(std::find(listener, lines.end(), "On Action Delay"), lines.end());
}

TEST(ActionZoneFillBar, TheBarShowsAfterTheDelayAndTheFirstStepComesLater) {
    // Seconds after the action starts: when the bar shows, and when the first step lands.
    struct Case {
        float delay;
        double barShown;
        double firstStep;
    };
    // The delay counts twice before the first step, which lands at 2 + 2 × delay seconds: 2 for no
    // delay, 4 for 1 and 3 for 0.5. The bar itself appears after a single delay.
    for (const Case c : {Case{0, 0, 2}, Case{1, 1, 4}, Case{0.5f, 0.5f, 3}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        FillBarGame fresh;
        fresh.actionDelay = c.delay;
        fresh.start();
        fresh.pressAction();
        // Without a delay the bar is already up after the frame run by pressAction(), so there is
        // no hidden phase to check.
        if (c.barShown > 0) {
            EXPECT_FALSE(fresh.bar()->activeSelf());
            fresh.run(c.barShown - 0.05);
            EXPECT_FALSE(fresh.bar()->activeSelf());
            fresh.run(0.1);
        }
        EXPECT_TRUE(fresh.bar()->activeSelf());
        // Stops 0.1 s short of the first step, and the next run ends 0.1 s after it. For a delay
        // of 1 these moments are 0.95 + 0.1 + 2.85 = 3.9 s and 4.1 s.
        fresh.run(c.firstStep - c.barShown - 0.15);
        EXPECT_FLOAT_EQ(fresh.zone()->actionBarFillStatus, 0);
        fresh.run(0.2);
        EXPECT_GT(fresh.zone()->actionBarFillStatus, 0);
    }
}

TEST(ActionZoneFillBar, AtTheDefaultRateAboutFiveHundredStepsFillTheBar) {
    FillBarGame g;
    g.start();
    ActionZoneFillBar& z = *g.zone();
    int steps = 0;
    // Float sums of 0.002 fall just short of 1 after 500 steps; the 501st fills the bar.
    for (; steps < 500; ++steps) {
        // Steps are called directly, so neither the start delay nor the frame time affects the
        // count.
        z.updateActionBar();
        // Only x follows the fill. The 2 and 3 expected for y and z are the zone's own scale, as
        // the fill object was created without a scale of its own.
        EXPECT_FLOAT_EQ(g.fillScale().x, z.actionBarFillStatus) << "step " << steps;
        EXPECT_FLOAT_EQ(g.fillScale().y, 2);
        EXPECT_FLOAT_EQ(g.fillScale().z, 3);
    }
    EXPECT_NEAR(z.actionBarFillStatus, 1.0f, 1e-3f);
    EXPECT_FALSE(g.performed());
    z.updateActionBar();
    EXPECT_TRUE(g.performed());
    // The step that fills the bar also sets the fill back to 0, so a full bar is recognised by the
    // report and not by a status of 1.
    EXPECT_FLOAT_EQ(z.actionBarFillStatus, 0);
    EXPECT_FLOAT_EQ(g.fillScale().x, 0);
}

// 0.002 added every 0.002 s: the steps that fall due within one frame all run in it, so
// the bar fills in about a second after the 2 s start delay (501 float steps reach 1).
TEST(ActionZoneFillBar, ADefaultBarFillsInAboutASecondAfterTheStartDelay) {
    FillBarGame g;
    g.start();
    g.pressAction();
    g.run(2 + 0.9);
    EXPECT_FALSE(g.performed());
    // 0.9 s of steps 0.002 s apart make about 450 steps, or a fill near 0.9.
    EXPECT_GT(g.zone()->actionBarFillStatus, 0.8f);
    g.run(0.2);
    EXPECT_TRUE(g.performed());
}

TEST(ActionZoneFillBar, SteeringCancelsAndTheNextStartContinuesFromThePartialFill) {
    FillBarGame g;
    g.fillRate = 0.1f;
    g.start();
    g.pressAction();
    // The rate is both the size of a step and the seconds between steps. At 0.1 the steps fall at
    // 2, 2.1, 2.2 and 2.3 s, leaving about 0.4 after 2.35 s.
    g.run(2 + 0.35);
    const float partial = g.zone()->actionBarFillStatus;
    ASSERT_GT(partial, 0.1f);
    ASSERT_LT(partial, 1.0f);

    g.animal()->setMovementInput({0, 1});
    // Steering is noticed when a step falls due. 0.2 s is longer than the 0.1 s between steps, so
    // at least one has run.
    g.run(0.2);
    EXPECT_FALSE(g.bar()->activeSelf());
    EXPECT_FALSE(g.zone()->isInvoking("updateActionBar"));
    EXPECT_FLOAT_EQ(g.zone()->actionBarFillStatus, partial);

    g.animal()->setMovementInput({});
    g.pressAction();
    EXPECT_TRUE(g.bar()->activeSelf());
    EXPECT_FLOAT_EQ(g.zone()->actionBarFillStatus, partial);
    g.run(2.05);
    // The 2 s start delay applies again after a restart. 2.05 s therefore hold one step, which
    // adds 0.1 to the kept fill; the next would come at 2.1 s.
    EXPECT_NEAR(g.zone()->actionBarFillStatus, partial + 0.1f, 1e-5f);
    EXPECT_FALSE(g.performed());
}

TEST(ActionZoneFillBar, SteeringDuringTheStartDelayCancelsOnlyAtTheFirstStep) {
    FillBarGame g;
    g.fillRate = 0.1f;
    g.start();
    g.pressAction();
    g.animal()->setMovementInput({0, 1});
    // No step runs before 2 s, so nothing looks at the steering yet and the bar stays up with its
    // steps still scheduled.
    g.run(1.9);
    EXPECT_TRUE(g.bar()->activeSelf());
    EXPECT_TRUE(g.zone()->isInvoking("updateActionBar"));
    g.run(0.2);
    EXPECT_FALSE(g.bar()->activeSelf());
    EXPECT_FALSE(g.zone()->isInvoking("updateActionBar"));
    // The step that finds the animal steering cancels without adding its 0.1.
    EXPECT_FLOAT_EQ(g.zone()->actionBarFillStatus, 0);
}

TEST(ActionZoneFillBar, AFullBarReportsHidesAndRemovesTheZoneASecondLater) {
    // Without the controller there is nobody to report to, yet the bar must still hide, reset and
    // remove its zone.
    for (const bool withController : {true, false}) {
        SCOPED_TRACE(withController ? "with the game controller" : "without it");
        FillBarGame fresh;
        // Quarters add up to exactly 1 in floating point, so four steps are enough and no extra
        // one is needed as with 0.002.
        fresh.fillRate = 0.25f;
        fresh.start(withController);
        fresh.pressAction();
        // Steps at 2, 2.25, 2.5 and 2.75 seconds; the fourth fills the bar.
        fresh.run(2.8);
        ASSERT_NE(fresh.zone(), nullptr);
        EXPECT_EQ(fresh.performed(), withController);
        EXPECT_FALSE(fresh.bar()->activeSelf());
        EXPECT_FLOAT_EQ(fresh.zone()->actionBarFillStatus, 0);
        EXPECT_FLOAT_EQ(fresh.fillScale().x, 0);
        EXPECT_FALSE(fresh.zone()->isInvoking("updateActionBar"));
        // The bar is full at 2.75 s, so removal is due at 3.75 s. The checks stand at 3.7 s and
        // 3.8 s.
        fresh.run(0.9);
        EXPECT_NE(fresh.zone(), nullptr);
        fresh.run(0.1);
        EXPECT_EQ(fresh.zone(), nullptr);
    }
}

TEST(ActionZoneFillBar, TheReportCompletesALevelWhoseOnlyTaskIsTheAction) {
    FillBarGame g;
    g.fillRate = 0.25f;
    g.start();
    g.pressAction();
    // The report comes at 2.75 s and the level completes about 2 s after it, so the line must be
    // missing at 4.65 s and logged once by 4.85 s.
    g.run(2.75 + 1.9);
    EXPECT_EQ(g.scene.logLines.countExactly("Game Completed"), 0);
    g.run(0.2);
    EXPECT_EQ(g.scene.logLines.countExactly("Game Completed"), 1);
}

TEST(ActionZoneFillBar, BoundOperationsStartTheActionAndStopTheFill) {
    FillBarGame g;
    g.fillRate = 0.1f;
    g.start();
    const ComponentType& type = g.zone()->type();
    // These operations are looked up by name, as isInvoking does with "updateActionBar". Renaming
    // a method without its bound name would break such lookups.
    for (const char* name : {"updateActionBar", "startEating", "stopActionStatusBar", "removeZone"})
        EXPECT_NE(type.find(name), nullptr) << name;
    g.pressAction();
    EXPECT_TRUE(g.animal()->currentAction().has_value());
    EXPECT_TRUE(g.zone()->isInvoking("updateActionBar"));
    g.zone()->stopActionStatusBar();
    EXPECT_FALSE(g.zone()->isInvoking("updateActionBar"));
    // 3 s run past the 2 s start delay, so a step left scheduled would have raised the fill above
    // 0.
    g.run(3);
    EXPECT_FLOAT_EQ(g.zone()->actionBarFillStatus, 0);
}

} // namespace
} // namespace wr
