#pragma once

#include "engine/core/Component.h"

namespace wr {

// Keeps its object turned the way the main camera looks, so a bar or a sign above
// something is seen face on from wherever the camera is.
class Billboard final : public Component {
public:
    WR_COMPONENT_TYPE

private:
    void lateUpdate() override;
};

} // namespace wr
