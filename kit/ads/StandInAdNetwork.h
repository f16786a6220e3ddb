#pragma once

#include "engine/base/Random.h"
#include "engine/base/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"

#include <string>

namespace wr {

class World;

// Stands in for an advertising SDK: a banner, an interstitial and a rewarded video that load,
// are shown and report back as the SDK would, on the main thread. Whether a load fills, and how
// long it takes, are settings (see AdFill), so tests and a player can choose "always fills",
// "never fills" or a rate. A shown video plays until it is finished or closed: `finishVideo`
// is a viewer watching to the end (earned, then closed), `closeVideo` one closing it early.
// Kept by the world, so it lives as long as the run, across scene loads, as an SDK does.
class StandInAdNetwork final : public WorldModule {
public:
    enum class Kind { Banner, Interstitial, Rewarded };

    struct AdFill {
        float fillRate = 1;       // 0..1: the chance a load fills
        float loadSeconds = 0.5f; // real time a load takes
    };

    explicit StandInAdNetwork(World& world);

    AdFill fill;
    // The amount and reward name a finished video reports.
    float rewardAmount = 1;
    std::string rewardName = "coins";

    void load(Kind kind);
    bool isLoaded(Kind kind) const;
    // False when nothing of that kind is loaded; a shown ad is used up.
    bool show(Kind kind);
    void hideBanner();
    bool bannerShown() const { return bannerShown_; }
    bool videoShowing() const { return videoShowing_; }
    bool interstitialShowing() const { return interstitialShowing_; }

    // The viewer's side of a shown video or interstitial.
    bool finishVideo();
    bool closeVideo();
    bool closeInterstitial();

    OwnedSignal<StandInAdNetwork, float, const std::string&> rewardEarned;
    OwnedSignal<StandInAdNetwork> rewardedClosed;
    OwnedSignal<StandInAdNetwork, Kind> loaded;
    OwnedSignal<StandInAdNetwork, Kind> failedToLoad;

    void update() override;

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        Ticks readyAt = 0;
    };
    Slot& slot(Kind kind);
    const Slot& slot(Kind kind) const;

    World& world_;
    // Its own draws, so ads never change what a seeded game does.
    Random fillDraws_{1};
    Slot banner_, interstitial_, rewarded_;
    bool bannerShown_ = false;
    bool videoShowing_ = false;
    bool interstitialShowing_ = false;
};

} // namespace wr
