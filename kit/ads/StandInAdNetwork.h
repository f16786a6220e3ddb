#pragma once

#include "engine/base/Random.h"
#include "engine/base/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"

#include <cstdint>
#include <string>

namespace wr {

class World;

// Stands in for an advertising SDK: a banner, an interstitial and a rewarded video that load,
// are shown and report back as the SDK would, on the main thread. Whether a load fills, how
// long it takes and how long a video plays are settings (see AdFill, read from the "adNetworks"
// entry of content/settings.json), so tests and a player can choose "always fills", "never
// fills" or a rate. A shown video plays for `videoSeconds` of real time; reaching its end earns
// the reward and the viewer then closes it. `finishVideo` is a viewer watching to the end and
// closing, `closeVideo` one closing it (before the end: no reward).
// Kept by the world, so it lives as long as the run, across scene loads, as an SDK does.
class StandInAdNetwork : public WorldModule {
public:
    enum class Kind { Banner, Interstitial, Rewarded };

    struct AdFill {
        float fillRate = 1;       // 0..1: the chance a load fills
        float loadSeconds = 0.5f; // real time a load takes
        float videoSeconds = 5;   // real time a shown video or interstitial plays
    };

    // The first network; its settings are the "first" entry.
    explicit StandInAdNetwork(World& world);

    AdFill fill;
    // The amount and reward name a finished video reports.
    float rewardAmount = 1;
    std::string rewardName = "coins";

    void load(Kind kind);
    bool isLoaded(Kind kind) const;
    bool isLoading(Kind kind) const;
    // False when nothing of that kind is loaded; a shown video or interstitial is used up. A
    // banner is shown as soon as it has loaded, unless hidden.
    bool show(Kind kind);
    void hideBanner();
    // Takes the banner away; the next one needs a load.
    void destroyBanner();
    bool bannerShown() const { return banner_.loaded && !bannerHidden_; }
    bool bannerLoading() const { return banner_.loading; }
    // Which edge of the screen the network's banner sits on.
    bool bannerAtTop() const { return bannerAtTop_; }
    bool videoShowing() const { return videoShowing_; }
    bool videoEnded() const { return videoShowing_ && videoEndedFlag_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    // Real seconds until the shown video or interstitial has played through; 0 after.
    float secondsLeft() const;

    // The viewer's side of a shown video or interstitial.
    bool finishVideo();
    bool closeVideo();
    bool closeInterstitial();

    // Raised when a shown video has played to its end, before the viewer closes it.
    OwnedSignal<StandInAdNetwork, float, const std::string&> rewardEarned;
    OwnedSignal<StandInAdNetwork> rewardedEnded;
    OwnedSignal<StandInAdNetwork> rewardedClosed;
    // Whatever is on screen changed: an ad shown or closed, a video at its end, a banner.
    OwnedSignal<StandInAdNetwork> stateChanged;
    OwnedSignal<StandInAdNetwork, Kind> loaded;
    OwnedSignal<StandInAdNetwork, Kind> failedToLoad;

    void update() override;

protected:
    // `section` names the entry of the settings' "adNetworks" object read; `seed` keeps each
    // network's draws apart.
    StandInAdNetwork(World& world, const char* section, std::uint64_t seed, bool bannerAtTop);
    void changed() { stateChanged.raise(); }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        Ticks readyAt = 0;
    };
    Slot& slot(Kind kind);
    const Slot& slot(Kind kind) const;
    void readSettings(const char* section);
    void endVideo();

    World& world_;
    // Its own draws, so ads never change what a seeded game does.
    Random fillDraws_;
    bool bannerAtTop_;
    Slot banner_, interstitial_, rewarded_;
    bool bannerHidden_ = false;
    bool videoShowing_ = false;
    bool videoEndedFlag_ = false;
    bool interstitialShowing_ = false;
    Ticks playEndsAt_ = 0;
};

// Stands in for the mediation SDK: the same three ads, its banner at the bottom, a rewarded
// video it keeps loading by itself once initialised (the game only asks whether one is
// available), and an offer wall. Its settings are the "mediation" entry.
class StandInMediationNetwork final : public StandInAdNetwork {
public:
    explicit StandInMediationNetwork(World& world);

    // The stand-in has no adapters to miss, so its integration is always complete.
    static bool validateIntegration() { return true; }
    void initialise(const std::string& appKey);
    bool initialised() const { return initialised_; }
    const std::string& appKey() const { return appKey_; }

    bool rewardedVideoAvailable() const { return initialised_ && isLoaded(Kind::Rewarded); }
    // The offer wall is there whenever the network fills at all.
    bool offerWallAvailable() const { return initialised_ && fill.fillRate > 0; }
    bool showOfferWall();
    bool closeOfferWall();
    bool offerWallShowing() const { return offerWallShowing_; }

    void update() override;

private:
    std::string appKey_;
    bool initialised_ = false;
    bool offerWallShowing_ = false;
};

} // namespace wr
