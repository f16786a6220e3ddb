#pragma once

#include "engine/core/Object.h"
#include "engine/core/WorldModule.h"

#include <vector>

namespace wr {

class Canvas;
class World;

// The canvases of a world that are active and enabled, kept by the canvases themselves,
// so the hit test need not search the whole scene for them.
class CanvasRegistry final : public WorldModule {
public:
    explicit CanvasRegistry(World& world);

    void add(Canvas& canvas);
    void remove(const Canvas& canvas);
    // Root canvases by ascending sortOrder; equal orders in hierarchy order.
    std::vector<Canvas*> rootsInDrawOrder() const;

private:
    World& world_;
    std::vector<Ref<Canvas>> canvases_;
};

} // namespace wr
