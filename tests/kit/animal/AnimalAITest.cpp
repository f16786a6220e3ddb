/*
 * Puts animals of different natures on a meadow with a player and checks what their AI decides. At
 * each decision the AI asks the target point provider for the player or a flee point, picks a
 * target and an activity, and moves through its NavMeshAgent; the controller then runs, walks or
 * attacks. A test calls load(), which builds the scene and refills the fixture's pointers, then
 * alternates between moving the player and decide(). The fake provider answers by plain distance,
 * so the expected choices follow from positions.
 */
#include "kit/animal/AnimalAI.h"

#include "RidingTestScene.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/ControllerInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::FakeHealth;
using kittest::kFrame;
using kittest::run;
using kittest::runUntil;
using test::LogCapture;

// What the game answers: fear within 10 m of the player, a harmful animal goes for a
// player within 30 m, flee points in turn. Counts the questions.
class FakeTargetPoints final : public Component, public TargetPointProvider {
public:
    Ref<GameObject> player;
    std::vector<Ref<GameObject>> fleePoints;
    float fearDistance = 10;
    float attackDistance = 30;
    int playerQuestions = 0;

    bool needToFear(Transform& animal) override { return near(animal, fearDistance); }
    // Null means no reason or no place to flee. Otherwise the points come in turn, so two answers
    // in a row differ when there are two points.
    Transform* getRandomTransform(Transform& animal) override {
        if (!near(animal, fearDistance) || fleePoints.empty()) return nullptr;
        return &fleePoints[next_++ % fleePoints.size()]->transform();
    }
    Transform* getPlayerTransform(Transform& animal) override {
        // Counted before the distance is checked, so a question answered with null counts as well.
        ++playerQuestions;
        return near(animal, attackDistance) ? &player->transform() : nullptr;
    }

private:
    bool near(Transform& animal, float limit) const {
        // The limit itself is still near: at exactly 10 m the animal is to fear. Without a player
        // nothing is near.
        return player && distance(animal.position(), player->transform().position()) <= limit;
    }
    std::size_t next_ = 0;
};

// Points at components owned by the world; another load() puts new ones here, so a copy taken
// before it must not be used after.
struct Herd {
    AnimalController* animal = nullptr;
    AnimalAI* ai = nullptr;
    NavMeshAgent* agent = nullptr;
};

// An 80 x 80 m meadow with the player, two flee points 30 m off and the provider.
class AnimalAITest : public ::testing::Test {
protected:
    // Loads the meadow with one animal of `nature` at `at` facing +z, its AI deciding every
    // 0.1 s, and whatever `extra` adds.
    void load(AnimalNature nature, Vec3 at, Vec3 playerAt, const std::function<void(World&)>& extra = {}) {
        // Captures by value because the world keeps the builder, while load's parameters end with
        // the call.
        world.registerScene("Meadow", [=, this](World& w) {
            kittest::addGround(w, 80);
            GameObject& p = w.createObject("Player");
            p.transform().setLocalPosition(playerAt);
            health = &p.addComponent<FakeHealth>();
            auto& body = p.addComponent<BoxCollider>();
            // A 1.8 m box centred at 0.9 m stands with its foot on the ground.
            body.setCenter({0, 0.9f, 0});
            body.setSize({0.5f, 1.8f, 0.5f});
            player = &p;

            GameObject& handler = w.createObject("TargetPoints");
            points = &handler.addComponent<FakeTargetPoints>();
            points->player.reset(&p);
            for (Vec3 flee : {Vec3{-30, 0, -30}, Vec3{30, 0, -30}}) {
                GameObject& point = w.createObject("FleePoint", &handler);
                // The parent sits at the origin, so these local positions are world positions too.
                point.transform().setLocalPosition(flee);
                points->fleePoints.emplace_back(&point);
            }
            w.module<AnimalEvents>().setTargetPointProvider(points);

            // Set before extra runs, since some tests reach herd.animal from there.
            herd = add(w, "Animal", nature, at);
            if (extra) extra(w);
        });
        world.loadSceneNow("Meadow");
    }
    // Static, so that builders which capture nothing of the fixture can add animals too.
    static Herd add(World& w, const std::string& name, AnimalNature nature, Vec3 at) {
        AnimalController& animal = kittest::addAnimal(w, name, at);
        animal.animalNature = nature;
        auto& agent = animal.gameObject().addComponent<NavMeshAgent>();
        auto& ai = animal.gameObject().addComponent<AnimalAI>();
        ai.thinkInterval = 0.1f;
        ai.wanderRadius = 0; // stands when idle, unless a test wants it to wander
        return {&animal, &ai, &agent};
    }
    Vec3 position() const { return herd.animal->transform().position(); }
    float gapToPlayer() const { return distance(position(), player->transform().position()); }
    // Long enough for at least one decision.
    void decide() { run(world, 0.15); }

