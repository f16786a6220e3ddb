/*
 * Simulates loading and playing ads with deadlines in real time that update() polls, so nothing
 * loads or ends unless it keeps being called. A load marks its slot as loading; when the deadline
 * passes, a random draw against the fill rate makes it loaded or failed, and a signal tells which.
 * Showing a full-screen ad uses up the loaded slot and sets when play ends, and a separate close
 * call takes it off the screen. The mediation network runs on the same slots, renewing its
 * rewarded load by itself and adding an offer wall.
 */
#include "kit/ads/StandInAdNetwork.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/res/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace wr {

namespace {
constexpr const char* kSettingsResource = "settings";
constexpr const char* kSettingsEntry = "adNetworks";
// Long enough for any stand-in video, short enough that a typo cannot freeze a game for hours.
constexpr double kLongestSeconds = 600;
} // namespace

StandInAdNetwork::StandInAdNetwork(World& world) : StandInAdNetwork(world, "first", 1, true) {}

StandInAdNetwork::StandInAdNetwork(World& world, const char* section, std::uint64_t seed, bool bannerAtTop)
    : world_(world), fillDraws_(seed), bannerAtTop_(bannerAtTop) {
    readSettings(section);
}

// Each key is checked by itself, so one unusable value keeps its default while the others still
// apply.
void StandInAdNetwork::readSettings(const char* section) {
    // Absent settings are normal (tests, tools): the defaults fill every request.
    const auto table = world_.resources().loadJson(kSettingsResource);
    if (!table || !table->is_object()) return;
    const auto networks = table->find(kSettingsEntry);
    if (networks == table->end() || !networks->is_object()) return;
    const auto entry = networks->find(section);
    if (entry == networks->end()) return;
    Log& log = world_.log();
    const auto problem = [&](const char* key) {
        log.write(fmt::format("Ad settings: {}.{}.{} is not usable, keeping the built-in value", kSettingsEntry,
                              section, key));
    };
    if (!entry->is_object()) {
        log.write(fmt::format("Ad settings: {}.{} is not an object", kSettingsEntry, section));
        return;
    }
    if (const auto f = entry->find("fill"); f != entry->end()) {
        if (f->is_string() && *f == "always")
            fill.fillRate = 1;
        else if (f->is_string() && *f == "never")
            fill.fillRate = 0;
        else if (f->is_number() && f->get<double>() >= 0 && f->get<double>() <= 1)
            fill.fillRate = f->get<float>();
        else
            problem("fill");
    }
    // Accepts 0 to kLongestSeconds: a loadSeconds of 700 is logged and the default 0.5 stays.
    const auto seconds = [&](const char* key, float& into) {
        const auto s = entry->find(key);
        if (s == entry->end()) return;
        if (s->is_number() && s->get<double>() >= 0 && s->get<double>() <= kLongestSeconds)
            into = s->get<float>();
        else
            problem(key);
    };
    seconds("loadSeconds", fill.loadSeconds);
    seconds("videoSeconds", fill.videoSeconds);
}

StandInAdNetwork::Slot& StandInAdNetwork::slot(Kind kind) {
    switch (kind) {
    case Kind::Banner:
        return banner_;
    case Kind::Interstitial:
        return interstitial_;
    case Kind::Rewarded:
        break;
    }
    return rewarded_;
}

// The cast lets both overloads share one switch; the other overload only picks a member and
// changes nothing.
const StandInAdNetwork::Slot& StandInAdNetwork::slot(Kind kind) const {
    return const_cast<StandInAdNetwork*>(this)->slot(kind);
}

void StandInAdNetwork::load(Kind kind) {
    Slot& s = slot(kind);
    if (kind == Kind::Banner) {
        // A banner request makes a new banner view, shown once it has loaded.
        bannerHidden_ = false;
        s.loaded = false;
        s.loading = false;
    }
    // A repeated request for a full-screen ad is ignored here. A banner request has just cleared
    // both flags, so it always gets through, and one made during a load starts the wait again.
    if (s.loaded || s.loading) return;
    s.loading = true;
    s.readyAt = world_.time().realNow() + toTicks(fill.loadSeconds);
}

bool StandInAdNetwork::isLoaded(Kind kind) const { return slot(kind).loaded; }

bool StandInAdNetwork::isLoading(Kind kind) const { return slot(kind).loading; }

