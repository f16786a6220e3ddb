#pragma once

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <cstdint>
#include <vector>

namespace wr {

class MinimapMarker;
class World;

// The enabled minimap markers of a world, in the order they were enabled; reached as
// world.module<MinimapMarkers>(). Minimaps compare version() with the one they last saw
// so that they match icons to markers only after a change.
class MinimapMarkers final : public WorldModule {
public:
    explicit MinimapMarkers(World&) {}

    const std::vector<Ref<MinimapMarker>>& markers() const { return markers_; }
    // The most recently enabled marker; null when there is none.
    MinimapMarker* newest() const;
    std::uint64_t version() const { return version_; }

private:
    friend class MinimapMarker;

    void add(MinimapMarker& marker);
    void remove(MinimapMarker& marker);

    std::vector<Ref<MinimapMarker>> markers_;
    std::uint64_t version_ = 0;
};

} // namespace wr
