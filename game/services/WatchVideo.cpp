/*
 * Turns a button press into a request for a rewarded video that grants RewardType::Cash; without
 * an AdmobManager instance the press does nothing.
 */
#include "game/services/WatchVideo.h"

#include "game/services/AdmobManager.h"

namespace wr {

WR_DEFINE_COMPONENT(WatchVideo, op("PlayWatchVideo", &WatchVideo::PlayWatchVideo))

void WatchVideo::PlayWatchVideo() {
    if (auto* ads = AdmobManager::Instance.get()) ads->MultiRewardedAdsOption1(RewardType::Cash);
}

} // namespace wr
