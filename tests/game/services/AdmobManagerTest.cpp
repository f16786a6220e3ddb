#include "game/services/AdmobManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "kit/ads/StandInAdNetwork.h"

#include <gtest/gtest.h>

#include <vector>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

// The run's ad manager in a scene of its own, with the videos' receivers listening.
class RewardedVideos : public ::testing::Test {
protected:
    World world;
    std::vector<RewardType> granted;
    Connection receiver;

    void start(float fillRate = 1) {
        world.module<StandInAdNetwork>().fill.fillRate = fillRate;
        world.registerScene("Ads", [](World& w) { AdmobManager::ensureIn(w); });
        ASSERT_TRUE(world.loadSceneNow("Ads"));
        world.frame(kFrame);
        receiver = ads().rewardGranted.connect([this](RewardType r) { granted.push_back(r); });
        run(3); // the start-up loads after two seconds, each taking half a second
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
    }
    AdmobManager& ads() { return *AdmobManager::Instance.get(); }
    StandInAdNetwork& network() { return world.module<StandInAdNetwork>(); }
};

TEST_F(RewardedVideos, AVideoWatchedToTheEndGrantsTheLastRequestedRewardAndNormalSpeed) {
    start();
    world.time().setTimeScale(0);
    ads().MultiRewardedAdsOption1(RewardType::Level);
    ASSERT_TRUE(network().videoShowing());
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    ASSERT_TRUE(network().finishVideo());
    EXPECT_EQ(granted, (std::vector<RewardType>{RewardType::Cash})) << "the later request wins";
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(RewardedVideos, AVideoClosedEarlyGrantsNothingButRestoresTheTime) {
    start();
    world.time().setTimeScale(0);
    ads().MultiRewardedAdsOption1(RewardType::Health);
    ASSERT_TRUE(network().closeVideo());
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(RewardedVideos, WithoutAFilledVideoARequestDoesNothingAndKeepsItsType) {
    start(0);
    ads().MultiRewardedAdsOption1(RewardType::Stamina);
    EXPECT_FALSE(network().videoShowing());
    EXPECT_EQ(ads().pendingReward(), RewardType::Stamina);
    EXPECT_TRUE(granted.empty());
}

TEST_F(RewardedVideos, AShownVideoIsUsedUpAndTheNextLoadsASecondLater) {
    start();
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    network().finishVideo();
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    EXPECT_FALSE(network().videoShowing()) << "nothing loaded yet";
    run(1.6);
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    EXPECT_TRUE(network().videoShowing());
}

TEST_F(RewardedVideos, TwoInterstitialsInARowShowOnlyTheFirst) {
    start();
    ads().ShowAdmobInterstitial();
    EXPECT_TRUE(network().interstitialShowing());
    network().closeInterstitial();
    ads().ShowAdmobInterstitial();
    EXPECT_FALSE(network().interstitialShowing()) << "the reload has not finished";
}

TEST_F(RewardedVideos, TheManagerOfTheRunSurvivesSceneLoads) {
    start();
    AdmobManager* first = &ads();
    world.registerScene("Next", [](World& w) { AdmobManager::ensureIn(w); });
    ASSERT_TRUE(world.loadSceneNow("Next"));
    world.frame(kFrame);
    EXPECT_EQ(&ads(), first);
}

} // namespace
} // namespace wr
