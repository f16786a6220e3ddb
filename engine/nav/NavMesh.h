#pragma once

#include "engine/base/Math.h"
#include "engine/nav/NavPath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class dtNavMesh;

namespace wr {

// Where a moving point last stood on a mesh, for NavMesh::nearestPointFrom: the polygon
// (0 at first), its height when the polygon is level, and otherwise the triangle of the
// polygon's height detail the point was over (-1: not known).
struct NavFooting {
    std::uint64_t polygon = 0;
    bool level = false;
    float height = 0; // mesh coordinates
    int triangle = -1;
    // That triangle's corners (mesh coordinates) and the mesh they were read from: a step
    // that stays strictly inside reads its height off them without looking the polygon up
    // in the mesh's tiles.
    std::array<float, 9> corners{};
    std::uint64_t mesh = 0;
};

// A built navigation mesh and its queries, in world coordinates at ground level. The
// voxelized surface floats a fraction of a cell above the ground it came from; the queries
// take that lift off their answers and add it to their inputs. Flat ground then reads
// within half a cell height of the truth, slopes within about a cell.
class NavMesh {
public:
    // Takes ownership of a Detour mesh (freed with dtFreeNavMesh); none when its query
    // cannot be set up, and the mesh is freed then too.
    static std::unique_ptr<NavMesh> adopt(dtNavMesh* mesh, float surfaceLift);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest mesh point among the polygons overlapping the box `halfExtents` around `point`.
    std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents) const;
    // The same answer for a point that moves a little at a time: `footing` remembers where
    // the last answer lay, and while the point stays over that polygon, within the box's
    // height, its height is read off that polygon without a search (on level ground without
    // even looking at the polygon's height detail, and on rolling ground off the detail
    // triangle it was over, while it stays inside that triangle).
    std::optional<Vec3> nearestPointFrom(NavFooting& footing, Vec3 point, Vec3 halfExtents) const;
    // Each end is first moved to the mesh within `halfExtents`.
    NavPath findPath(Vec3 from, Vec3 to, Vec3 halfExtents) const;

    int tileCount() const;
    int polygonCount() const;
    const dtNavMesh& detourMesh() const;
    float surfaceLift() const;

private:
    struct Detour;
    explicit NavMesh(std::unique_ptr<Detour> detour);

    std::unique_ptr<Detour> detour_;
    std::uint64_t serial_; // never 0 and never another mesh's, so a footing knows its mesh
};

} // namespace wr
