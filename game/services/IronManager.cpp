/*
 * Drives the mediation network for the run: interstitials, a banner, rewarded videos and an offer
 * wall. start initialises the network with the app key held by AdmobManager and schedules the
 * first interstitial load; each interstitial shown schedules the next. Results come back as
 * signals, connected while the component is enabled, and an earned reward is passed on to
 * AdmobManager. Only the published instance listens to them.
 */
#include "game/services/IronManager.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/services/AdmobManager.h"
#include "kit/ads/StandInAdNetwork.h"

#include <fmt/format.h>

#include <cmath>

namespace wr {

namespace {
using Kind = StandInAdNetwork::Kind;
}

SceneInstance<IronManager> IronManager::InstanceIronManager;

WR_DEFINE_COMPONENT(IronManager, op("InitIronSdk", &IronManager::InitIronSdk),
                    op("LoadIronInterstitial", &IronManager::LoadIronInterstitial),
                    op("ShowIronInterstitial", &IronManager::ShowIronInterstitial),
                    op("DelayIronInterstitialLoading", &IronManager::DelayIronInterstitialLoading),
                    op("LoadIronBanner", &IronManager::LoadIronBanner),
                    op("DestroyIronBanner", &IronManager::DestroyIronBanner),
                    op("IronRewardedShow", &IronManager::IronRewardedShow),
                    op("IronOfferWall", &IronManager::IronOfferWall))

void IronManager::awake() {
    // Only the copy that gets published is kept across scene loads; a later one stays an ordinary
    // object of its scene.
    if (!InstanceIronManager.get()) {
        InstanceIronManager.publish(this);
        world().dontDestroyOnLoad(gameObject());
    }
}

void IronManager::onDestroy() { InstanceIronManager.withdraw(this); }

// Depends on awake having published this component first: an object that is not the published one
// returns without connecting.
void IronManager::onEnable() {
    // A later copy must not grant each reward a second time.
    if (InstanceIronManager.get() != this) return;
    StandInMediationNetwork& network = world().module<StandInMediationNetwork>();
    // The handlers capture a plain `this`, so the connections must not outlive the component;
    // onDisable drops them. The handles are kept as members for that purpose.
    closed_ = network.rewardedClosed.connect([this] { RewardedVideoAdClosedEvent(); });
    ended_ = network.rewardedEnded.connect([this] { RewardedVideoAdEndedEvent(); });
    rewarded_ = network.rewardEarned.connect(
        [this](float amount, const std::string& name) { RewardedVideoAdRewardedEvent(amount, name); });
}

void IronManager::onDisable() {
    closed_.disconnect();
    ended_.disconnect();
    rewarded_.disconnect();
}

void IronManager::start() {
    InitIronSdk();
    // Loads by way of the timer, so the request comes kInterstitialLoadDelay after initialisation
    // is asked for, not together with it.
    DelayIronInterstitialLoading();
}

// Logs the outcome of the integration check but goes on either way; only a missing AdmobManager
// stops the initialisation.
void IronManager::InitIronSdk() {
    log().write("IronManager: validating the mediation integration");
    log().write(StandInMediationNetwork::validateIntegration() ? "IronManager: integration check passed"
                                                               : "IronManager: integration check failed");
    log().write(fmt::format("IronManager: engine version {}", Platform::applicationVersion()));
    log().write("IronManager: initialising the mediation network");
    // The key is the first network manager's; without that manager there is nothing to start with.
    const AdmobManager* admob = AdmobManager::Instance.get();
    if (!admob) {
        log().write("IronManager: no AdmobManager holds the app key; the mediation network stays off");
        return;
    }
    world().module<StandInMediationNetwork>().initialise(admob->IronappKey);
}

void IronManager::LoadIronInterstitial() {
    log().write("IronManager: loading an interstitial");
    world().module<StandInMediationNetwork>().load(Kind::Interstitial);
}

void IronManager::ShowIronInterstitial() {
    log().write("IronManager: showing an interstitial");
    StandInMediationNetwork& network = world().module<StandInMediationNetwork>();
    // The order matters: show is tried only for a loaded ad, and a refusal by either call ends
    // here without scheduling a load.
    if (!network.isLoaded(Kind::Interstitial) || !network.show(Kind::Interstitial)) {
        log().write("IronManager: the mediation network reports the interstitial not ready");
        return;
    }
    // The ad just shown is used up, so the next one is requested after the delay, ready for a
    // later call.
    invoke(&IronManager::LoadIronInterstitial, kInterstitialLoadDelay);
}

void IronManager::DelayIronInterstitialLoading() { invoke(&IronManager::LoadIronInterstitial, kInterstitialLoadDelay); }

void IronManager::LoadIronBanner() {
    log().write("IronManager: loading the bottom banner");
    world().module<StandInMediationNetwork>().load(Kind::Banner);
}

void IronManager::DestroyIronBanner() {
    log().write("IronManager: loading the bottom banner");
    world().module<StandInMediationNetwork>().destroyBanner();
}

// Only starts the video. The reward is not granted here but in RewardedVideoAdRewardedEvent, when
// the network signals that it was earned.
void IronManager::IronRewardedShow() {
    StandInMediationNetwork& network = world().module<StandInMediationNetwork>();
    if (!network.rewardedVideoAvailable() || !network.show(Kind::Rewarded))
        log().write("IronManager: the mediation network reports no rewarded video available");
}

void IronManager::IronOfferWall() {
    if (!world().module<StandInMediationNetwork>().showOfferWall())
        log().write("IronManager: the offer wall is not available");
}

// Closing and ending are only logged; neither grants anything, so a video closed early gives no
// reward by this path.
void IronManager::RewardedVideoAdClosedEvent() { log().write("IronManager: RewardedVideoAdClosedEvent"); }

void IronManager::RewardedVideoAdEndedEvent() { log().write("IronManager: RewardedVideoAdEndedEvent"); }

// The amount and name serve the log alone, rounded to the nearest whole number, so 2.6 is written
// as 3. PleaseRewardPlayer receives neither, which leaves the size of the grant to AdmobManager.
void IronManager::RewardedVideoAdRewardedEvent(float amount, const std::string& name) {
    // The mediation network counts its rewards in whole units.
    log().write(
        fmt::format("IronManager: RewardedVideoAdRewardedEvent, amount = {}, name = {}", std::lround(amount), name));
    // Looked up at the time of the event, not stored, as the manager may have gone since this
    // component started.
    if (AdmobManager* admob = AdmobManager::Instance.get()) admob->PleaseRewardPlayer();
}

} // namespace wr
