#include "kit/ads/StandInAdNetwork.h"

#include "engine/core/World.h"

namespace wr {

StandInAdNetwork::StandInAdNetwork(World& world) : world_(world) {}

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

const StandInAdNetwork::Slot& StandInAdNetwork::slot(Kind kind) const {
    return const_cast<StandInAdNetwork*>(this)->slot(kind);
}

void StandInAdNetwork::load(Kind kind) {
    Slot& s = slot(kind);
    if (s.loaded || s.loading) return;
    s.loading = true;
    s.readyAt = world_.time().realNow() + toTicks(fill.loadSeconds);
}

bool StandInAdNetwork::isLoaded(Kind kind) const { return slot(kind).loaded; }

bool StandInAdNetwork::show(Kind kind) {
    Slot& s = slot(kind);
    if (!s.loaded) return false;
    if (kind == Kind::Banner) {
        bannerShown_ = true;
        return true;
    }
    s.loaded = false;
    if (kind == Kind::Rewarded)
        videoShowing_ = true;
    else
        interstitialShowing_ = true;
    return true;
}

void StandInAdNetwork::hideBanner() { bannerShown_ = false; }

bool StandInAdNetwork::finishVideo() {
    if (!videoShowing_) return false;
    videoShowing_ = false;
    rewardEarned.raise(rewardAmount, rewardName);
    rewardedClosed.raise();
    return true;
}

bool StandInAdNetwork::closeVideo() {
    if (!videoShowing_) return false;
    videoShowing_ = false;
    rewardedClosed.raise();
    return true;
}

bool StandInAdNetwork::closeInterstitial() {
    if (!interstitialShowing_) return false;
    interstitialShowing_ = false;
    return true;
}

void StandInAdNetwork::update() {
    const Ticks now = world_.time().realNow();
    for (Kind kind : {Kind::Banner, Kind::Interstitial, Kind::Rewarded}) {
        Slot& s = slot(kind);
        if (!s.loading || now < s.readyAt) continue;
        s.loading = false;
        s.loaded = fillDraws_.value() < fill.fillRate;
        if (s.loaded)
            loaded.raise(kind);
        else
            failedToLoad.raise(kind);
    }
}

} // namespace wr
