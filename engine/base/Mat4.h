#pragma once

#include "engine/base/Math.h"

#include <array>

namespace wr {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A 4x4 matrix stored column by column, as OpenGL takes it. Points are columns: the
// product a * b applies b first.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(const Quat& q);
    static Mat4 scaling(Vec3 s);
    // Translation, then rotation, then scale, as the engine places an object's points.
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    // From the engine's left-handed camera space (x right, y up, z forward) to OpenGL's clip
    // space; `verticalFovDegrees` is the full vertical angle, near and far in metres.
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    // Screen pixels (origin bottom-left, y up) to clip space.
    static Mat4 orthographic(float width, float height);
    // World to camera space for a camera at `position` turned by `rotation`; scale is not
    // part of a view.
    static Mat4 view(Vec3 position, const Quat& rotation);

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;     // w = 1, divided by the resulting w
    Vec3 transformDirection(Vec3 d) const; // w = 0
    // Identity when the matrix cannot be inverted (a zero scale).
    Mat4 inverse() const;
    Mat4 transposed() const;
    // The inverse transpose of the upper 3x3, for normals under non-uniform scale, as a 4x4.
    Mat4 normalMatrix() const;
};

} // namespace wr
