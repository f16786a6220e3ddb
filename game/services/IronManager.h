#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

#include <string>

namespace wr {

// The mediation network of the run: initialised with the app key the first network's manager
// holds, it keeps an interstitial loaded for when the first network has none, shows a banner
// at the bottom on request, and turns its rewarded video's reward into the game's reward
// through the first network's manager. Its videos are shown by that manager, which asks the
// network directly whether one is available. Made with the first scene that holds it, and
// kept across scene loads.
class IronManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<IronManager> InstanceIronManager;

    static constexpr float kInterstitialLoadDelay = 1;

    void InitIronSdk();
    void LoadIronInterstitial();
    void ShowIronInterstitial();
    void DelayIronInterstitialLoading();
    void LoadIronBanner();
    void DestroyIronBanner();
    void IronRewardedShow();
    void IronOfferWall();

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(float amount, const std::string& name);

    Connection closed_;
    Connection ended_;
    Connection rewarded_;
};

} // namespace wr
