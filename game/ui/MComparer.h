#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"

namespace wr {

// A hook the scene author can bind listeners to; nothing in the game raises it.
class MComparer final : public Component {
public:
    WR_COMPONENT_TYPE

    Event<> React;
};

} // namespace wr