    World world;
    // Built from world, so it has to come after it.
    LogCapture log{world};
    Herd herd;
    GameObject* player = nullptr;
    FakeHealth* health = nullptr;
    FakeTargetPoints* points = nullptr;
};

TEST_F(AnimalAITest, AHarmfulAnimalGoesForThePlayerOnlyWhileTheProviderOffersThem) {
    struct Case {
        const char* name;
        float gap;
        bool targets;
    };
    // From z = -15 the player stands at 15 or 15.01, on either side of the provider's 30 m limit,
    // which is itself included.
    for (const Case c : {Case{"at exactly the target range", 30.0f, true}, Case{"just beyond", 30.01f, false}}) {
        SCOPED_TRACE(c.name);
        load(AnimalNature::Harmful, {0, 0, -15}, {0, 0, -15 + c.gap});
        decide();
        EXPECT_EQ(herd.ai->target() == &player->transform(), c.targets);
        EXPECT_EQ(herd.ai->activity() == AnimalAI::Activity::Chasing, c.targets);
        EXPECT_EQ(herd.agent->hasPath(), c.targets);
        // Far outside its attack range, the animal may chase but not strike yet.
        EXPECT_FALSE(herd.animal->attack1);
        if (c.targets) {
            EXPECT_TRUE(herd.animal->isRun());
        }
    }
}

TEST_F(AnimalAITest, AHarmfulAnimalAsksForThePlayerAtEveryDecision) {
    // 29 m apart, just within the 30 m.
    load(AnimalNature::Harmful, {0, 0, -15}, {0, 0, 14});
    decide();
    ASSERT_EQ(herd.ai->target(), &player->transform());
    player->transform().setLocalPosition({0, 0, 39}); // runs off beyond 30 m of the animal
    decide();
    // The target must go as soon as the provider stops offering it; an AI that remembered the
    // player would chase on.
    EXPECT_EQ(herd.ai->target(), nullptr);
    EXPECT_FALSE(herd.agent->hasPath());
}

TEST_F(AnimalAITest, AHarmfulAnimalAttacksFromItsAttackRangeAndChasesFromJustBeyond) {
    struct Case {
        const char* name;
        float gap;
        bool attacks;
    };
    for (const Case c : {Case{"at exactly the attack range", 2.0f, true}, Case{"just beyond it", 2.05f, false}}) {
        SCOPED_TRACE(c.name);
        load(AnimalNature::Harmful, {0, 0, 0}, {0, 0, c.gap});
        herd.animal->attackRange = 2.0f;
        // Keeps the AI's own timer out of the way, as the chase it might start would close the 5
        // cm between the two cases. think() is then called by hand.
        herd.ai->thinkInterval = 1000; // only the decision below, before anything moved
        world.frame(kFrame);
        herd.ai->think();
        EXPECT_EQ(herd.animal->attack1, c.attacks);
        EXPECT_EQ(herd.ai->activity(), c.attacks ? AnimalAI::Activity::Attacking : AnimalAI::Activity::Chasing);
        // An attacker stands still: its path is dropped when the attack begins.
        EXPECT_EQ(herd.agent->hasPath(), !c.attacks);
    }
}