bool StandInAdNetwork::show(Kind kind) {
    Slot& s = slot(kind);
    // A banner is unhidden even when it has not loaded, so it appears once the load fills; the
    // result only tells whether it is there now.
    if (kind == Kind::Banner) {
        bannerHidden_ = false;
        changed();
        return s.loaded;
    }
    // One full-screen ad at a time, as on a phone.
    if (!s.loaded || videoShowing_ || interstitialShowing_) return false;
    s.loaded = false;
    // One deadline serves videos and interstitials, as the check above lets only one of them show
    // at a time.
    playEndsAt_ = world_.time().realNow() + toTicks(fill.videoSeconds);
    if (kind == Kind::Rewarded) {
        videoShowing_ = true;
        videoEndedFlag_ = false;
    } else {
        interstitialShowing_ = true;
    }
    changed();
    return true;
}

void StandInAdNetwork::hideBanner() {
    bannerHidden_ = true;
    changed();
}

void StandInAdNetwork::destroyBanner() {
    // Resetting the whole slot also drops a load in progress, so neither loaded nor failedToLoad
    // follows for it.
    banner_ = Slot{};
    changed();
}

float StandInAdNetwork::secondsLeft() const {
    if (!videoShowing_ && !interstitialShowing_) return 0;
    return static_cast<float>(std::max(0.0, toSeconds(playEndsAt_ - world_.time().realNow())));
}

void StandInAdNetwork::endVideo() {
    // Set before the signals, so listeners see videoEnded() as true and update() does not end the
    // same video twice.
    videoEndedFlag_ = true;
    rewardEarned.raise(rewardAmount, rewardName);
    rewardedEnded.raise();
    changed();
}

bool StandInAdNetwork::finishVideo() {
    if (!videoShowing_) return false;
    // If update() has already ended the video, its reward has been raised and only the close
    // remains.
    if (!videoEndedFlag_) endVideo();
    return closeVideo();
}

bool StandInAdNetwork::closeVideo() {
    if (!videoShowing_) return false;
    // Cleared before the signal, so a listener can show the next loaded ad at once. A video closed
    // after 3 of its 5 seconds gets here without endVideo(), hence without a reward.
    videoShowing_ = false;
    videoEndedFlag_ = false;
    rewardedClosed.raise();
    changed();
    return true;
}

bool StandInAdNetwork::closeInterstitial() {
    if (!interstitialShowing_) return false;
    interstitialShowing_ = false;
    changed();
    return true;
}

void StandInAdNetwork::update() {
    const Ticks now = world_.time().realNow();
    for (Kind kind : {Kind::Banner, Kind::Interstitial, Kind::Rewarded}) {
        Slot& s = slot(kind);
        if (!s.loading || now < s.readyAt) continue;
        // Cleared before the signals, so a listener can request the same kind again from its
        // handler.
        s.loading = false;
        // The rate is read when the load completes, so a change made during the wait counts. The
        // comparison is strict: at rate 0 even a draw of 0 fails.
        s.loaded = fillDraws_.value() < fill.fillRate;
        if (s.loaded)
            loaded.raise(kind);
        else
            failedToLoad.raise(kind);
        if (kind == Kind::Banner) changed();
    }
    // Only videos have an end to report; an interstitial stays up after its deadline until
    // closeInterstitial().
    if (videoShowing_ && !videoEndedFlag_ && now >= playEndsAt_) endVideo();
}

StandInMediationNetwork::StandInMediationNetwork(World& world) : StandInAdNetwork(world, "mediation", 2, false) {}

void StandInMediationNetwork::initialise(const std::string& appKey) {
    appKey_ = appKey;
    // A later call still replaces the key but starts no second load.
    if (initialised_) return;
    initialised_ = true;
    load(Kind::Rewarded);
}

void StandInMediationNetwork::update() {
    // The base goes first, so a load that fails in this update is requested again in the same one.
    StandInAdNetwork::update();
    // Mediation keeps a video on hand: after each show, and again after a load that failed.
    if (initialised_ && !isLoaded(Kind::Rewarded) && !isLoading(Kind::Rewarded)) load(Kind::Rewarded);
}

bool StandInMediationNetwork::showOfferWall() {
    // A fill rate of 0 stops the wall from opening, but one already open stays until it is closed.
    if (!offerWallAvailable() || offerWallShowing_) return false;
    offerWallShowing_ = true;
    changed();
    return true;
}

bool StandInMediationNetwork::closeOfferWall() {
    if (!offerWallShowing_) return false;
    offerWallShowing_ = false;
    changed();
    return true;
}

} // namespace wr
