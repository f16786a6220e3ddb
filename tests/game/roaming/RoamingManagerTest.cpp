/*
 * Plays waves of quest animals and the traffic around them by killing animals and reading the
 * survivors, the banner, the panel updates, the counts and the preferences. start() narrows the
 * authored kinds to two pairs and two pools of one kind each, which makes the make-up of a wave
 * predictable. The tests ask for the wave and the traffic themselves, the wave first, and then
 * book deaths through the shared scene. Mode 1 is roaming and mode 2 is free mode; each keeps its
 * own count of completed pairs.
 */
#include "game/roaming/RoamingManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "tests/game/roaming/RoamingTestScene.h"

#include <algorithm>

namespace wr {
namespace {

using namespace roamingtest;
using P = PrefsConstants;

class Waves : public ::testing::Test {
protected:
    RoamingScene scene;

    void start(int mode) {
        // Has to be assigned before scene.start(), which calls it while the scene is being built.
        scene.configure = [](RoamingManager& r) {
            r.roamingAnimalPairs = {{AnimalName::Lion, AnimalName::Hyena}, {AnimalName::Tiger, AnimalName::Zebra}};
            r.highRatedAnimals = {AnimalName::Elephant};
            r.lowRatedAnimals = {AnimalName::Gazelle};
            // Without zones no position is refused on their account; the tests about danger zones
            // put in one of their own.
            r.animalDangerZones.clear();
        };
        scene.start(mode);
    }
    // Also true for an empty list, so the callers assert the size of the wave first.
    static bool onlyOf(const std::vector<AnimalName>& kinds, AnimalName a, AnimalName b) {
        return std::all_of(kinds.begin(), kinds.end(), [&](AnimalName k) { return k == a || k == b; });
    }
    std::string banner() { return scene.manager().WaveText->text; }
};

// A wave has three animals: one of each kind of the pair, then a third that may be either. With a
// stored count of 0 the pair is Lion and Hyena; completing it stores 1, which selects Tiger and
// Zebra.
TEST_F(Waves, ThePairsComeInTurnAndTheBannerCountsTheWavesOfTheScene) {
    start(1);
    scene.manager().generateOpponentAnimals();
    auto wave = scene.kinds(scene.alive(false));
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[0], AnimalName::Lion);
    EXPECT_EQ(wave[1], AnimalName::Hyena);
    EXPECT_TRUE(onlyOf(wave, AnimalName::Lion, AnimalName::Hyena));
    EXPECT_EQ(banner(), "Wave 1");
    EXPECT_TRUE(scene.manager().WaveText->gameObject().activeSelf());
    ASSERT_FALSE(scene.panelUpdates.empty());
    EXPECT_TRUE(scene.panelUpdates.back().second) << "the wave lays the panel out";
    scene.run(1.6);
    EXPECT_FALSE(scene.manager().WaveText->gameObject().activeSelf());

    // alive() returns a fresh vector, so the loop is not disturbed when a death changes the
    // manager's own list.
    for (AnimalController* a : scene.alive(false)) scene.kill(*a);
    // The default of -1 tells a key that was not written apart from a stored 0.
    EXPECT_EQ(scene.world.prefs().getInt("CurrentPairedQuestCountRoamingMode", -1), 1);
    EXPECT_TRUE(scene.alive(false).empty());
    // 1.9 s and then 0.2 s enclose the two-second pause between waves.
    scene.run(1.9);
    EXPECT_TRUE(scene.alive(false).empty()) << "the next wave comes two seconds later";
    scene.run(0.2);
    wave = scene.kinds(scene.alive(false));
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[0], AnimalName::Tiger);
    EXPECT_EQ(wave[1], AnimalName::Zebra);
    EXPECT_TRUE(onlyOf(wave, AnimalName::Tiger, AnimalName::Zebra));
    EXPECT_EQ(banner(), "Wave 2");
}

TEST_F(Waves, QuestKillsCountTheWaveDownAndEmptiedKindsLeaveIt) {
    start(1);
    scene.manager().generateOpponentAnimals();
    auto quest = scene.alive(false);
    // The wave itself has already sent an update, so the kill is measured against this number and
    // not against zero.
    const int before = static_cast<int>(scene.panelUpdates.size());
    scene.kill(*quest[0]);
    EXPECT_EQ(static_cast<int>(scene.panelUpdates.size()), before + 1);
    EXPECT_FALSE(scene.panelUpdates.back().second);
    // Summed over the kinds because the kind of the third animal is left to chance; the total goes
    // from 3 to 2 whichever kind was hit.
    int left = 0;
    for (auto& [kind, count] : *scene.manager().targetCountForEachAnimal) left += count;
    EXPECT_EQ(left, 2);
}

TEST_F(Waves, InRoamingTrafficIsReplacedOnlyWhenAllOfItIsDead) {
    start(1);
    scene.manager().generateOpponentAnimals();
    // Traffic of other kinds than the wave's, so each of its deaths books as traffic.
    scene.manager().roamingAnimalPairs = {{AnimalName::Rhino, AnimalName::Buffalo}};
    scene.manager().generateTrafficAnimals();
    auto traffic = scene.alive(true);
    ASSERT_EQ(traffic.size(), 3u);
    // Three go down to one without a replacement; the third death brings a full set of three.
    scene.kill(*traffic[0]);
    scene.kill(*traffic[1]);
    EXPECT_EQ(scene.alive(true).size(), 1u) << "no new traffic while some lives";
    EXPECT_EQ(scene.manager().trafficAnimalsAliveCount, 1);
    scene.kill(*traffic[2]);
    EXPECT_EQ(scene.alive(true).size(), 3u) << "all dead: a whole new set";
    EXPECT_EQ(scene.manager().trafficAnimalsAliveCount, 3);
    EXPECT_EQ(scene.alive(false).size(), 3u) << "the wave is untouched";
}

