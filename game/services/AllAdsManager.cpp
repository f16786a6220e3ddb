/*
 * Lets a scene ask for ads through its own flags and buttons, passing each request to the run's
 * AdmobManager. start carries out the requests set by flags once, and the other methods serve
 * later calls by name. AdmobManager is looked up on each call, and the request is dropped when
 * there is none. The rate-us counter and the information text are handled here without it.
 */
#include "game/services/AllAdsManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/services/AdmobManager.h"

namespace wr {

SceneInstance<AllAdsManager> AllAdsManager::instance;

WR_DEFINE_COMPONENT(AllAdsManager, op("LoadAdmobInterstitialWithDelay", &AllAdsManager::LoadAdmobInterstitialWithDelay),
                    op("AdmobAdsRewardedLoad", &AllAdsManager::AdmobAdsRewardedLoad),
                    op("AdmobAdsRewardedShow", &AllAdsManager::AdmobAdsRewardedShow),
                    op("AdmobAdsInterstitialLoad", &AllAdsManager::AdmobAdsInterstitialLoad),
                    op("AdmobAdsInterstitialShow", &AllAdsManager::AdmobAdsInterstitialShow),
                    op("MixtureOfRewarded", &AllAdsManager::MixtureOfRewarded),
                    op("DummyMixture", &AllAdsManager::DummyMixture),
                    op("ApplyForRateUs", &AllAdsManager::ApplyForRateUs), op("DummyText", &AllAdsManager::DummyText),
                    op("rateUsCounter", &AllAdsManager::rateUsCounter))

AllAdsManager& AllAdsManager::addTo(World& world) {
    return world.createObject("AllAdsManager").addComponent<AllAdsManager>();
}

void AllAdsManager::awake() {
    // The first one to wake is published. Unlike AdmobManager, it does not ask to be kept across
    // scene loads.
    if (!instance.get()) instance.publish(this);
}

void AllAdsManager::onDestroy() { instance.withdraw(this); }

// At the scene's start rather than on creation, so the run's ad manager made in the same
// scene has woken first, wherever the scene's builder put it.
void AllAdsManager::start() {
    AdmobManager* ads = AdmobManager::Instance.get();
    if (!ads) return;
    // The order matters when several flags are set: a banner is requested before it is shown,
    // hiding comes last and so wins over showing, and each load precedes its show.
    if (IsAdmobBanner) ads->RequestAdmobBanner();
    if (ShowBanner) ads->ShowBanner();
    if (HideBanner) ads->HideBanner();
    if (IsLoadAdmobInterstitial) ads->LoadAdmobInterstitial();
    if (IsShowAdmobInterstitial) ads->ShowAdmobInterstitial();
    if (IsLoadAdmobRewarded) ads->LoadAdmobRewarded();
    if (IsShowAdmobRewarded) ads->ShowAdmobRewarded();
}

void AllAdsManager::LoadAdmobInterstitialWithDelay(float tim) { startRoutine(loadInterstitialLater(tim)); }

Routine AllAdsManager::loadInterstitialLater(float tim) {
    co_await WaitSeconds{tim};
    // The manager is fetched after the wait, since it may have come or gone in the meantime.
    if (auto* ads = AdmobManager::Instance.get()) ads->LoadAdmobInterstitial();
}

void AllAdsManager::AdmobAdsRewardedLoad() {
    if (auto* ads = AdmobManager::Instance.get()) ads->LoadAdmobRewarded();
}

void AllAdsManager::AdmobAdsRewardedShow() {
    if (auto* ads = AdmobManager::Instance.get()) ads->ShowAdmobRewarded();
}

void AllAdsManager::AdmobAdsInterstitialLoad() {
    if (auto* ads = AdmobManager::Instance.get()) ads->LoadAdmobInterstitial();
}

void AllAdsManager::AdmobAdsInterstitialShow() {
    if (auto* ads = AdmobManager::Instance.get()) ads->ShowAdmobInterstitial();
}

void AllAdsManager::MixtureOfRewarded() {
    // Always asks for Cash, and Option1 tries the mediation network's video first.
    if (auto* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Cash);
}

void AllAdsManager::DummyMixture() {}

void AllAdsManager::ApplyForRateUs() {
    ++n;
    // Counting from 0, the first two calls only log and the third shows the object. If
    // StreamingObj is not set, the third call logs the refusal instead.
    if (n % 3 == 0 && StreamingObj.get()) {
        log().write("show rate us");
        StreamingObj->setActive(true);
    } else {
        log().write("do not show any rate us");
    }
    // Starting over at 3 happens whether or not the object was shown, so a missed turn is not made
    // up on the next call.
    if (n == 3) n = 0;
}

void AllAdsManager::DummyText() {
    // Empties the text but leaves its object active.
    if (Text* text = RewardedInformationShowUpText.get()) text->text.clear();
}

} // namespace wr
