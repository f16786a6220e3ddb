#include "engine/base/Math.h"

#include <algorithm>

namespace wr {

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Vec3 Vec3::normalized() const {
    const float len = length();
    return len > 1e-6f ? *this / len : Vec3::zero();
}

bool approxEqual(Vec3 a, Vec3 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 degrees) {
    return angleAxis(degrees.y, Vec3::up()) * angleAxis(degrees.x, Vec3::right()) *
           angleAxis(degrees.z, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
    // Inverse of fromEuler's Y * X * Z order. With b the half pitch and u, v the half sum and
    // half difference of yaw and roll, w + x = cos v (cos b + sin b), y - z = sin v (cos b + sin b),
    // w - x = cos u (cos b - sin b), y + z = sin u (cos b - sin b). Reading the angles from
    // these stays accurate near straight up or down, where asin of the pitch's sine does not.
    const float plus = std::hypot(w + x, y - z);
    const float minus = std::hypot(w - x, y + z);
    const float ex = 2.0f * std::atan2(plus, minus) * kRadToDeg - 90.0f;
    float v = std::atan2(y - z, w + x);
    float u = std::atan2(y + z, w - x);
    // In gimbal lock only yaw and roll together are known; all of it goes to yaw.
    if (minus < 1e-6f)
        u = v;
    else if (plus < 1e-6f)
        v = u;
    return {wrapDegrees(ex), wrapDegrees((u + v) * kRadToDeg), wrapDegrees((u - v) * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return identity();
    Vec3 r = cross(up, f).normalized();
    if (r.lengthSquared() == 0) r = cross(Vec3::forward(), f).normalized();
    const Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat Quat::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    return len > 1e-9f ? Quat{x / len, y / len, z / len, w / len} : identity();
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

float angleBetween(const Quat& a, const Quat& b) {
    // acos of the dot product cannot tell angles below about 0.04 degrees from 0 in float;
    // the half angle's sine and cosine from the rotation between the two can.
    const Quat r = a.inverse() * b;
    return 2.0f * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w)) * kRadToDeg;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

} // namespace wr
