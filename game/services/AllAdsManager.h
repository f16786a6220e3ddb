#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"

namespace wr {

class GameObject;
class Text;
class World;

// A scene's ad settings: which ads the scene requests, shows and hides when it starts, and the
// actions its buttons call. Everything goes through the run's AdmobManager, when there is one.
class AllAdsManager final : public Component {
public:
    WR_COMPONENT_TYPE

    // The first one made; not replaced while it exists.
    static SceneInstance<AllAdsManager> instance;

    bool IsAdmobBanner = false;
    bool ShowBanner = false;
    bool HideBanner = false;
    bool IsLoadAdmobInterstitial = false;
    bool IsShowAdmobInterstitial = false;
    bool IsLoadAdmobRewarded = false;
    bool IsShowAdmobRewarded = false;
    Ref<GameObject> StreamingObj;
    Ref<Text> RewardedInformationShowUpText;

    // A scene builder's way in: the scene's settings object, flags all off.
    static AllAdsManager& addTo(World& world);

    void LoadAdmobInterstitialWithDelay(float tim);
    void AdmobAdsRewardedLoad();
    void AdmobAdsRewardedShow();
    void AdmobAdsInterstitialLoad();
    void AdmobAdsInterstitialShow();
    void MixtureOfRewarded();
    void DummyMixture();
    void ApplyForRateUs();
    void DummyText();
    int rateUsCounter() const { return n; }

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    Routine loadInterstitialLater(float tim);

    int n = 0;
};

} // namespace wr
