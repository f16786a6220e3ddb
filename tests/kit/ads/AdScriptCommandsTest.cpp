#include "kit/ads/AdScriptCommands.h"

#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "kit/ads/StandInAdNetwork.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using Kind = StandInAdNetwork::Kind;

class AdScriptCommands : public ::testing::Test {
protected:
    AdScriptCommands() {
        // Every script starts by entering this scene, so it has to be registered before the first
        // play().
        world.registerScene("Empty", [](World&) {});
        registerAdScriptCommands(runner);
        runner.print = [](const std::string&) {};
    }
    bool play(const std::string& lines) { return runner.runText("scene Empty\n" + lines, "test.wrs"); }
    // Gives readable text in both cases, so it can be streamed into an assertion whether or not
    // the script failed.
    std::string failure() const { return runner.failure() ? runner.failure()->message : "(passed)"; }
    StandInAdNetwork& first() { return world.module<StandInAdNetwork>(); }
    StandInMediationNetwork& mediation() { return world.module<StandInMediationNetwork>(); }

    World world;
    // Declared after world, as it is built from it and must be destroyed before it.
    ScriptRunner runner{world, 1.0 / 60};
};

TEST_F(AdScriptCommands, FillSetsBothNetworksOrTheOneNamed) {
    struct Case {
        const char* line;
        float first, mediation;
    };
    // Both rates start at 1, so a network the line leaves alone shows up as 1: \"off first\" gives
    // 0 and 1.
    for (Case c : {Case{"ad fill off", 0, 0}, Case{"ad fill 0.25", 0.25f, 0.25f}, Case{"ad fill off first", 0, 1},
                   Case{"ad fill 0.5 mediation", 1, 0.5f}}) {
        SCOPED_TRACE(c.line);
        first().fill.fillRate = 1;
        mediation().fill.fillRate = 1;
        ASSERT_TRUE(play(c.line)) << failure();
        EXPECT_FLOAT_EQ(first().fill.fillRate, c.first);
        EXPECT_FLOAT_EQ(mediation().fill.fillRate, c.mediation);
    }
}

TEST_F(AdScriptCommands, BadLinesFailWithTheReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Covers a rate above 1, an unknown network, finishing and closing with nothing on screen, and
    // an unknown command.
    for (Case c : {Case{"ad fill 1.5", "RATE from 0 to 1"}, Case{"ad fill on third", "usage: ad fill"},
                   Case{"ad finish", "no video is being shown"}, Case{"ad close", "no ad is being shown"},
                   Case{"ad dance", "usage: ad fill"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(play(c.line));
        EXPECT_NE(failure().find(c.reason), std::string::npos) << failure();
    }
}

TEST_F(AdScriptCommands, FinishAndCloseReachWhicheverNetworkShowsTheAd) {
    std::vector<std::string> earned;
    Connection onFirst = first().rewardEarned.connect([&](float, const std::string&) { earned.push_back("first"); });
    Connection onMediation =
        mediation().rewardEarned.connect([&](float, const std::string&) { earned.push_back("mediation"); });
    mediation().initialise("key");
    // The mediation network has a rewarded video ready a second after initialise, with no load
    // call; the first network below needs one.
    ASSERT_TRUE(play("wait 1"));
    ASSERT_TRUE(mediation().show(Kind::Rewarded));
    ASSERT_TRUE(play("ad finish")) << failure();
    EXPECT_EQ(earned, (std::vector<std::string>{"mediation"}));
    // Finishing a video both pays the reward and takes it off the screen.
    EXPECT_FALSE(mediation().videoShowing());

    // An offer wall counts as an ad for \"ad close\", though it is no video.
    ASSERT_TRUE(mediation().showOfferWall());
    ASSERT_TRUE(play("ad close")) << failure();
    EXPECT_FALSE(mediation().offerWallShowing());

    first().load(Kind::Rewarded);
    ASSERT_TRUE(play("wait 1"));
    ASSERT_TRUE(first().show(Kind::Rewarded));
    ASSERT_TRUE(play("ad close")) << failure();
    // The one entry is the mediation reward from above.
    EXPECT_EQ(earned.size(), 1u) << "closed before its end, the first network's video earns nothing";
}

TEST(StandInAdNetwork, OneFullScreenAdAtATimeAndABannerShowsOnceLoadedUnlessHidden) {
    World world;
    StandInAdNetwork& network = world.module<StandInAdNetwork>();
    network.load(Kind::Rewarded);
    network.load(Kind::Interstitial);
    network.load(Kind::Banner);
    network.hideBanner(); // hidden while it loads: it stays hidden
    test::runFrames(world, 60);
    EXPECT_FALSE(network.bannerShown());
    network.load(Kind::Banner); // a new request makes a new banner, shown once loaded
    EXPECT_FALSE(network.bannerShown());
    test::runFrames(world, 60);
    EXPECT_TRUE(network.bannerShown());
    ASSERT_TRUE(network.show(Kind::Rewarded));
    // The refused show must not use up the loaded interstitial, as the next check confirms.
    EXPECT_FALSE(network.show(Kind::Interstitial)) << "a video is on screen";
    EXPECT_TRUE(network.isLoaded(Kind::Interstitial)) << "and the interstitial is kept for later";
    network.hideBanner();
    EXPECT_FALSE(network.bannerShown());
    // A banner that was merely hidden comes back without a new load.
    network.show(Kind::Banner);
    EXPECT_TRUE(network.bannerShown());
    network.destroyBanner();
    EXPECT_FALSE(network.bannerShown());
}

} // namespace
} // namespace wr