TEST_F(AnimalAITest, AHarmfulAnimalRunsUpToThePlayerAndTurnsToBiteThem) {
    load(AnimalNature::Harmful, {0, 0, 0}, {12, 0, 0});
    // The player is off along +x, so the animal has to turn as well as run before a bite can land.
    herd.animal->transform().setEulerAngles({0, 180, 0}); // facing away
    ASSERT_TRUE(runUntil(
        world, [&] { return herd.ai->activity() == AnimalAI::Activity::Attacking; }, 5));
    EXPECT_LE(gapToPlayer(), herd.animal->attackRange);
    // Attacking begins before the first hit, so the damage is waited for separately.
    ASSERT_TRUE(runUntil(
        world, [&] { return !health->hits.empty(); }, 3));
    EXPECT_EQ(health->hits.front(), herd.animal->attackDamage);

    // Beyond the attack range but within the 30 m at which the player is still offered, so the
    // animal chases instead of giving up.
    player->transform().setLocalPosition({-10, 0, 0}); // gets away: the chase starts again
    decide();
    EXPECT_FALSE(herd.animal->attack1);
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Chasing);
}

TEST_F(AnimalAITest, AFearfulAnimalFleesOnlyOnceHurtAndStopsWhenThePlayerIsFarEnough) {
    // 5 m is inside the fear distance of 10 m, so the missing flight can only come from the
    // missing injury.
    load(AnimalNature::Fearful, {0, 0, 0}, {0, 0, 5});
    decide();
    EXPECT_FALSE(herd.ai->isAfraid()); // the player alone is no reason
    EXPECT_EQ(herd.ai->target(), nullptr);

    herd.animal->getDamaged({5});
    decide();
    EXPECT_TRUE(herd.ai->isAfraid());
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
    ASSERT_NE(herd.ai->target(), nullptr);
    EXPECT_EQ(herd.ai->target()->gameObject().name, "FleePoint");
    EXPECT_TRUE(herd.agent->hasPath());
    EXPECT_TRUE(herd.animal->isRun());

    run(world, 0.5); // runs on while the player is near
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
    // The flee points lie at z = -30 and the player at z = 5, so running to either one widens the
    // gap beyond the first 5 m.
    EXPECT_GT(gapToPlayer(), 5.5f);

    // Half a metre beyond the fear distance, measured from where the animal is now.
    player->transform().setLocalPosition(position() + Vec3{0, 0, 10.5f});
    decide();
    EXPECT_FALSE(herd.ai->isAfraid());
    EXPECT_EQ(herd.ai->target(), nullptr);
    EXPECT_FALSE(herd.agent->hasPath());
}

TEST_F(AnimalAITest, AFearfulAnimalHurtFarFromThePlayerWaitsAfraidUntilTheyComeNear) {
    // 20 m is twice the fear distance, so the provider offers no flee point.
    load(AnimalNature::Fearful, {0, 0, 0}, {0, 0, 20});
    decide();
    herd.animal->getDamaged({5});
    decide();
    EXPECT_TRUE(herd.ai->isAfraid());
    EXPECT_EQ(herd.ai->target(), nullptr); // nowhere to flee while the player is 20 m off

    // The animal has not left the origin, so this is exactly 10 m, which still counts as near.
    player->transform().setLocalPosition({0, 0, 10});
    decide();
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
}

TEST_F(AnimalAITest, AFearfulAnimalStillTakesFrightAfterItsAIWasSwitchedOffAndOn) {
    load(AnimalNature::Fearful, {0, 0, 0}, {0, 0, 5});
    decide();
    herd.ai->setEnabled(false); // as while the objective screen shows
    herd.animal->getDamaged({5});
    // Enabling has to hook the AI up to the animal's injuries again, or the second hit would be
    // missed like the first.
    herd.ai->setEnabled(true);
    decide();
    EXPECT_FALSE(herd.ai->isAfraid()); // a hit while switched off went unnoticed
    herd.animal->getDamaged({5});
    decide();
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
}

TEST_F(AnimalAITest, AVeryFearfulAnimalIsAfraidWheneverItHasNoFleePoint) {
    // 40 m, so no flee point is offered yet.
    load(AnimalNature::Fearful, {0, 0, 0}, {0, 0, 40});
    herd.animal->veryFearFullAnimal = true;
    decide();
    EXPECT_TRUE(herd.ai->isAfraid());
    EXPECT_EQ(herd.ai->target(), nullptr);

    player->transform().setLocalPosition({0, 0, 8}); // not hurt, and flees all the same
    decide();
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);

    // Far again: this decision drops the flee point, and the one after it finds none and brings
    // the fear back.
    player->transform().setLocalPosition(position() + Vec3{40, 0, 0});
    decide();
    EXPECT_EQ(herd.ai->target(), nullptr);
    EXPECT_FALSE(herd.agent->hasPath());
    decide(); // without a flee point again, so afraid again
    EXPECT_TRUE(herd.ai->isAfraid());
}

