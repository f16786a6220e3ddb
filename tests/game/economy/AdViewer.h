#pragma once

#include "engine/core/World.h"
#include "kit/ads/StandInAdNetwork.h"

namespace wr {

// The viewer's side of a rewarded video, on whichever network is showing one.
inline bool finishVideo(World& world) {
    return world.module<StandInAdNetwork>().finishVideo() || world.module<StandInMediationNetwork>().finishVideo();
}
inline bool closeVideo(World& world) {
    return world.module<StandInAdNetwork>().closeVideo() || world.module<StandInMediationNetwork>().closeVideo();
}
inline bool videoShowing(World& world) {
    return world.module<StandInAdNetwork>().videoShowing() || world.module<StandInMediationNetwork>().videoShowing();
}

} // namespace wr
