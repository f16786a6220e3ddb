#pragma once

#include "engine/base/Event.h"
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/state/SharedEnums.h"

#include <string>

namespace wr {

class World;

// The one entry point for ads of the run: the banner, the interstitial and the rewarded
// video of the first network, loaded at start and after each show. Every watch-video button
// asks it for a video with the reward it wants; when the video has been watched to the end the
// reward is announced to whoever in the scene can grant that kind, and time runs at normal
// speed again. Made with the first scene that holds it, and kept across scene loads.
class AdmobManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<AdmobManager> Instance;

    std::string IronappKey;
    bool IsAdmobBanner = false;
    bool IsLoadAdmobInterstitial = true;
    bool IsLoadAdmobRewarded = true;
    bool IsIronInterstitial = false;
    bool IsIronBanner = false;

    static constexpr float kStartUpDelay = 2;
    static constexpr float kInterstitialReloadDelay = 0.1f;
    static constexpr float kRewardedReloadDelay = 1;

    // The pending reward, granted here: the receivers of each kind connect to it, so a reward
    // whose receiver is not in the scene is dropped.
    OwnedSignal<AdmobManager, RewardType> rewardGranted;

    void InitAdmobSdk();
    void InitAdmobInterstitialAndroid();
    void InitAdmobRewardedAndroid();
    void RewardedEvents();
    void RequestAdmobBanner();
    void BannerEvents();
    void ShowBanner();
    void HideBanner();
    void LoadAdmobInterstitial();
    void LoadAdmobInterstitialWithDelay(float tim);
    void ShowAdmobInterstitial();
    bool isLoaded_AdmobInterstitial() const;
    void LoadAdmobRewarded();
    void LoadAdmobRewardedWithDelay(float tim);
    void ShowAdmobRewarded();
    void AllAdsAutoInitializing();
    void MultiRewardedAdsOption1(RewardType rT);
    void MultiRewardedAdsOption2(RewardType rT);
    void PleaseRewardPlayer();
    void StopTime();
    void ResumeTime();
    RewardType pendingReward() const { return _rewardType; }

    // Adds the run's ad managers (this one and the mediation network's) and the overlay that
    // shows their ads to the scene being built, unless they survive from before.
    static void ensureIn(World& world);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    Routine startUp(float delay);
    Routine loadInterstitialLater(float delay);
    Routine loadRewardedLater(float delay);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleUserEarnedReward(float amount, const std::string& type);
    void HandleRewardedAdClosed();
    // Shows this network's video and reloads; false when it has none.
    bool showOwnVideo();
    // Shows the mediation network's video; false when it has none.
    bool showMediationVideo();
    // The stand-in device is always online; the check is kept where a phone would make it.
    bool internetReachable() const { return true; }
    // Bound by value, for buttons and scripts.
    void multiRewardedByValue(int rewardType);
    void multiRewarded2ByValue(int rewardType);

    std::string AdmobBannerId;
    std::string AdmobInterstitialId;
    std::string AdmobRewardedId;
    RewardType _rewardType = RewardType::Cash;
    Connection earned_;
    Connection closed_;
    Connection bannerLoaded_;
    Connection bannerFailed_;
};

} // namespace wr
