#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace wr {

namespace {
// Search nodes for A*: enough for a path across a 200 m ground of 0.3 m cells.
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;

// The corners of triangle `triangle` of a polygon's height detail.
std::array<const float*, 3> detailTriangle(const dtMeshTile& tile, const dtPoly& poly, int triangle) {
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    const unsigned char* corners = &tile.detailTris[(detail.triBase + static_cast<unsigned int>(triangle)) * 4];
    std::array<const float*, 3> v{};
    for (int k = 0; k < 3; ++k)
        v[k] = corners[k] < poly.vertCount ? &tile.verts[poly.verts[corners[k]] * 3]
                                           : &tile.detailVerts[(detail.vertBase + corners[k] - poly.vertCount) * 3];
    return v;
}

// Strictly inside, seen from above. A point on an edge may also be on the neighbour's, and
// Detour answers with whichever comes first; strictly inside, there is only this one.
bool strictlyInside(const float* p, const std::array<const float*, 3>& v) {
    const float* a = v[0];
    const float ca[2] = {v[2][0] - a[0], v[2][2] - a[2]};
    const float ba[2] = {v[1][0] - a[0], v[1][2] - a[2]};
    const float pa[2] = {p[0] - a[0], p[2] - a[2]};
    float denom = ca[0] * ba[1] - ca[1] * ba[0];
    float u = ba[1] * pa[0] - ba[0] * pa[1];
    float w = ca[0] * pa[1] - ca[1] * pa[0];
    if (denom < 0) {
        denom = -denom;
        u = -u;
        w = -w;
    }
    return u > 0 && w > 0 && u + w < denom;
}

std::array<const float*, 3> cornersOf(const NavFooting& footing) {
    return {&footing.corners[0], &footing.corners[3], &footing.corners[6]};
}

std::uint64_t nextMeshSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Detour's height over a polygon, and which detail triangle gave it (-1 when none did and
// Detour fell back to the nearest edge). Walks the triangles in Detour's order, so the
// answer is Detour's.
bool polygonHeight(const dtNavMeshQuery& query, dtPolyRef ref, const dtMeshTile& tile, const dtPoly& poly,
                   const float* at, float& height, int& triangle) {
    triangle = -1;
    if (poly.getType() != DT_POLYTYPE_GROUND) return dtStatusSucceed(query.getPolyHeight(ref, at, &height));
    float outline[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly.vertCount; ++i) dtVcopy(&outline[i * 3], &tile.verts[poly.verts[i] * 3]);
    if (!dtPointInPolygon(at, outline, poly.vertCount)) return false;
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (int j = 0; j < detail.triCount; ++j) {
        const auto v = detailTriangle(tile, poly, j);
        if (dtClosestHeightPointTriangle(at, v[0], v[1], v[2], height)) {
            triangle = j;
            return true;
        }
    }
    return dtStatusSucceed(query.getPolyHeight(ref, at, &height));
}
} // namespace

struct NavMesh::Detour {
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    float lift = 0;

    Vec3 boundsMin{}, boundsMax{}; // of every tile, in mesh coordinates

    Vec3 toMesh(Vec3 v) const { return {v.x, v.y + lift, v.z}; }
    Vec3 fromMesh(const float* v) const { return {v[0], v[1] - lift, v[2]}; }

    // Detour can report success without finding a polygon, so the reference decides.
    dtPolyRef nearest(Vec3 point, Vec3 halfExtents, float* found) const {
        const Vec3 p = toMesh(point);
        const float center[3] = {p.x, p.y, p.z};
        const float reach[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        const float lo[3] = {boundsMin.x, boundsMin.y, boundsMin.z};
        const float hi[3] = {boundsMax.x, boundsMax.y, boundsMax.z};
        // Detour visits every tile cell the box covers, mesh or not, so a huge box would take
        // forever: each half extent is cut to what still reaches the far side of the mesh.
        float extents[3];
        for (int i = 0; i < 3; ++i) {
            if (!(center[i] + reach[i] >= lo[i] && center[i] - reach[i] <= hi[i])) return 0; // also refuses NaN
            extents[i] = std::min(reach[i], std::max(std::abs(center[i] - lo[i]), std::abs(hi[i] - center[i])));
        }
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, found))) return 0;
        return ref;
    }
};

std::unique_ptr<NavMesh> NavMesh::adopt(dtNavMesh* mesh, float surfaceLift) {
    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(mesh);
    detour->query.reset(dtAllocNavMeshQuery());
    detour->lift = surfaceLift;
    if (!mesh || !detour->query || dtStatusFailed(detour->query->init(mesh, kMaxSearchNodes))) return nullptr;
    const dtNavMesh& built = *mesh;
    bool first = true;
    for (int i = 0; i < built.getMaxTiles(); ++i) {
        const dtMeshTile* tile = built.getTile(i);
        if (!tile || !tile->header) continue;
        const Vec3 lo{tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]};
        const Vec3 hi{tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]};
        detour->boundsMin = first ? lo
                                  : Vec3{std::min(lo.x, detour->boundsMin.x), std::min(lo.y, detour->boundsMin.y),
                                         std::min(lo.z, detour->boundsMin.z)};
        detour->boundsMax = first ? hi
                                  : Vec3{std::max(hi.x, detour->boundsMax.x), std::max(hi.y, detour->boundsMax.y),
                                         std::max(hi.z, detour->boundsMax.z)};
        first = false;
    }
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour)));
}

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)), serial_(nextMeshSerial()) {}

NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtents) const {
    float found[3];
    if (detour_->nearest(point, halfExtents, found) == 0) return std::nullopt;
    return detour_->fromMesh(found);
}

std::optional<Vec3> NavMesh::nearestPointFrom(NavFooting& footing, Vec3 point, Vec3 halfExtents) const {
    const Vec3 p = detour_->toMesh(point);
    const float at[3] = {p.x, p.y, p.z};
    const dtNavMesh& mesh = *detour_->mesh;
    // Still inside the triangle of the last step, on this mesh: its corners say the height.
    if (footing.polygon != 0 && footing.mesh == serial_ && !footing.level && footing.triangle >= 0 &&
        strictlyInside(at, cornersOf(footing))) {
        const auto v = cornersOf(footing);
        float height = 0;
        if (dtClosestHeightPointTriangle(at, v[0], v[1], v[2], height) && std::abs(height - p.y) <= halfExtents.y) {
            const float found[3] = {p.x, height, p.z};
            return detour_->fromMesh(found);
        }
    }
    if (footing.polygon != 0) {
        const auto ref = static_cast<dtPolyRef>(footing.polygon);
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // Fails once the reference went stale (another mesh).
        if (dtStatusSucceed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) {
            float height = 0;
            bool over = false;
            if (footing.level) {
                // Detour would walk every triangle of the height detail; on level ground
                // the outline says whether the point is still over the polygon.
                float outline[DT_VERTS_PER_POLYGON * 3];
                for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&outline[i * 3], &tile->verts[poly->verts[i] * 3]);
                over = dtPointInPolygon(at, outline, poly->vertCount);
                height = footing.height;
            } else {
                over = polygonHeight(*detour_->query, ref, *tile, *poly, at, height, footing.triangle);
                if (footing.triangle >= 0) {
                    const auto v = detailTriangle(*tile, *poly, footing.triangle);
                    for (int k = 0; k < 3; ++k) dtVcopy(&footing.corners[static_cast<std::size_t>(k) * 3], v[k]);
                    footing.mesh = serial_;
                }
            }
            // A height out of the box's reach means another level (a bridge, a ledge) may
            // be nearer: searched for below.
            if (over && std::abs(height - p.y) <= halfExtents.y) {
                const float found[3] = {p.x, height, p.z};
                return detour_->fromMesh(found);
            }
        }
    }
    float found[3];
    footing = {};
    footing.polygon = detour_->nearest(point, halfExtents, found);
    if (footing.polygon == 0) return std::nullopt;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh.getTileAndPolyByRef(static_cast<dtPolyRef>(footing.polygon), &tile, &poly)) &&
        poly->getType() == DT_POLYTYPE_GROUND) {
        // Level when the outline and every height-detail point lie at one height.
        const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
        float low = tile->verts[poly->verts[0] * 3 + 1], high = low;
        for (int i = 1; i < poly->vertCount; ++i) {
            const float y = tile->verts[poly->verts[i] * 3 + 1];
            low = std::min(low, y);
            high = std::max(high, y);
        }
        for (unsigned int i = 0; i < detail.vertCount; ++i) {
            const float y = tile->detailVerts[(detail.vertBase + i) * 3 + 1];
            low = std::min(low, y);
            high = std::max(high, y);
        }
        constexpr float kLevel = 1e-4f; // metres
        if (high - low <= kLevel) {
            footing.level = true;
            footing.height = found[1];
        }
    }
    return detour_->fromMesh(found);
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 halfExtents) const {
    NavPath path;
    float start[3], end[3];
    const dtPolyRef startRef = detour_->nearest(from, halfExtents, start);
    const dtPolyRef endRef = detour_->nearest(to, halfExtents, end);
    if (startRef == 0 || endRef == 0) return path;

    std::array<dtPolyRef, kMaxPathPolygons> polygons;
    int polygonCount = 0;
    const dtStatus status = detour_->query->findPath(startRef, endRef, start, end, &detour_->filter, polygons.data(),
                                                     &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || polygonCount == 0) return path;

    // A search that stops short of the end polygon leaves the best polygon it reached last;
    // the route then ends at that polygon's point nearest the destination.
    const bool reached = polygons[static_cast<std::size_t>(polygonCount - 1)] == endRef;
    if (!reached) {
        float closest[3];
        if (dtStatusFailed(detour_->query->closestPointOnPoly(polygons[static_cast<std::size_t>(polygonCount - 1)], end,
                                                              closest, nullptr)))
            return path;
        end[0] = closest[0], end[1] = closest[1], end[2] = closest[2];
    }

    std::array<float, kMaxCorners * 3> corners;
    int cornerCount = 0;
    if (dtStatusFailed(detour_->query->findStraightPath(start, end, polygons.data(), polygonCount, corners.data(),
                                                        nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return path;

    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(detour_->fromMesh(&corners[static_cast<std::size_t>(i) * 3]));
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

const dtNavMesh& NavMesh::detourMesh() const { return *detour_->mesh; }

float NavMesh::surfaceLift() const { return detour_->lift; }

int NavMesh::tileCount() const {
    const dtNavMesh& mesh = *detour_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) ++count;
    return count;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *detour_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

} // namespace wr
