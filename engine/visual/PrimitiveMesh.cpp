/*
 * Builds the unit meshes in code. Flat faces come from addFace(), while round walls are lathed: a
 * list of rings, each a radius, a height and a normal, is swept about Y by addLathe() and
 * neighbouring rings are joined by quads. The helpers append to the mesh they are given and count
 * their indices from the vertices already there, so several parts can share one mesh, as the
 * cylinder's wall and caps do.
 */
#include "engine/visual/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wr {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

std::uint32_t nextIndex(const MeshData& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

// The corners must follow one another around the quad, since it is split along the diagonal from a
// to c.
void addQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A flat face of the given normal; `u` and `v` are half-extent axes along the face.
void addFace(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    // Taken before the corners are pushed, or the indices would point past them. Corners are not
    // shared between faces, so each face keeps its own flat normal.
    const std::uint32_t base = nextIndex(mesh);
    mesh.vertices.push_back({centre - u - v, normal, {0, 0}});
    mesh.vertices.push_back({centre + u - v, normal, {1, 0}});
    mesh.vertices.push_back({centre + u + v, normal, {1, 1}});
    mesh.vertices.push_back({centre - u + v, normal, {0, 1}});
    addQuad(mesh, base, base + 1, base + 2, base + 3);
}

MeshData box() {
    MeshData mesh;
    const float h = 0.5f;
    // In these six faces v cross u points along the normal, which gives them one winding; swapping
    // or negating a single axis would turn its face inside out.
    addFace(mesh, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    addFace(mesh, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    addFace(mesh, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    addFace(mesh, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    addFace(mesh, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    addFace(mesh, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    // Half-extents of 5 make the 10 by 10 plane, with the texture laid once across the whole of
    // it.
    addFace(mesh, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
    return mesh;
}

// A surface of revolution about Y: rings from bottom to top, each with its radius, height
// and the normal's (outward, up) components; texture v runs along the rings in order.
struct Ring {
    float radius, y, normalOut, normalUp;
};

// Needs at least two rings, for the texture's v divides by their number less one. Rings must run
// from bottom to top, as the winding of the quads follows their order.
void addLathe(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const std::uint32_t base = nextIndex(mesh);
    // One column more than the steps: the last lies on the first but has texture u 1 instead of 0,
    // so the texture does not run backwards across the seam.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            const Vec3 n = Vec3{cx * ring.normalOut, ring.normalUp, sz * ring.normalOut}.normalized();
            mesh.vertices.push_back({{cx * ring.radius, ring.y, sz * ring.radius},
                                     n,
                                     {static_cast<float>(s) / static_cast<float>(segments),
                                      static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 24 segments a ring has 25 vertices, so ring 1, step 2 starts at base + 27 and
            // its quad takes 27, 28, 53 and 52 past the base.
            const std::uint32_t a = base + r * columns + s;
            addQuad(mesh, a, a + 1, a + 1 + columns, a + columns);
        }
}

// Half a sphere's rings between the polar angles `from` and `to` (0 at the top pole),
// centred at height `yOffset`.
void addSphereRings(std::vector<Ring>& rings, float radius, float yOffset, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float polar = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        rings.push_back(
            {radius * std::sin(polar), yOffset + radius * std::cos(polar), std::sin(polar), std::cos(polar)});
    }
}

MeshData sphere(int segments) {
    std::vector<Ring> rings;
    // At least two steps, so there is a ring between the poles; the pole rings shrink to a point
    // and alone would enclose nothing. 24 segments give 12 steps and 13 rings.
    const int steps = std::max(segments / 2, 2);
    addSphereRings(rings, 0.5f, 0, std::numbers::pi_v<float>, 0, steps);
    MeshData mesh;
    addLathe(mesh, rings, segments);
    return mesh;
}

MeshData capsule(int segments) {
    // Two half spheres of radius 0.5 joined by a straight part from -0.5 to 0.5: height 2.
    std::vector<Ring> rings;
    const int steps = std::max(segments / 4, 2);
    const float half = std::numbers::pi_v<float> / 2;
    // The lower half ends at its equator at -0.5 and the upper one starts at its own at 0.5; the
    // lathe joins these two rings like any others, and that makes the straight part.
    addSphereRings(rings, 0.5f, -0.5f, std::numbers::pi_v<float>, half, steps);
    addSphereRings(rings, 0.5f, 0.5f, half, 0, steps);
    MeshData mesh;
    addLathe(mesh, rings, segments);
    return mesh;
}

void addDisc(MeshData& mesh, float y, float normalUp, int segments) {
    const std::uint32_t centre = nextIndex(mesh);
    mesh.vertices.push_back({{0, y, 0}, {0, normalUp, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        // The texture is laid flat over the disc, its centre at (0.5, 0.5) and the rim on the
        // circle that touches the picture's edges.
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)},
                                 {0, normalUp, 0},
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

MeshData cylinder(int segments) {
    MeshData mesh;
    // The wall has its own rim vertices, apart from those of the caps, so the normals turn sharply
    // at the edge instead of being smoothed over it.
    addLathe(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    addDisc(mesh, 1, 1, segments);
    addDisc(mesh, -1, -1, segments);
    return mesh;
}

} // namespace

MeshData makePrimitiveMesh(PrimitiveShape shape, int segments) {
    // Fewer than three steps enclose no area, and zero would divide by zero in the angles. The box
    // and the plane ignore the number.
    segments = std::max(segments, 3);
    switch (shape) {
    case PrimitiveShape::Box:
        return box();
    case PrimitiveShape::Sphere:
        return sphere(segments);
    case PrimitiveShape::Capsule:
        return capsule(segments);
    case PrimitiveShape::Cylinder:
        return cylinder(segments);
    case PrimitiveShape::Plane:
        return plane();
    case PrimitiveShape::Ring: {
        MeshData mesh;
        addLathe(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
        return mesh;
    }
    }
    // Reached only by a value outside the enum, which is drawn as a box.
    return box();
}

MeshData makeDisc(int segments) {
    MeshData mesh;
    segments = std::max(segments, 3);
    mesh.vertices.push_back({{0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}});
    for (int s = 0; s < segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({{0.5f * std::cos(a), 0, 0.5f * std::sin(a)},
                                 {0, 1, 0},
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        // The last triangle wraps round to the first rim vertex: with 24 segments, step 23 joins
        // 24 and 1. No doubled seam vertex is needed, as the texture is laid flat.
        const auto a = static_cast<std::uint32_t>(1 + s), b = static_cast<std::uint32_t>(1 + (s + 1) % segments);
        // Wound so the face turned up is the front one.
        mesh.indices.insert(mesh.indices.end(), {0, b, a});
    }
    return mesh;
}

} // namespace wr
