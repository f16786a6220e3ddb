#include "engine/physics/HeightfieldShape.h"

#include "engine/physics/CellWalk.h"
#include "engine/physics/SegmentSearch.h"
#include "engine/visual/Terrain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wr {

namespace {

// Barycentric slack for ray hits, so a ray down an edge or a corner shared by two
// triangles meets one of them rather than slipping between.
constexpr float kEdgeSlack = 1e-5f;

using Triangle = std::array<Vec3, 3>;

// The field's grid as it stands in the world.
struct Grid {
    const Heightfield& field;
    Vec3 offset;

    int cells() const { return field.posts - 1; }
    float gridX(float x) const { return (x - offset.x - field.origin.x) / field.cell; }
    float gridZ(float z) const { return (z - offset.z - field.origin.y) / field.cell; }
    Vec3 post(int i, int j) const { return field.point(i, j) + offset; }
    float heightAt(float x, float z) const { return field.heightAt(x - offset.x, z - offset.z) + offset.y; }
    bool covers(float x, float z) const {
        const float gx = gridX(x), gz = gridZ(z), n = static_cast<float>(cells());
        return gx >= 0 && gx <= n && gz >= 0 && gz <= n;
    }
    // The cell's two triangles, split on the diagonal from its low corner to its high one.
    std::array<Triangle, 2> triangles(int i, int j) const {
        const Vec3 a = post(i, j), b = post(i + 1, j), c = post(i, j + 1), d = post(i + 1, j + 1);
        return {Triangle{a, b, d}, Triangle{a, d, c}};
    }
};

// The cells under a world rectangle on x and z, clamped to the grid; empty when it is off it.
struct CellSpan {
    int i0 = 0, i1 = -1, j0 = 0, j1 = -1;
};

CellSpan cellsUnder(const Grid& g, Vec3 lo, Vec3 hi) {
    const float n = static_cast<float>(g.cells());
    const float x0 = g.gridX(lo.x), x1 = g.gridX(hi.x), z0 = g.gridZ(lo.z), z1 = g.gridZ(hi.z);
    if (x1 < 0 || z1 < 0 || x0 > n || z0 > n) return {};
    auto index = [&](float v) { return static_cast<int>(std::clamp(std::floor(v), 0.0f, n - 1)); };
    return {index(x0), index(x1), index(z0), index(z1)};
}

Vec3 upwardNormal(const Triangle& t) {
    const Vec3 n = cross(t[2] - t[0], t[1] - t[0]);
    return n.y < 0 ? n * -1.0f : n;
}

// Moller and Trumbore's ray-triangle test, for rays coming down onto the upper face.
std::optional<float> rayDownOnto(const Triangle& t, Vec3 origin, Vec3 direction, float maxDistance) {
    if (dot(direction, upwardNormal(t)) >= 0) return std::nullopt;
    const Vec3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const Vec3 p = cross(direction, e2);
    const float det = dot(e1, p);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const float inv = 1 / det;
    const Vec3 s = origin - t[0];
    const float u = dot(s, p) * inv;
    if (u < -kEdgeSlack || u > 1 + kEdgeSlack) return std::nullopt;
    const Vec3 q = cross(s, e1);
    const float v = dot(direction, q) * inv;
    if (v < -kEdgeSlack || u + v > 1 + kEdgeSlack) return std::nullopt;
    const float distance = dot(e2, q) * inv;
    if (distance < 0 || distance > maxDistance) return std::nullopt;
    return distance;
}

// Ericson, Real-Time Collision Detection 5.1.5.
Vec3 closestOnTriangle(Vec3 p, const Triangle& t) {
    const Vec3 a = t[0], b = t[1], c = t[2];
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float segmentTriangleDistanceSquared(Vec3 a, Vec3 b, const Triangle& t) {
    auto at = [&](float s) {
        const Vec3 p = lerp(a, b, s);
        return (p - closestOnTriangle(p, t)).lengthSquared();
    };
    if ((b - a).lengthSquared() <= 1e-12f) return at(0);
    return leastAlongSegment(at);
}

// Separating axes of a triangle and an oriented box (Akenine-Moller's triangle-box test,
// in the box's own frame).
bool triangleTouchesBox(const Triangle& world, const ColliderShape& box) {
    Vec3 v[3];
    for (int k = 0; k < 3; ++k) {
        const Vec3 d = world[k] - box.center;
        v[k] = {dot(d, box.axes[0]), dot(d, box.axes[1]), dot(d, box.axes[2])};
    }
    const Vec3 h = box.halfExtents;
    auto separatedOn = [&](Vec3 axis) {
        const float p0 = dot(v[0], axis), p1 = dot(v[1], axis), p2 = dot(v[2], axis);
        const float r = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    static constexpr Vec3 kAxes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (const Vec3 a : kAxes)
        if (separatedOn(a)) return false;
    const Vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separatedOn(cross(edges[0], edges[1]))) return false;
    for (const Vec3 a : kAxes)
        for (const Vec3 e : edges)
            if (separatedOn(cross(a, e))) return false;
    return true;
}

} // namespace

std::optional<ShapeHit> raycastHeightfield(const ColliderShape& ground, Vec3 origin, Vec3 direction,
                                           float maxDistance) {
    if (!ground.field || ground.field->posts < 2) return std::nullopt;
    const Grid g{*ground.field, ground.a};
    float enter = 0, exit = maxDistance;
    if (!clipRay(ground.bounds(), origin, direction, enter, exit)) return std::nullopt;

    // Cells along the ray nearest first: a hit in a cell lies within the stretch of the
    // ray over that cell, so the first cell with a hit holds the nearest.
    const int n = g.cells();
    const Vec3 start = origin + direction * enter;
    const std::int32_t first[2] = {std::clamp(static_cast<int>(std::floor(g.gridX(start.x))), 0, n - 1),
                                   std::clamp(static_cast<int>(std::floor(g.gridZ(start.z))), 0, n - 1)};
    const float d[2] = {direction.x, direction.z};
    const float o[2] = {origin.x - g.offset.x - g.field.origin.x, origin.z - g.offset.z - g.field.origin.y};
    CellWalk<2> walk(o, d, first, g.field.cell);
    for (;;) {
        std::optional<ShapeHit> best;
        for (const Triangle& t : g.triangles(walk.cell(0), walk.cell(1)))
            if (const auto hit = rayDownOnto(t, origin, direction, maxDistance);
                hit && (!best || *hit < best->distance))
                best = ShapeHit{*hit, upwardNormal(t).normalized()};
        if (best) return best;
        const int a = walk.nextAxis();
        if (walk.exitDistance() > exit) return std::nullopt;
        walk.advance(a);
        if (walk.cell(a) < 0 || walk.cell(a) >= n) return std::nullopt;
    }
}

bool heightfieldContains(const ColliderShape& ground, Vec3 point) {
    if (!ground.field || ground.field->posts < 2) return false;
    const Grid g{*ground.field, ground.a};
    return g.covers(point.x, point.z) && point.y >= ground.bounds().min().y && point.y <= g.heightAt(point.x, point.z);
}

bool heightfieldOverlaps(const ColliderShape& ground, const ColliderShape& other) {
    if (!ground.field || ground.field->posts < 2 || other.kind == ColliderShape::Kind::Heightfield) return false;
    const Bounds reach = other.bounds();
    if (!reach.intersects(ground.bounds())) return false;
    const Grid g{*ground.field, ground.a};
    const bool box = other.kind == ColliderShape::Kind::Box;
    // Wholly under the surface touches no triangle.
    if (box ? heightfieldContains(ground, other.center)
            : heightfieldContains(ground, other.a) || heightfieldContains(ground, other.b))
        return true;
    const CellSpan span = cellsUnder(g, reach.min(), reach.max());
    const float r2 = other.radius * other.radius;
    for (int j = span.j0; j <= span.j1; ++j)
        for (int i = span.i0; i <= span.i1; ++i)
            for (const Triangle& t : g.triangles(i, j))
                if (box ? triangleTouchesBox(t, other) : segmentTriangleDistanceSquared(other.a, other.b, t) <= r2)
                    return true;
    return false;
}

std::optional<float> heightfieldTopOver(const ColliderShape& ground, const Bounds& footprint) {
    if (!ground.field || ground.field->posts < 2) return std::nullopt;
    const Grid g{*ground.field, ground.a};
    const CellSpan span = cellsUnder(g, footprint.min(), footprint.max());
    const float x0 = g.gridX(footprint.min().x), x1 = g.gridX(footprint.max().x);
    const float z0 = g.gridZ(footprint.min().z), z1 = g.gridZ(footprint.max().z);
    std::optional<float> top;
    auto consider = [&](float gx, float gz) {
        const float x = g.offset.x + g.field.origin.x + gx * g.field.cell;
        const float z = g.offset.z + g.field.origin.y + gz * g.field.cell;
        const float h = g.heightAt(x, z);
        if (!top || h > *top) top = h;
    };
    // Over each triangle the surface is flat, so its highest point over the footprint is a
    // corner of the footprint clipped to the cell or where the cell's diagonal leaves it.
    for (int j = span.j0; j <= span.j1; ++j)
        for (int i = span.i0; i <= span.i1; ++i) {
            const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
            const float u0 = std::max(x0, fi), u1 = std::min(x1, fi + 1);
            const float v0 = std::max(z0, fj), v1 = std::min(z1, fj + 1);
            if (u0 > u1 || v0 > v1) continue;
            consider(u0, v0);
            consider(u1, v0);
            consider(u0, v1);
            consider(u1, v1);
            // The diagonal runs where the place in the cell is the same along x and z.
            const float lo = std::max(u0 - fi, v0 - fj), hi = std::min(u1 - fi, v1 - fj);
            if (lo <= hi) {
                consider(fi + lo, fj + lo);
                consider(fi + hi, fj + hi);
            }
        }
    return top;
}

} // namespace wr