TEST_F(AnimalAITest, AFleeingAnimalTakesAnotherPointWhenItReachesOneWithThePlayerStillNear) {
    // The first point offered is {-30, 0, -30}, 5 m off along x and along z, about 7 m to run.
    load(AnimalNature::Fearful, {-25, 0, -25}, {-25, 0, -20});
    herd.animal->veryFearFullAnimal = true;
    decide();
    ASSERT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
    const Transform* first = herd.ai->target();
    // The player keeps 5 m behind it all the way.
    ASSERT_TRUE(runUntil(
        world,
        [&] {
            // Moved at every check, so the player stays within the 10 m and the provider goes on
            // offering points.
            player->transform().setLocalPosition(position() + Vec3{0, 0, 5});
            // A moment without a target also differs from the first point, so null is ruled out
            // before comparing.
            return herd.ai->target() && herd.ai->target() != first;
        },
        15));
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Fleeing);
}

TEST_F(AnimalAITest, AYoungAnimalWalksAfterItsTargetKeepingItsDistance) {
    GameObject* parent = nullptr;
    // The player is over 42 m away and plays no part. The parent is captured by reference and is
    // set when load returns, as the scene is built within the call.
    load(AnimalNature::PartnerParentFollower, {0, 0, 0}, {30, 0, 30}, [&](World& w) {
        parent = &w.createObject("Parent");
        parent->transform().setLocalPosition({0, 0, 6});
    });
    decide();
    EXPECT_FALSE(herd.agent->hasPath()); // no target: it stands
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Idle);

    herd.ai->setTarget(&parent->transform());
    decide();
    EXPECT_EQ(herd.ai->activity(), AnimalAI::Activity::Following);
    EXPECT_TRUE(herd.animal->isWalk());
    run(world, 5); // 4 m at walking speed, and a rest
    // From 6 m away it closes in to followDistance and stops there, neither reaching the parent
    // nor drifting off.
    EXPECT_NEAR(distance(position(), parent->transform().position()), herd.ai->followDistance, 0.1f);

    // The gap is now far more than the walk before, which is what makes it run.
    parent->transform().setLocalPosition({0, 0, 30}); // far off: it runs to catch up
    decide();
    EXPECT_TRUE(herd.animal->isRun());
    EXPECT_TRUE(herd.agent->hasPath());

    herd.ai->setTarget(nullptr);
    decide();
    EXPECT_FALSE(herd.agent->hasPath());
}

