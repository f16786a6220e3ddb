/*
 * Builds the matrices that carry points from object to world, camera and clip space, with the
 * algebra to combine them. Most builders start from the identity a new Mat4 holds and overwrite
 * only the cells they need. Because points are columns, a full chain reads right to left:
 * perspective * view * trs. Operations return a new matrix and leave their operands unchanged.
 */
#include "engine/base/Mat4.h"

#include <cmath>
#include <numbers>

namespace wr {

// The offset sits in column 3, which is multiplied by w: points (w = 1) move, directions (w = 0)
// do not.
Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(const Quat& q) {
    // The columns are the turned axes, taken from the engine's own quaternion product so the
    // matrix cannot disagree with Transform about which way a turn goes.
    const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Scaling the columns of the rotation equals rotation * scaling without a full product. With no
// turn, scale 2 and t.x = 5, a point at x = 1 lands at 1 * 2 + 5 = 7.
Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out = rotation(r);
    for (int c = 0; c < 3; ++c) {
        const float k = c == 0 ? s.x : c == 1 ? s.y : s.z;
        for (int row = 0; row < 3; ++row) out.at(row, c) *= k;
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

Mat4 Mat4::perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees gives
    // tan(45°), so f = 1.
    const float f = 1.0f / std::tan(verticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    // The identity's 1 in the last cell has to go as well, or w would be z + 1 instead of z.
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Forward is +z here, where OpenGL's eye space looks down -z: w takes +z, and depth maps
    // near to -1 and far to +1 without a mirror, so screen left and right stay as authored.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the two depth cells are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, and z
    // = 3 gives (6 - 3) / 3 = 1. Equal planes would divide by zero.
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::orthographic(float width, float height) {
    Mat4 r;
    // Together with the -1 offsets below, a width of 800 takes x = 0 to -1, 400 to 0 and 800 to 1.
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 Mat4::view(Vec3 position, const Quat& rotation) {
    // Undoes the camera's placement in reverse: the move is taken off first, while still in world
    // axes, then the turn. Swapping the factors would subtract the world position after the axes
    // had already turned.
    return Mat4::rotation(rotation.inverse()) * translation(-position);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Matrices made of moves, turns and scales leave w at 1, so the division matters only for a
    // projection. A w of 0 counts as 1 to avoid dividing by zero.
    const float w = r.w != 0 ? r.w : 1;
    return {r.x / w, r.y / w, r.z / w};
}

// The result is not normalized, so a scale in the matrix changes its length.
Vec3 Mat4::transformDirection(Vec3 d) const {
    const Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; fine for the handful of matrices a frame inverts.
    const auto& a = m;
    std::array<float, 16> inv{};
    // inv first collects the transposed cofactors, laid out column by column like m; dividing them
    // by the determinant below gives the inverse. Each entry is written out separately, so a
    // changed sign or index spoils only that cell, or all of them if it is one the determinant
    // uses.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first column of this matrix times the first row of the cofactors, which are already
    // computed, gives the determinant.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales fall under it too: a uniform 0.00005 has a
    // determinant of 1.25e-13 and yields the identity.
    if (std::abs(det) < 1e-12f) return identity();
    Mat4 r;
    for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 Mat4::normalMatrix() const {
    Mat4 upper = *this;
    // Clears the translation and the bottom row; with the 1 set in the corner below, the inverse
    // then depends on the upper 3x3 alone.
    for (int i = 0; i < 3; ++i) upper.at(i, 3) = upper.at(3, i) = 0;
    upper.at(3, 3) = 1;
    // A scale of (2, 1, 1) becomes (0.5, 1, 1), which keeps normals perpendicular to the stretched
    // surface but not at unit length. A zero scale gives the identity, through inverse.
    return upper.inverse().transposed();
}

} // namespace wr
