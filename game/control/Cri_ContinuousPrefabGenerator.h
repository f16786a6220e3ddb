#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

#include <vector>

namespace wr {

// Makes a copy of a random template at a steady interval, scattered a little around the
// generator, until stopAfter seconds have passed (never, when stopAfter is not positive).
class Cri_ContinuousPrefabGenerator final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<ObjectTemplate> createThese;
    float createTimeIntervals = 1; // seconds between two copies
    float stopAfter = -1;          // seconds
    bool parentUnderCreator = false;
    float x_rnd = 0, y_rnd = 0, z_rnd = 0;             // metres either way, on the copy's own axes
    float x_rot_rnd = 0, y_rot_rnd = 0, z_rot_rnd = 0; // degrees either way

    bool stopped() const { return stopped_; }

private:
    void update() override;
    void createOne();

    float intervalCounter_ = 0;
    float totalCounter_ = 0;
    bool stopped_ = false;
};

} // namespace wr
