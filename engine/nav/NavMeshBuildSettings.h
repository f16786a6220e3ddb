#pragma once

namespace wr {

// How the walkable geometry is turned into a navigation mesh. Lengths in metres, angles in
// degrees. The defaults suit deer- to horse-sized animals.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;    // horizontal voxel size; paths hug obstacles to about this
    float cellHeight = 0.2f;  // vertical voxel size; mesh heights are this accurate
    float agentRadius = 0.5f; // the mesh keeps this far from walls and edges
    float agentHeight = 2.0f; // clearance needed under overhangs
    float agentMaxSlope = 45.0f;
    // Steps up to this, in whole cells, are walked over. It also bounds how steep a slope
    // the voxels can follow: two cells' rise must stay within it, so 0.6 m (3 cells)
    // keeps 45 degree slopes walkable with 0.3 m cells.
    float agentMaxClimb = 0.75f;
    float minRegionArea = 2.0f; // square metres; smaller islands are dropped
    int tileSize = 128;         // cells per tile side; large grounds are built tile by tile
};

} // namespace wr
