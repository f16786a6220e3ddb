#include "game/services/AdmobManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/state/GameSettings.h"
#include "kit/ads/StandInAdNetwork.h"

#include <fmt/format.h>

namespace wr {

namespace {
using Kind = StandInAdNetwork::Kind;
}

SceneInstance<AdmobManager> AdmobManager::Instance;

WR_DEFINE_COMPONENT(AdmobManager, op("RequestAdmobBanner", &AdmobManager::RequestAdmobBanner),
                    op("ShowBanner", &AdmobManager::ShowBanner), op("HideBanner", &AdmobManager::HideBanner),
                    op("LoadAdmobInterstitial", &AdmobManager::LoadAdmobInterstitial),
                    op("ShowAdmobInterstitial", &AdmobManager::ShowAdmobInterstitial),
                    op("LoadAdmobRewarded", &AdmobManager::LoadAdmobRewarded),
                    op("ShowAdmobRewarded", &AdmobManager::ShowAdmobRewarded),
                    op("MultiRewardedAdsOption1", &AdmobManager::multiRewardedByValue),
                    op("PleaseRewardPlayer", &AdmobManager::PleaseRewardPlayer),
                    op("StopTime", &AdmobManager::StopTime), op("ResumeTime", &AdmobManager::ResumeTime))

void AdmobManager::ensureIn(World& world) {
    if (Instance.get()) return;
    world.createObject("AdmobManager").addComponent<AdmobManager>();
}

void AdmobManager::awake() {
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
    StandInAdNetwork& network = world().module<StandInAdNetwork>();
    earned_ = network.rewardEarned.connect(
        [this](float amount, const std::string& type) { HandleUserEarnedReward(amount, type); });
    closed_ = network.rewardedClosed.connect([this] { HandleRewardedAdClosed(); });
    startRoutine(startUp(kStartUpDelay));
}

Routine AdmobManager::startUp(float delay) {
    co_await WaitSeconds{delay};
    if (IsAdmobBanner) RequestAdmobBanner();
    if (IsLoadAdmobInterstitial) LoadAdmobInterstitial();
    if (IsLoadAdmobRewarded) LoadAdmobRewarded();
}

void AdmobManager::RequestAdmobBanner() { world().module<StandInAdNetwork>().load(Kind::Banner); }

void AdmobManager::ShowBanner() { world().module<StandInAdNetwork>().show(Kind::Banner); }

void AdmobManager::HideBanner() { world().module<StandInAdNetwork>().hideBanner(); }

void AdmobManager::LoadAdmobInterstitial() { world().module<StandInAdNetwork>().load(Kind::Interstitial); }

bool AdmobManager::isLoaded_AdmobInterstitial() const {
    return world().module<StandInAdNetwork>().isLoaded(Kind::Interstitial);
}

void AdmobManager::ShowAdmobInterstitial() {
    if (world().module<StandInAdNetwork>().show(Kind::Interstitial))
        startRoutine(loadInterstitialLater(kInterstitialReloadDelay));
}

Routine AdmobManager::loadInterstitialLater(float delay) {
    co_await WaitSeconds{delay};
    LoadAdmobInterstitial();
}

void AdmobManager::LoadAdmobRewarded() { world().module<StandInAdNetwork>().load(Kind::Rewarded); }

void AdmobManager::ShowAdmobRewarded() {
    if (world().module<StandInAdNetwork>().show(Kind::Rewarded)) startRoutine(loadRewardedLater(kRewardedReloadDelay));
}

Routine AdmobManager::loadRewardedLater(float delay) {
    co_await WaitSeconds{delay};
    LoadAdmobRewarded();
}

void AdmobManager::MultiRewardedAdsOption1(RewardType rT) {
    _rewardType = rT;
    ShowAdmobRewarded();
}

void AdmobManager::multiRewardedByValue(int rewardType) {
    MultiRewardedAdsOption1(static_cast<RewardType>(rewardType));
}

void AdmobManager::HandleUserEarnedReward(float amount, const std::string& type) {
    log().write(fmt::format("HandleRewardedAdRewarded event received for {} {}", amount, type));
    PleaseRewardPlayer();
}

void AdmobManager::HandleRewardedAdClosed() {
    log().write("HandleRewardedAdClosed event received");
    time().setTimeScale(1);
}

void AdmobManager::PleaseRewardPlayer() {
    log().write("Please reward the player here..It is custom, vary game to game");
    if (_rewardType == RewardType::Hunger) log().write("Hunger");
    if (_rewardType == RewardType::Stamina) log().write("Stamina");
    rewardGranted.raise(_rewardType);
    time().setTimeScale(1);
}

void AdmobManager::StopTime() { time().setTimeScale(0); }

void AdmobManager::ResumeTime() { time().setTimeScale(1); }

} // namespace wr
