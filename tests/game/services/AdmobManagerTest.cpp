#include "game/services/AdmobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/services/AdScreenHandler.h"
#include "game/services/AllAdsManager.h"
#include "game/services/IronManager.h"
#include "game/services/WatchVideo.h"
#include "kit/ads/StandInAdNetwork.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wr {
namespace {

using test::kFrame;
using Kind = StandInAdNetwork::Kind;

// Compared with the whole logged line, so it has to match the manager's message letter for letter.
constexpr const char* kNotReady = "IronManager: the mediation network reports the interstitial not ready";

// The run's two ad managers in a scene of their own, with the videos' receivers listening.
// Each network fills by its own rate; the mediation one fills nothing unless a test says so,
// so the first network's own behaviour shows.
class Ads : public ::testing::Test {
protected:
    World world;
    test::LogCapture logged{world};
    // Rewards in the order they were granted; an empty list means that no video earned anything.
    std::vector<RewardType> granted;
    Connection receiver;
    // Optional additions to the scene, run after the managers have been ensured. Has to be set
    // before start().
    std::function<void(World&)> extra;

    // A rate of 1 fills every request and 0 fills none. Both are set before the scene loads,
    // because the managers make their first requests soon after it starts.
    void start(float firstFill = 1, float mediationFill = 0) {
        first().fill.fillRate = firstFill;
        mediation().fill.fillRate = mediationFill;
        world.registerScene("Ads", [this](World& w) {
            AdmobManager::ensureIn(w);
            if (extra) extra(w);
        });
        ASSERT_TRUE(world.loadSceneNow("Ads"));
        world.frame(kFrame);
        // The manager's instance comes with the scene, so the receiver can be connected only after
        // the load.
        receiver = ads().rewardGranted.connect([this](RewardType r) { granted.push_back(r); });
        run(3); // the start-up loads after two seconds, each taking half a second
    }
    void run(double seconds) { test::runFor(world, seconds, kFrame); }
    AdmobManager& ads() { return *AdmobManager::Instance.get(); }
    StandInAdNetwork& first() { return world.module<StandInAdNetwork>(); }
    StandInMediationNetwork& mediation() { return world.module<StandInMediationNetwork>(); }
};

TEST_F(Ads, AVideoWatchedToTheEndGrantsTheLastRequestedRewardAndNormalSpeed) {
    start();
    // Time is stopped first, so that the later check for a scale of 1 proves that it was restored
    // and not merely left alone.
    world.time().setTimeScale(0);
    ads().MultiRewardedAdsOption1(RewardType::Level);
    ASSERT_TRUE(first().videoShowing());
    // Comes while the first video is still showing and replaces the pending Level with Cash.
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    ASSERT_TRUE(first().finishVideo());
    EXPECT_EQ(granted, (std::vector<RewardType>{RewardType::Cash})) << "the later request wins";
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(Ads, AVideoClosedEarlyGrantsNothingButRestoresTheTime) {
    start();
    world.time().setTimeScale(0);
    ads().MultiRewardedAdsOption1(RewardType::Health);
    ASSERT_TRUE(first().closeVideo());
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(Ads, AVideoLeftToPlayEarnsItsRewardAtItsEndAndClosingThenGrantsNoMore) {
    start();
    ads().MultiRewardedAdsOption1(RewardType::Hunger);
    // Stops half a second before the end; the following second carries on to half a second past
    // it.
    run(first().fill.videoSeconds - 0.5);
    EXPECT_TRUE(granted.empty()) << "still playing";
    EXPECT_GT(first().secondsLeft(), 0.0f);
    run(1);
    EXPECT_EQ(granted, (std::vector<RewardType>{RewardType::Hunger}));
    EXPECT_TRUE(first().videoEnded());
    // After its end the video stays up until it is closed. The close succeeds, and the reward
    // given at the end is not repeated.
    EXPECT_TRUE(first().closeVideo());
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_EQ(logged.countExactly("Hunger"), 1);
}

TEST_F(Ads, WithoutAFilledVideoARequestDoesNothingAndKeepsItsType) {
    start(0, 0);
    ads().MultiRewardedAdsOption1(RewardType::Stamina);
    EXPECT_FALSE(first().videoShowing());
    EXPECT_FALSE(mediation().videoShowing());
    // The type is recorded whether or not a video can be shown.
    EXPECT_EQ(ads().pendingReward(), RewardType::Stamina);
    EXPECT_TRUE(granted.empty());
}

TEST_F(Ads, AShownVideoIsUsedUpAndTheNextLoadsASecondLater) {
    start();
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    first().finishVideo();
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    EXPECT_FALSE(first().videoShowing()) << "nothing loaded yet";
    // The reload starts one second after the show and takes half a second, so 1.6 s is just
    // enough.
    run(1.6);
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    EXPECT_TRUE(first().videoShowing());
}

// Which network's video a watch-video button shows, by what each holds.
TEST_F(Ads, TheMediationVideoComesFirstAndTheFirstNetworkCatchesWhatItCannotFill) {
    struct Case {
        float firstFill, mediationFill;
        bool firstShows, mediationShows;
    };
    // All four combinations: the mediation network shows whenever it has a video, so the first
    // network's turn comes only with fills of 1 and 0.
    for (Case c :
         {Case{1, 1, false, true}, Case{1, 0, true, false}, Case{0, 1, false, true}, Case{0, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "fills " << c.firstFill << "/" << c.mediationFill);
        // A world of its own for each case, so no video or load is carried over from the case
        // before. The instance is therefore asked for by world further down.
        World w;
        w.module<StandInAdNetwork>().fill.fillRate = c.firstFill;
        w.module<StandInMediationNetwork>().fill.fillRate = c.mediationFill;
        w.registerScene("Ads", [](World& s) { AdmobManager::ensureIn(s); });
        ASSERT_TRUE(w.loadSceneNow("Ads"));
        // Enough frames for the start-up loads of both networks to finish.
        test::runFrames(w, 180);
        AdmobManager::Instance.get(w)->MultiRewardedAdsOption1(RewardType::Weapon);
        EXPECT_EQ(w.module<StandInAdNetwork>().videoShowing(), c.firstShows);
        EXPECT_EQ(w.module<StandInMediationNetwork>().videoShowing(), c.mediationShows);
    }
}

TEST_F(Ads, TheMediationRewardGrantsThePendingRewardLikeTheFirstNetworks) {
    start(1, 1);
    world.time().setTimeScale(0);
    ads().MultiRewardedAdsOption1(RewardType::Level);
    ads().MultiRewardedAdsOption1(RewardType::Animal); // a second button before the first video ends
    ASSERT_TRUE(mediation().videoShowing());
    // The network's own amount and name reach the log but not the player: the reward granted is
    // still the pending Animal.
    mediation().rewardAmount = 250;
    mediation().rewardName = "Coins";
    ASSERT_TRUE(mediation().finishVideo());
    EXPECT_EQ(granted, (std::vector<RewardType>{RewardType::Animal}));
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(logged.countExactly("IronManager: RewardedVideoAdRewardedEvent, amount = 250, name = Coins"), 1);
    EXPECT_EQ(logged.countExactly("IronManager: RewardedVideoAdEndedEvent"), 1);
    EXPECT_EQ(logged.countExactly("IronManager: RewardedVideoAdClosedEvent"), 1);
    EXPECT_EQ(logged.countExactly("HandleRewardedAdClosed event received"), 0) << "not the first network's";
}

TEST_F(Ads, TheMediationNetworkKeepsAVideoOnHandAfterEachShow) {
    // The first network stays empty, so the video in the second request can only be the mediation
    // network's.
    start(0, 1);
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    // Closed before its end, so no reward is due, yet the video is used up and has to be replaced.
    ASSERT_TRUE(mediation().closeVideo());
    EXPECT_TRUE(granted.empty());
    run(1);
    ads().MultiRewardedAdsOption1(RewardType::Cash);
    EXPECT_TRUE(mediation().videoShowing());
}

TEST_F(Ads, OptionTwoTriesTheFirstNetworkFirst) {
    start(1, 1);
    // The reverse order of option one: with both networks filled, the first network's video is the
    // one shown.
    ads().MultiRewardedAdsOption2(RewardType::Cash);
    EXPECT_TRUE(first().videoShowing());
    EXPECT_FALSE(mediation().videoShowing());
}

TEST_F(Ads, WithBothHoldingAnInterstitialTheFirstNetworksIsShownAndTheNextFallsThrough) {
    start(1, 1);
    ASSERT_TRUE(mediation().isLoaded(Kind::Interstitial)) << "loaded a second after start";
    ads().ShowAdmobInterstitial();
    EXPECT_TRUE(first().interstitialShowing());
    EXPECT_FALSE(mediation().interstitialShowing());
    first().closeInterstitial();
    // The first network's interstitial was used up by the show above, so this request falls
    // through to the mediation network.
    ads().ShowAdmobInterstitial(); // before the first network's reload has finished
    EXPECT_TRUE(mediation().interstitialShowing());
    mediation().closeInterstitial();
    ads().ShowAdmobInterstitial(); // neither has one now
    EXPECT_FALSE(first().interstitialShowing());
    EXPECT_FALSE(mediation().interstitialShowing());
    // Logged once, by the third request alone; the second one found the mediation network ready.
    EXPECT_EQ(logged.countExactly(kNotReady), 1);
    // The slower reload needs one second plus half a second of loading, so both are ready and the
    // first network is preferred again.
    run(2); // both reload: 0.1 s and 1 s after their shows
    ads().ShowAdmobInterstitial();
    EXPECT_TRUE(first().interstitialShowing());
}

TEST_F(Ads, AnInterstitialWithNeitherNetworkHoldingOneOnlyLogs) {
    start(0, 0);
    ads().ShowAdmobInterstitial();
    EXPECT_FALSE(first().interstitialShowing());
    EXPECT_FALSE(mediation().interstitialShowing());
    // The mediation network is the last resort, so its message is the one left when both are
    // empty.
    EXPECT_EQ(logged.countExactly(kNotReady), 1);
}

TEST_F(Ads, TheManagersOfTheRunSurviveSceneLoads) {
    start();
    AdmobManager* admob = &ads();
    IronManager* iron = IronManager::InstanceIronManager.get();
    // The next scene ensures the managers too. The unchanged addresses show that the existing ones
    // are kept and not made anew.
    world.registerScene("Next", [](World& w) { AdmobManager::ensureIn(w); });
    ASSERT_TRUE(world.loadSceneNow("Next"));
    world.frame(kFrame);
    EXPECT_EQ(&ads(), admob);
    EXPECT_EQ(IronManager::InstanceIronManager.get(), iron);
}

TEST_F(Ads, NoBannerIsShownUnlessSomethingAsksForOne) {
    start(1, 1);
    EXPECT_FALSE(first().bannerShown());
    EXPECT_FALSE(mediation().bannerShown());
    // A banner also has to load, hence the second that follows. The first network puts its banner
    // at the top, the mediation network does not.
    ads().RequestAdmobBanner();
    run(1);
    EXPECT_TRUE(first().bannerShown());
    EXPECT_TRUE(first().bannerAtTop());
    EXPECT_EQ(logged.countExactly("HandleAdLoaded event received"), 1);
    IronManager::InstanceIronManager.get()->LoadIronBanner();
    run(1);
    EXPECT_TRUE(mediation().bannerShown());
    EXPECT_FALSE(mediation().bannerAtTop());
    IronManager::InstanceIronManager.get()->DestroyIronBanner();
    EXPECT_FALSE(mediation().bannerShown());
}

// A scene's ad settings, applied when it starts.
TEST_F(Ads, ASceneAskingToShowAndHideTheBannerEndsWithItHidden) {
    extra = [](World& w) {
        auto& scene = w.createObject("AllAdsManager").addComponent<AllAdsManager>();
        // With both show and hide set, hide prevails, and the banner is still hidden once it has
        // finished loading.
        scene.IsAdmobBanner = true;
        scene.ShowBanner = true;
        scene.HideBanner = true;
        scene.IsLoadAdmobInterstitial = true;
    };
    start();
    EXPECT_FALSE(first().bannerShown());
    EXPECT_TRUE(first().isLoaded(Kind::Banner)) << "requested and loaded, but hidden";
    // No time passes before the check: the banner already loaded is shown, without another
    // request.
    ads().ShowBanner();
    EXPECT_TRUE(first().bannerShown());
}

TEST_F(Ads, ASceneCanShowAnInterstitialAsItStarts) {
    // Comes first so that an interstitial is on hand. The managers outlive the scene, so the next
    // scene can show it in its first frame, long before a load of its own could finish.
    start();
    world.registerScene("Shows", [](World& w) {
        AdmobManager::ensureIn(w);
        w.createObject("AllAdsManager").addComponent<AllAdsManager>().IsShowAdmobInterstitial = true;
    });
    ASSERT_TRUE(world.loadSceneNow("Shows"));
    world.frame(kFrame);
    EXPECT_TRUE(first().interstitialShowing());
}

TEST_F(Ads, TheRateUsObjectShowsOnEveryThirdCall) {
    GameObject* rateUs = nullptr;
    AllAdsManager* scene = nullptr;
    // Captures by reference: the pointers are filled while the scene is built, so they can be used
    // only after start().
    extra = [&](World& w) {
        rateUs = &w.createObject("RateUs");
        rateUs->setActive(false);
        scene = &w.createObject("AllAdsManager").addComponent<AllAdsManager>();
        scene->StreamingObj.reset(rateUs);
    };
    start();
    std::vector<bool> shownAfter;
    for (int call = 1; call <= 6; ++call) {
        // Hidden again before each call, so every entry records the effect of that one call.
        rateUs->setActive(false);
        scene->ApplyForRateUs();
        shownAfter.push_back(rateUs->activeSelf());
    }
    // Calls 3 and 6 show the object, which gives two messages for showing and four against; after
    // the sixth call the counter is back at 0.
    EXPECT_EQ(shownAfter, (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(logged.countExactly("show rate us"), 2);
    EXPECT_EQ(logged.countExactly("do not show any rate us"), 4);
    EXPECT_EQ(scene->rateUsCounter(), 0);
}

TEST_F(Ads, TheFirstAllAdsManagerStaysTheInstanceAndButtonsReachTheVideos) {
    AllAdsManager* firstMade = nullptr;
    Text* info = nullptr;
    WatchVideo* button = nullptr;
    extra = [&](World& w) {
        firstMade = &w.createObject("A").addComponent<AllAdsManager>();
        w.createObject("B").addComponent<AllAdsManager>();
        GameObject& label = w.createObject("Info");
        info = &label.addComponent<Text>();
        info->text = "Watch a video for coins";
        firstMade->RewardedInformationShowUpText.reset(info);
        button = &w.createObject("WatchVideo").addComponent<WatchVideo>();
    };
    start();
    // Two components were made, and the second did not take the place of the first.
    EXPECT_EQ(AllAdsManager::instance.get(), firstMade);
    firstMade->DummyText();
    EXPECT_EQ(info->text, "");
    // Leaves Level as the pending reward, with the video closed before it was earned.
    ads().MultiRewardedAdsOption1(RewardType::Level);
    first().closeVideo();
    run(1.6);
    // The button asks for Cash itself, so the Level left from the earlier request is not what gets
    // granted.
    button->PlayWatchVideo();
    ASSERT_TRUE(first().finishVideo());
    EXPECT_EQ(granted, (std::vector<RewardType>{RewardType::Cash}));
}

TEST(AdScreenHandler, DialogsStartHiddenAndTheFirstIsShownAndHidden) {
    World world;
    GameObject* dialogs[2] = {};
    world.registerScene("Dialogs", [&](World& w) {
        auto& handler = w.createObject("AdScreenHandler").addComponent<AdScreenHandler>();
        // A reference to each pointer, so the loop also fills the outer array that the checks
        // read.
        for (GameObject*& d : dialogs) {
            d = &w.createObject("Dialog");
            handler.dialogAnimator.emplace_back(d);
        }
    });
    ASSERT_TRUE(world.loadSceneNow("Dialogs"));
    world.frame(kFrame);
    auto* handler = world.find("AdScreenHandler")->getComponent<AdScreenHandler>();
    EXPECT_FALSE(dialogs[0]->activeSelf());
    EXPECT_FALSE(dialogs[1]->activeSelf());
    handler->showDialog(1);
    handler->showDialog(0);
    // An index outside the two dialogs is ignored: the hide that follows still acts on the first
    // one.
    handler->showDialog(7); // no such dialog
    EXPECT_TRUE(dialogs[0]->activeSelf());
    handler->hideDialog();
    EXPECT_FALSE(dialogs[0]->activeSelf());
    EXPECT_TRUE(dialogs[1]->activeSelf()) << "only the selected dialog, the first, is hidden";
}

// The networks' fill, load time and video length, from the settings file.
TEST(StandInAdSettings, FillLoadAndVideoLengthComeFromTheSettingsFile) {
    struct Case {
        const char* entry;
        float fillRate, loadSeconds, videoSeconds;
        // Whether a line with "Ad settings:" is expected in the log.
        bool complaint;
    };
    // The defaults are read from a fresh AdFill and not written out, so the expectations follow
    // when they change.
    const StandInAdNetwork::AdFill d;
    // Fill may be a word or a fraction such as 0.25. A value that is unknown or out of range, or
    // an entry that is not an object, leaves the default in place and is reported.
    for (Case c : {
             Case{R"({"fill": "always", "loadSeconds": 2, "videoSeconds": 15})", 1, 2, 15, false},
             Case{R"({"fill": "never"})", 0, d.loadSeconds, d.videoSeconds, false},
             Case{R"({"fill": 0.25})", 0.25f, d.loadSeconds, d.videoSeconds, false},
             Case{R"({"fill": "sometimes", "loadSeconds": -1})", d.fillRate, d.loadSeconds, d.videoSeconds, true},
             Case{R"({"fill": 1.5, "videoSeconds": 1e9})", d.fillRate, d.loadSeconds, d.videoSeconds, true},
             Case{R"("always")", d.fillRate, d.loadSeconds, d.videoSeconds, true},
         }) {
        SCOPED_TRACE(c.entry);
        test::TempFolder content("ad-settings");
        // The entry is pasted in as raw JSON, so a case can also be something other than an
        // object, as the bare string in the last one is.
        content.write("settings.json",
                      std::string(R"({"adNetworks": {"first": )") + c.entry + R"(, "mediation": {"fill": "never"}}})");
        WorldSettings settings;
        settings.contentDir = content.path();
        World world(settings);
        // Listens before the network is first asked for below, so that a complaint made while its
        // settings are read is caught.
        test::LogCapture logged(world);
        const StandInAdNetwork& network = world.module<StandInAdNetwork>();
        EXPECT_FLOAT_EQ(network.fill.fillRate, c.fillRate);
        EXPECT_FLOAT_EQ(network.fill.loadSeconds, c.loadSeconds);
        EXPECT_FLOAT_EQ(network.fill.videoSeconds, c.videoSeconds);
        EXPECT_EQ(logged.contains("Ad settings:"), c.complaint);
        EXPECT_FLOAT_EQ(world.module<StandInMediationNetwork>().fill.fillRate, 0) << "each network its own entry";
    }
}

} // namespace
} // namespace wr