TEST_F(AnimalAITest, ACalmAnimalWandersAboutItsHomeAndPauses) {
    load(AnimalNature::Calmful, {10, 0, 10}, {-30, 0, -30});
    herd.ai->wanderRadius = 8;
    herd.ai->minWanderPause = 0.5f;
    herd.ai->maxWanderPause = 1.0f;
    std::vector<Vec3> stops;
    bool walked = false;
    bool paused = false;
    // 40 s leaves room for several walks with their pauses of 0.5 to 1 s.
    for (double t = 0; t < 40; t += kFrame) {
        world.frame(kFrame);
        walked |= herd.ai->activity() == AnimalAI::Activity::Wandering;
        // Counts only after a first walk, because standing idle at the start is no pause.
        paused |= walked && herd.ai->activity() == AnimalAI::Activity::Idle;
        // Checked each frame, so it also covers the way between two stops; 0.6 m allows for
        // overshoot beyond the radius.
        ASSERT_LE(distance(position(), herd.ai->home()), 8.0f + 0.6f);
        // A pause lasts many frames, so a stop is stored only when it is more than 0.5 m from the
        // last one.
        if (herd.ai->activity() == AnimalAI::Activity::Idle && walked &&
            (stops.empty() || distance(stops.back(), position()) > 0.5f))
            stops.push_back(position());
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(paused);
    EXPECT_GE(stops.size(), 3u); // several different places
    // A calm animal has no use for the player and must not ask the provider about them.
    EXPECT_EQ(points->playerQuestions, 0);
}

TEST_F(AnimalAITest, TheAILeavesAnAnimalAloneWhileDisabledDeadOrDrivenByThePlayer) {
    struct Case {
        const char* name;
        std::function<void(Herd&)> leaveAlone;
    };
    const Case cases[] = {
        {"AI disabled", [](Herd& h) { h.ai->setEnabled(false); }},
        {"animal dead", [](Herd& h) { h.animal->getDamaged({h.animal->health}); }},
        {"player driving it",
         [](Herd& h) { h.animal->gameObject().getComponent<ControllerInput>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As on a rideable animal: the input is there, off until the rider takes the reins.
        load(AnimalNature::Harmful, {0, 0, 0}, {0, 0, 15},
             [this](World&) { herd.animal->gameObject().addComponent<ControllerInput>().setEnabled(false); });
        decide();
        // The chase has to be under way first; otherwise the missing path below would prove
        // nothing.
        ASSERT_EQ(herd.ai->activity(), AnimalAI::Activity::Chasing);
        c.leaveAlone(herd);
        decide();
        // It is not enough to stop deciding: the path and the attack already set must be withdrawn
        // too.
        EXPECT_FALSE(herd.agent->hasPath());
        EXPECT_FALSE(herd.animal->attack1);
        const Vec3 at = position();
        run(world, 0.5);
        // Compared exactly, since an animal left alone may not even slide on.
        EXPECT_EQ(position(), at);
    }
}

TEST_F(AnimalAITest, AnAIWithoutAnAgentSaysSoOnceAndStandsStill) {
    AnimalController* loner = nullptr;
    load(AnimalNature::Harmful, {0, 0, 0}, {0, 0, 15}, [&](World& w) {
        loner = &kittest::addAnimal(w, "Loner", {5, 0, 0});
        loner->animalNature = AnimalNature::Harmful;
        // Only the loner lacks an agent; the meadow's first animal has one and adds no message.
        loner->gameObject().addComponent<AnimalAI>();
    });
    run(world, 1);
    // Counted over a whole second, so a message repeated at each decision would show.
    EXPECT_EQ(log.countContaining("AnimalAI on Loner needs an AnimalController and a NavMeshAgent on its object"), 1);
    EXPECT_EQ(loner->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_FALSE(loner->attack1);
}

TEST_F(AnimalAITest, WithoutAProviderNothingIsNearSoEveryNatureIdles) {
    for (AnimalNature nature : {AnimalNature::Harmful, AnimalNature::Fearful}) {
        SCOPED_TRACE(toString(nature));
        // 3 m away, where either nature would act if a provider answered.
        load(nature, {0, 0, 0}, {0, 0, 3});
        herd.animal->veryFearFullAnimal = true;
        // Has to follow load(), which sets the fake provider while building the scene.
        world.module<AnimalEvents>().setTargetPointProvider(nullptr);
        decide();
        EXPECT_EQ(herd.ai->target(), nullptr);
        EXPECT_FALSE(herd.agent->hasPath());
    }
}

TEST_F(AnimalAITest, AHerdSpreadsItsDecisionsOverTheInterval) {
    constexpr int kAnimals = 20;
    // At 50 m the player is never offered, so the herd stands still and each decision asks exactly
    // one question. The question count is therefore the number of decisions.
    load(AnimalNature::Harmful, {0, 0, 0}, {0, 0, 50}, [](World& w) {
        for (int i = 1; i < kAnimals; ++i)
            add(w, "Animal" + std::to_string(i), AnimalNature::Harmful, {static_cast<float>(i), 0, 0})
                .ai->thinkInterval = 0.25f;
    });
    // The first animal comes from load() with 0.1 s and would otherwise decide more than once in
    // the measured time.
    herd.ai->thinkInterval = 0.25f;
    int busiest = 0;
    const int before = points->playerQuestions;
    for (int frame = 0; frame < 15; ++frame) { // 0.25 s
        const int asked = points->playerQuestions;
        world.frame(kFrame);
        // Keeps the highest number of questions asked in one frame.
        busiest = std::max(busiest, points->playerQuestions - asked);
    }
    EXPECT_EQ(points->playerQuestions - before, kAnimals); // each decided once
    // Spread evenly, 20 decisions over 15 frames are one or two a frame; a herd thinking in step
    // would put all 20 into one. The limit of 10 leaves room for an uneven spread.
    EXPECT_LT(busiest, kAnimals / 2);
}

} // namespace
} // namespace wr
