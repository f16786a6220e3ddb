/*
 * Loads and shows the first network's ads, falls back to the mediation network, and turns a
 * watched video into a reward. After a short delay startUp loads the kinds that the flags ask for,
 * and each interstitial or video shown from here schedules its own reload. A reward request stores
 * its kind in _rewardType before showing a video; the network's earned event later reaches
 * PleaseRewardPlayer, which raises rewardGranted with that kind. Only the manager published as
 * Instance listens for those events.
 */
#include "game/services/AdmobManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/AdOverlay.h"
#include "game/services/IronManager.h"
#include "game/state/GameSettings.h"
#include "kit/ads/StandInAdNetwork.h"

#include <fmt/format.h>

namespace wr {

namespace {
using Kind = StandInAdNetwork::Kind;
}

SceneInstance<AdmobManager> AdmobManager::Instance;

// The two MultiRewardedAdsOption names are bound to the versions that take an int, because callers
// by name pass the reward kind as a number.
WR_DEFINE_COMPONENT(AdmobManager, op("RequestAdmobBanner", &AdmobManager::RequestAdmobBanner),
                    op("ShowBanner", &AdmobManager::ShowBanner), op("HideBanner", &AdmobManager::HideBanner),
                    op("LoadAdmobInterstitial", &AdmobManager::LoadAdmobInterstitial),
                    op("LoadAdmobInterstitialWithDelay", &AdmobManager::LoadAdmobInterstitialWithDelay),
                    op("ShowAdmobInterstitial", &AdmobManager::ShowAdmobInterstitial),
                    op("isLoaded_AdmobInterstitial", &AdmobManager::isLoaded_AdmobInterstitial),
                    op("LoadAdmobRewarded", &AdmobManager::LoadAdmobRewarded),
                    op("LoadAdmobRewardedWithDelay", &AdmobManager::LoadAdmobRewardedWithDelay),
                    op("ShowAdmobRewarded", &AdmobManager::ShowAdmobRewarded),
                    op("AllAdsAutoInitializing", &AdmobManager::AllAdsAutoInitializing),
                    op("MultiRewardedAdsOption1", &AdmobManager::multiRewardedByValue),
                    op("MultiRewardedAdsOption2", &AdmobManager::multiRewarded2ByValue),
                    op("PleaseRewardPlayer", &AdmobManager::PleaseRewardPlayer),
                    op("StopTime", &AdmobManager::StopTime), op("ResumeTime", &AdmobManager::ResumeTime))

void AdmobManager::ensureIn(World& world) {
    // Each manager is looked up separately, so one that survived from an earlier scene is not made
    // twice while a lost one is made anew.
    if (!Instance.get()) world.createObject("AdmobManager").addComponent<AdmobManager>();
    if (!IronManager::InstanceIronManager.get()) world.createObject("IronManager").addComponent<IronManager>();
    AdOverlay::ensureIn(world);
}

void AdmobManager::awake() {
    // The first manager to wake becomes Instance and is kept across scenes. A later one still
    // reads its settings below but is neither published nor kept.
    if (!Instance.get()) {
        Instance.publish(this);
        world().dontDestroyOnLoad(gameObject());
    }
    const GameSettings& settings = world().module<GameSettings>();
    AdmobBannerId = settings.admobBannerId;
    AdmobInterstitialId = settings.admobInterstitialId;
    AdmobRewardedId = settings.admobRewardedId;
    IronappKey = settings.ironAppKey;
    InitAdmobSdk();
}

void AdmobManager::onDestroy() { Instance.withdraw(this); }

void AdmobManager::InitAdmobSdk() {
    // The stand-in network needs no set-up; the module is made on first use.
    world().module<StandInAdNetwork>();
}

void AdmobManager::start() {
    InitAdmobInterstitialAndroid();
    InitAdmobRewardedAndroid();
    // The loads wait for kStartUpDelay, while the reward events are connected right after this
    // call, so they are in place before the first load from here.
    startRoutine(startUp(kStartUpDelay));
    RewardedEvents();
}

// The stand-in network holds one ad of each kind whatever the unit id, so there is nothing
// to make; a scene that loads before this manager's start still gets its ad.
void AdmobManager::InitAdmobInterstitialAndroid() {}

void AdmobManager::InitAdmobRewardedAndroid() {}

void AdmobManager::RewardedEvents() {
    // A second manager (one that did not become Instance) would grant every reward twice.
    if (Instance.get() != this) return;
    StandInAdNetwork& network = world().module<StandInAdNetwork>();
    // Both connections are kept as members because their handlers capture this manager.
    earned_ = network.rewardEarned.connect(
        [this](float amount, const std::string& type) { HandleUserEarnedReward(amount, type); });
    closed_ = network.rewardedClosed.connect([this] { HandleRewardedAdClosed(); });
}

Routine AdmobManager::startUp(float delay) {
    co_await WaitSeconds{delay};
    if (IsAdmobBanner) RequestAdmobBanner();
    if (IsLoadAdmobInterstitial) LoadAdmobInterstitial();
    if (IsLoadAdmobRewarded) LoadAdmobRewarded();
    // Looked up after the wait, not before it, so the pointer is current when it is used.
    if (auto* iron = IronManager::InstanceIronManager.get()) {
        if (IsIronInterstitial) iron->LoadIronInterstitial();
        if (IsIronBanner) iron->LoadIronBanner();
    }
}

// Repeats the start-up loads with the same 2 second wait; the reward events are not connected
// again.
void AdmobManager::AllAdsAutoInitializing() { startRoutine(startUp(kStartUpDelay)); }

void AdmobManager::RequestAdmobBanner() {
    // The handlers are connected before the load, so its result is heard even if it is reported at
    // once.
    BannerEvents();
    world().module<StandInAdNetwork>().load(Kind::Banner);
}

void AdmobManager::BannerEvents() {
    StandInAdNetwork& network = world().module<StandInAdNetwork>();
    // The signal reports every kind of ad, so interstitial and video loads have to be filtered out
    // here.
    bannerLoaded_ = network.loaded.connect([this](Kind kind) {
        if (kind == Kind::Banner) HandleOnAdLoaded();
    });
    bannerFailed_ = network.failedToLoad.connect([this](Kind kind) {
        if (kind == Kind::Banner) HandleOnAdFailedToLoad();
    });
}

void AdmobManager::HandleOnAdLoaded() { log().write("HandleAdLoaded event received"); }

void AdmobManager::HandleOnAdFailedToLoad() {}

// The stand-in banner cannot be tapped, so these two are never raised; kept for their lines.
void AdmobManager::HandleOnAdOpened() { log().write("HandleAdOpened event received"); }

void AdmobManager::HandleOnAdClosed() { log().write("HandleAdClosed event received"); }

void AdmobManager::ShowBanner() { world().module<StandInAdNetwork>().show(Kind::Banner); }

void AdmobManager::HideBanner() { world().module<StandInAdNetwork>().hideBanner(); }

void AdmobManager::LoadAdmobInterstitial() { world().module<StandInAdNetwork>().load(Kind::Interstitial); }

void AdmobManager::LoadAdmobInterstitialWithDelay(float tim) { startRoutine(loadInterstitialLater(tim)); }

bool AdmobManager::isLoaded_AdmobInterstitial() const {
    return world().module<StandInAdNetwork>().isLoaded(Kind::Interstitial);
}

void AdmobManager::ShowAdmobInterstitial() {
    // Being loaded is not enough: show can still refuse, and then the mediation network gets its
    // turn as if nothing had been loaded.
    if (isLoaded_AdmobInterstitial() && world().module<StandInAdNetwork>().show(Kind::Interstitial)) {
        // The next interstitial is requested 0.1 seconds after this one opens, without waiting for
        // it to be closed.
        startRoutine(loadInterstitialLater(kInterstitialReloadDelay));
        return;
    }
    if (auto* iron = IronManager::InstanceIronManager.get())
        iron->ShowIronInterstitial();
    else
        log().write("AdmobManager: no interstitial to show");
}

Routine AdmobManager::loadInterstitialLater(float delay) {
    co_await WaitSeconds{delay};
    LoadAdmobInterstitial();
}

void AdmobManager::LoadAdmobRewarded() { world().module<StandInAdNetwork>().load(Kind::Rewarded); }

void AdmobManager::LoadAdmobRewardedWithDelay(float tim) { startRoutine(loadRewardedLater(tim)); }

// Sets no reward kind, so an earned reward is of the kind last asked for, or Cash if there was
// none. There is no fallback to the mediation network here.
void AdmobManager::ShowAdmobRewarded() {
    if (internetReachable()) showOwnVideo();
}

bool AdmobManager::showOwnVideo() {
    StandInAdNetwork& network = world().module<StandInAdNetwork>();
    // The reload is scheduled only after a successful show, so a refused show leaves the loading
    // to others.
    if (!network.isLoaded(Kind::Rewarded) || !network.show(Kind::Rewarded)) return false;
    startRoutine(loadRewardedLater(kRewardedReloadDelay));
    return true;
}

bool AdmobManager::showMediationVideo() {
    StandInMediationNetwork& mediation = world().module<StandInMediationNetwork>();
    return mediation.rewardedVideoAvailable() && mediation.show(Kind::Rewarded);
}

Routine AdmobManager::loadRewardedLater(float delay) {
    co_await WaitSeconds{delay};
    LoadAdmobRewarded();
}

// Tries the mediation network first and this one second; MultiRewardedAdsOption2 does the reverse.
// The kind is stored before either is tried, because the reward arrives later through an event
// that does not carry it. It stays stored even if no video could be shown.
void AdmobManager::MultiRewardedAdsOption1(RewardType rT) {
    _rewardType = rT;
    if (showMediationVideo()) return;
    showOwnVideo();
}

void AdmobManager::MultiRewardedAdsOption2(RewardType rT) {
    _rewardType = rT;
    if (showOwnVideo()) return;
    showMediationVideo();
}

// The number is cast without a range check, so it has to be one of the values of RewardType.
void AdmobManager::multiRewardedByValue(int rewardType) {
    MultiRewardedAdsOption1(static_cast<RewardType>(rewardType));
}

void AdmobManager::multiRewarded2ByValue(int rewardType) {
    MultiRewardedAdsOption2(static_cast<RewardType>(rewardType));
}

// The network's amount and type go to the log only; what the player gets depends on _rewardType.
void AdmobManager::HandleUserEarnedReward(float amount, const std::string& type) {
    log().write(fmt::format("HandleRewardedAdRewarded event received for {} {}", amount, type));
    PleaseRewardPlayer();
}

void AdmobManager::HandleRewardedAdClosed() {
    log().write("HandleRewardedAdClosed event received");
    // Closing restores normal speed even when the video was left early and no reward was earned.
    time().setTimeScale(1);
}

void AdmobManager::PleaseRewardPlayer() {
    log().write("Please reward the player here..It is custom, vary game to game");
    if (_rewardType == RewardType::Hunger) log().write("Hunger");
    if (_rewardType == RewardType::Stamina) log().write("Stamina");
    // Receivers run inside this call, before the time scale is set, so a receiver that stops time
    // would find it running again afterwards.
    rewardGranted.raise(_rewardType);
    time().setTimeScale(1);
}

void AdmobManager::StopTime() { time().setTimeScale(0); }

void AdmobManager::ResumeTime() { time().setTimeScale(1); }

} // namespace wr
