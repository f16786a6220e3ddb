#pragma once

#include "engine/core/WorldModule.h"

#include <string>

namespace wr {

class World;

// The settings a designer or a release changes without a code change: the game's store
// identifier and the addresses it opens. Read once per world from the resource "settings"
// (content/settings.json); a missing file or a missing entry keeps the built-in value with a
// log line, so a bad file never leaves a link pointing nowhere.
class GameSettings final : public WorldModule {
public:
    explicit GameSettings(World& world);

    std::string packageName = "com.wildride.horseriding";
    // The store's app-details page; the game's page is this with `id` and `hl` added.
    std::string storeAppDetailsUrl = "https://play.google.com/store/apps/details";
    std::string developerPageUrl = "https://play.google.com/store/apps/developer?id=Wildride+Games";
    std::string privacyPolicyUrl = "https://wildride.example.com/privacy";
    // The ad networks' unit ids and the mediation network's app key.
    std::string admobBannerId = "stand-in-banner";
    std::string admobInterstitialId = "stand-in-interstitial";
    std::string admobRewardedId = "stand-in-rewarded";
    std::string ironAppKey = "wildride-stand-in";

    // The store page of `packageName`, its value percent-encoded: "...details?id=X&hl=en".
    std::string storePageUrl(const std::string& packageName) const;
};

} // namespace wr
