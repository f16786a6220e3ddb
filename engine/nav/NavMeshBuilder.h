#pragma once

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <memory>
#include <string>

namespace wr {

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh; // none when the build failed or nothing walkable was left
    std::string error;             // why there is no mesh; empty on success
};

// Voxelizes walkable geometry with Recast, tile by tile, and bakes the tiles into one
// Detour mesh. Tiles keep each build step's memory small on large grounds and let a
// query touch only the tiles near it.
class NavMeshBuilder {
public:
    static NavMeshBuildResult build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
};

} // namespace wr