TEST_F(Waves, ATrafficAnimalOfAWaveKindCountsAsAQuestKill) {
    start(1);
    scene.manager().generateOpponentAnimals();
    scene.manager().generateTrafficAnimals();
    AnimalController* traffic = scene.alive(true)[0];
    ASSERT_TRUE(traffic->animalName == AnimalName::Lion || traffic->animalName == AnimalName::Hyena);
    scene.kill(*traffic);
    // The death is booked on one side only: the traffic count stays at 3 although a traffic animal
    // died, and the wave's total drops from 3 to 2.
    EXPECT_EQ(scene.manager().trafficAnimalsAliveCount, 3);
    int left = 0;
    for (auto& [kind, count] : *scene.manager().targetCountForEachAnimal) left += count;
    EXPECT_EQ(left, 2);
}

TEST_F(Waves, InFreeModeTrafficIsToppedUpAfterEveryDeathWithoutBannerOrRows) {
    start(2);
    scene.manager().generateOpponentAnimals();
    EXPECT_FALSE(scene.manager().WaveText->gameObject().activeSelf());
    EXPECT_TRUE(scene.panelUpdates.empty());
    EXPECT_EQ(scene.manager().currentWaveCount, 0);
    scene.manager().generateTrafficAnimals();
    ASSERT_EQ(scene.alive(true).size(), 3u);
    // A quest kill that does not complete the wave tops traffic up (it is full already).
    scene.kill(*scene.alive(false)[0]);
    // In roaming mode the same kill would have added a panel update.
    EXPECT_TRUE(scene.panelUpdates.empty()) << "no rows in free mode";
    EXPECT_EQ(scene.manager().trafficAnimalsAliveCount, 3);
    EXPECT_EQ(scene.world.prefs().getInt("CurrentPairedQuestCountFreeMode", 0), 0);
}

TEST_F(Waves, ADeathWhileTheNextWaveIsPendingChangesNothing) {
    start(1);
    scene.manager().generateOpponentAnimals();
    scene.manager().generateTrafficAnimals();
    // Completes the wave and stores a count of 1; the next wave is two seconds away, and no time
    // passes in the rest of the test.
    for (AnimalController* a : scene.alive(false)) scene.kill(*a);
    ASSERT_TRUE(scene.manager().isGeneratingWaveUnderProgress);
    const int traffic = scene.manager().trafficAnimalsAliveCount;
    // Each of these deaths also runs the check for a new quest. If the pending flag were ignored,
    // the stored count could move on to 2 or the traffic be refilled.
    for (AnimalController* a : scene.alive(true)) scene.kill(*a);
    EXPECT_EQ(scene.world.prefs().getInt("CurrentPairedQuestCountRoamingMode", -1), 1) << "no second wave scheduled";
    EXPECT_TRUE(scene.alive(true).empty()) << "no traffic top-up while the wave is pending";
    EXPECT_LT(scene.manager().trafficAnimalsAliveCount, traffic);
}

TEST_F(Waves, TheTwoModesCountTheirPairsApart) {
    scene.world.prefs().setInt("CurrentPairedQuestCountFreeMode", 7);
    start(1);
    EXPECT_EQ(scene.manager().pairedQuestCount(), 0);
    // Changed while the scene is running: the mode is read at each call, so the same manager now
    // answers from the free mode key.
    scene.world.prefs().setInt(P::SELECTED_MODE, 2);
    EXPECT_EQ(scene.manager().pairedQuestCount(), 7);
}

TEST_F(Waves, PastThePairsWavesComeFromTheTwoPools) {
    // With two pairs at indexes 0 and 1, a stored count of 2 is the first one past them. The wave
    // then takes one animal from the high-rated pool, one from the low-rated pool, and a third
    // from either.
    scene.world.prefs().setInt("CurrentPairedQuestCountRoamingMode", 2);
    start(1);
    scene.manager().generateOpponentAnimals();
    auto wave = scene.kinds(scene.alive(false));
    ASSERT_EQ(wave.size(), 3u);
    EXPECT_EQ(wave[0], AnimalName::Elephant);
    EXPECT_EQ(wave[1], AnimalName::Gazelle);
    EXPECT_TRUE(onlyOf(wave, AnimalName::Elephant, AnimalName::Gazelle));
}

TEST_F(Waves, NoAnimalIsSpawnedInsideADangerZone) {
    start(1);
    GameObject& zone = scene.world.createObject("EastDanger");
    zone.transform().setLocalPosition({50, 0, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setTrigger(true);
    // Centred on x = 50 and 100 wide, the box covers x from 0 to 100, the whole side east of the
    // rider.
    box.setSize({100, 200, 300});
    scene.manager().animalDangerZones = {Ref<Collider>(&box)};
    // The positions are random, so one draw would prove little; forty make a missed zone show up.
    for (int i = 0; i < 40; ++i) {
        const Vec3 at = scene.manager().getRandomPosition();
        EXPECT_LT(at.x, 0.01f) << "every candidate east of the rider lies in the zone";
    }
}

TEST_F(Waves, WithNowhereToGoTheAnimalIsMadeAtTheOrigin) {
    start(1);
    // Left at the origin, the box reaches 500 units each way and so covers every candidate around
    // the rider.
    GameObject& zone = scene.world.createObject("Everywhere");
    auto& box = zone.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({1000, 1000, 1000});
    scene.manager().animalDangerZones = {Ref<Collider>(&box)};
    const Vec3 at = scene.manager().getRandomPosition();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(at.z, 0);
    // The message tells this fallback from a random position that happened to be the origin.
    EXPECT_EQ(scene.logged.countExactly("No position found"), 1);
}

} // namespace
} // namespace wr
