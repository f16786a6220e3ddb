/*
 * Builds world-space solids and answers bounds, containment, ray and overlap queries by branching
 * on their kind. Round solids reduce to distances from a segment, boxes are handled in their own
 * axes, and heightfields go to their dedicated functions, except for bounds. The factories make
 * radii and half extents non-negative, which the distance tests rely on. Ray helpers expect a unit
 * direction, so the parameter they solve for is also the distance.
 */
#include "engine/physics/ColliderShape.h"

#include "engine/physics/HeightfieldShape.h"
#include "engine/physics/SegmentSearch.h"
#include "engine/visual/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

namespace {

// Squared lengths below this (a millimetre) are points: segments that short have no
// usable direction.
constexpr float kDegenerate = 1e-6f;

float axisOf(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Projects p onto the line and clamps the fraction to the ends. A sphere, whose ends coincide,
// takes the early return, which also avoids dividing by zero.
Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.lengthSquared();
    if (len2 <= kDegenerate) return a;
    return a + ab * std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points of two segments, after Ericson, Real-Time Collision Detection 5.1.9.
float segmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    // s and t are the fractions along the first and second segment, each kept within 0 to 1.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= kDegenerate && e <= kDegenerate) return r.lengthSquared();
    if (a <= kDegenerate) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = dot(d1, r);
        if (e <= kDegenerate) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = dot(d1, d2);
            const float denom = a * e - b * b;
            // For nearly parallel segments the denominator is close to zero. Starting from s = 0
            // is enough there, because t is then derived from s and s is corrected if t leaves its
            // range.
            s = denom > kDegenerate * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end. With segments (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), t comes out as -0.5, becomes
            // 0, and s is 1, for a squared distance of 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).lengthSquared();
}

Vec3 toBoxSpace(const ColliderShape& box, Vec3 p) {
    const Vec3 d = p - box.center;
    return {dot(d, box.axes[0]), dot(d, box.axes[1]), dot(d, box.axes[2])};
}

// Gives exactly zero inside the box and on its surface, which lets callers test containment with
// == 0. On one axis, a coordinate of -3 against a half extent of 1 contributes 2 before squaring.
float pointBoxDistanceSquared(Vec3 local, Vec3 h) {
    auto outside = [](float v, float half) { return std::max(std::abs(v) - half, 0.0f); };
    const float x = outside(local.x, h.x), y = outside(local.y, h.y), z = outside(local.z, h.z);
    return x * x + y * y + z * z;
}

// Measures from the round solid's centre segment only; the caller compares the result with the
// squared radius. Moving both ends into box space once lets the points between them be
// interpolated there.
float roundBoxDistanceSquared(const ColliderShape& round, const ColliderShape& box) {
    const Vec3 a = toBoxSpace(box, round.a);
    const Vec3 b = toBoxSpace(box, round.b);
    const Vec3 h = box.halfExtents;
    return leastAlongSegment([&](float t) { return pointBoxDistanceSquared(lerp(a, b, t), h); });
}

// Separating-axis test of two oriented boxes, after Ericson 4.4.1.
bool boxesOverlap(const ColliderShape& A, const ColliderShape& B) {
    // Edges that are nearly parallel make their cross product close to zero; the small
    // allowance keeps that axis from rejecting a real overlap through rounding.
    constexpr float kParallel = 1e-5f;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes as seen from A, so the tests below can work in A's frame without
            // transforming corners.
            R[i][j] = dot(A.axes[i], B.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + kParallel;
        }
    const Vec3 d = B.center - A.center;
    const float t[3] = {dot(d, A.axes[0]), dot(d, A.axes[1]), dot(d, A.axes[2])};
    const float ea[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    const float eb[3] = {B.halfExtents.x, B.halfExtents.y, B.halfExtents.z};

    // A's face axes: the boxes are apart if the centre distance exceeds both projected half sizes.
    // Aligned boxes of half extent 1 with centres 3 apart fail here, as 3 is more than about 2; at
    // exactly 2 they touch and pass.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    // B's face axes, with the centre offset projected onto each through R.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    // The nine cross products of an edge of A with an edge of B catch boxes separated only edge to
    // edge. An edge is perpendicular to its own cross product, so just the other two extents of
    // each box contribute.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Solves t² + 2bt + c = 0 and takes the smaller root, the entry point. A sphere of radius 1
// centred 5 ahead gives b = -5, c = 24 and t = 4. A negative root means the sphere is behind or
// already holds the origin.
std::optional<float> sphereEntry(Vec3 origin, Vec3 direction, Vec3 center, float radius) {
    const Vec3 oc = origin - center;
    const float b = dot(oc, direction);
    const float c = oc.lengthSquared() - radius * radius;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return t;
}

std::optional<ShapeHit> raycastRound(const ColliderShape& s, Vec3 origin, Vec3 direction, float maxDistance) {
    if (s.contains(origin)) return std::nullopt;
    // A capsule is the union of its two end spheres and the cylinder between them, and a
    // ray from outside enters a union where it first enters any part. Where the ray
    // would enter the cylinder through a flat end it is already inside an end sphere.
    float best = std::numeric_limits<float>::infinity();
    if (auto t = sphereEntry(origin, direction, s.a, s.radius)) best = *t;
    if (auto t = sphereEntry(origin, direction, s.b, s.radius)) best = std::min(best, *t);
    const Vec3 ba = s.b - s.a;
    const float baba = ba.lengthSquared();
    if (baba > kDegenerate) {
        // The infinite cylinder's side, from iq's capsule intersection.
        const Vec3 oa = origin - s.a;
        const float bard = dot(ba, direction), baoa = dot(ba, oa);
        const float k2 = baba - bard * bard;
        // A ray nearly parallel to the axis has no usable side crossing; from outside it can enter
        // only through an end sphere.
        if (k2 > kDegenerate * baba) {
            const float k1 = baba * dot(oa, direction) - baoa * bard;
            const float k0 = baba * oa.lengthSquared() - baoa * baoa - s.radius * s.radius * baba;
            const float h = k1 * k1 - k2 * k0;
            if (h >= 0) {
                const float t = (-k1 - std::sqrt(h)) / k2;
                // y is the position along the axis scaled by the segment's length, so 0 to baba
                // covers the stretch between the ends.
                const float y = baoa + t * bard;
                if (t >= 0 && y >= 0 && y <= baba) best = std::min(best, t);
            }
        }
    }
    // The infinity check is needed on its own: with an unlimited maxDistance, the comparison alone
    // would let a miss through.
    if (std::isinf(best) || best > maxDistance) return std::nullopt;
    const Vec3 point = origin + direction * best;
    return ShapeHit{best, (point - closestOnSegment(point, s.a, s.b)).normalized()};
}

std::optional<ShapeHit> raycastBox(const ColliderShape& s, Vec3 origin, Vec3 direction, float maxDistance) {
    const Vec3 o = toBoxSpace(s, origin);
    if (pointBoxDistanceSquared(o, s.halfExtents) == 0) return std::nullopt;
    const Vec3 d{dot(direction, s.axes[0]), dot(direction, s.axes[1]), dot(direction, s.axes[2])};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    float enterSign = 1;
    for (int i = 0; i < 3; ++i) {
        const float oi = axisOf(o, i), di = axisOf(d, i), hi = axisOf(s.halfExtents, i);
        // A ray that barely moves on this axis must already lie between the two faces, and
        // dividing by di would be unstable.
        if (std::abs(di) < 1e-12f) {
            if (std::abs(oi) > hi) return std::nullopt;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry over the three axes is where the box is really entered. With half
        // extent 1, a ray from -4 moving at +1 enters at 3 and leaves at 5. The normal opposes the
        // motion, so moving positively gives the negative face.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = di > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    if (enter < 0 || enter > maxDistance) return std::nullopt;
    return ShapeHit{enter, s.axes[enterAxis] * enterSign};
}

} // namespace

ColliderShape ColliderShape::sphere(Vec3 center, float radius) {
    ColliderShape s;
    s.a = s.b = center;
    s.radius = std::abs(radius);
    return s;
}

ColliderShape ColliderShape::capsule(Vec3 a, Vec3 b, float radius) {
    ColliderShape s;
    s.a = a;
    s.b = b;
    s.radius = std::abs(radius);
    return s;
}

// The rotation must be of unit length, or the axes would not be unit vectors. Negative half
// extents, as a mirrored scale produces, are made positive.
ColliderShape ColliderShape::box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    // The rotation's matrix columns, read straight off the unit quaternion: three
    // quaternion-vector products cost more, and every moving box makes this.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    s.axes[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    s.axes[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    s.axes[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    s.halfExtents = {std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    return s;
}

ColliderShape ColliderShape::heightfield(const Heightfield* field, Vec3 offset, float lowest, float highest) {
    ColliderShape s;
    s.kind = Kind::Heightfield;
    s.field = field;
    s.a = offset;
    s.center = offset;
    // Without a field of at least two posts per side there is no area, so the shape keeps zero
    // half extents at the offset.
    if (!field || field->posts < 2) return s;
    const float span = field->span();
    // The field's origin is two-dimensional: its y is world z. The axes stay at their defaults, so
    // bounds() can treat this extent as an unrotated box.
    const Vec3 lo{offset.x + field->origin.x, offset.y + lowest, offset.z + field->origin.y};
    const Vec3 hi = lo + Vec3{span, highest - lowest, span};
    s.center = (lo + hi) * 0.5f;
    s.halfExtents = (hi - lo) * 0.5f;
    return s;
}

Bounds ColliderShape::bounds() const {
    if (kind == Kind::Round) {
        const Vec3 r{radius, radius, radius};
        return Bounds::fromMinMax(componentMin(a, b) - r, componentMax(a, b) + r);
    }
    Vec3 e{};
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Sums how far each box axis reaches along the world axes. A cube of half extent 1 turned 45
    // degrees about y reaches about 0.707 + 0.707 = 1.414 on x and z.
    for (int i = 0; i < 3; ++i) e += Vec3{std::abs(axes[i].x), std::abs(axes[i].y), std::abs(axes[i].z)} * h[i];
    return {center, e};
}

bool ColliderShape::contains(Vec3 point) const {
    if (kind == Kind::Heightfield) return heightfieldContains(*this, point);
    if (kind == Kind::Box) return pointBoxDistanceSquared(toBoxSpace(*this, point), halfExtents) == 0;
    return (point - closestOnSegment(point, a, b)).lengthSquared() <= radius * radius;
}

std::optional<ShapeHit> ColliderShape::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    if (kind == Kind::Heightfield) return raycastHeightfield(*this, origin, direction, maxDistance);
    return kind == Kind::Box ? raycastBox(*this, origin, direction, maxDistance)
                             : raycastRound(*this, origin, direction, maxDistance);
}

bool overlaps(const ColliderShape& s, const ColliderShape& t) {
    using Kind = ColliderShape::Kind;
    // Heightfields are dealt with first, passed as the first argument, because the tests further
    // down assume that whatever is not a box is round.
    if (s.kind == Kind::Heightfield) return heightfieldOverlaps(s, t);
    if (t.kind == Kind::Heightfield) return heightfieldOverlaps(t, s);
    if (s.kind == Kind::Box && t.kind == Kind::Box) return boxesOverlap(s, t);
    if (s.kind == Kind::Box) return roundBoxDistanceSquared(t, s) <= t.radius * t.radius;
    if (t.kind == Kind::Box) return roundBoxDistanceSquared(s, t) <= s.radius * s.radius;
    // Two round solids meet when their segments are no farther apart than the radii together;
    // comparing squares avoids a root.
    const float reach = s.radius + t.radius;
    return segmentDistanceSquared(s.a, s.b, t.a, t.b) <= reach * reach;
}

} // namespace wr
