#pragma once

#include "engine/core/Component.h"

namespace wr {

// A watch-video button that earns coins.
class WatchVideo final : public Component {
public:
    WR_COMPONENT_TYPE

    void PlayWatchVideo();
};

} // namespace wr
