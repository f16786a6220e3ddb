#include "engine/visual/Terrain.h"

#include "engine/core/World.h"
#include "engine/visual/EnabledSet.h"
#include "engine/visual/LatticeHash.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_DEFINE_COMPONENT(TerrainRenderer)

void TerrainRenderer::onEnable() { world().module<EnabledSet<TerrainRenderer>>().join(*this); }

void TerrainRenderer::onDisable() { world().module<EnabledSet<TerrainRenderer>>().leave(*this); }

float Heightfield::post(int x, int z) const {
    if (posts <= 0) return 0;
    x = std::clamp(x, 0, posts - 1);
    z = std::clamp(z, 0, posts - 1);
    return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(posts) + static_cast<std::size_t>(x)];
}

namespace {

// The cell under (x, z) and the place in it, both clamped to the grid.
struct CellPlace {
    int i = 0, j = 0;
    float u = 0, v = 0;
};

CellPlace placeIn(const Heightfield& f, float x, float z) {
    const float last = static_cast<float>(std::max(f.posts - 2, 0));
    const float gx = std::clamp((x - f.origin.x) / f.cell, 0.0f, last + 1);
    const float gz = std::clamp((z - f.origin.y) / f.cell, 0.0f, last + 1);
    CellPlace p;
    p.i = static_cast<int>(std::min(std::floor(gx), last));
    p.j = static_cast<int>(std::min(std::floor(gz), last));
    p.u = gx - static_cast<float>(p.i);
    p.v = gz - static_cast<float>(p.j);
    return p;
}

} // namespace

float Heightfield::heightAt(float x, float z) const {
    if (posts < 2) return posts == 1 ? heights.front() : 0.0f;
    const CellPlace p = placeIn(*this, x, z);
    const float a = post(p.i, p.j), b = post(p.i + 1, p.j), c = post(p.i, p.j + 1), d = post(p.i + 1, p.j + 1);
    // The cell's two triangles meet on the diagonal from a to d.
    return p.u >= p.v ? a + p.u * (b - a) + p.v * (d - b) : a + p.v * (c - a) + p.u * (d - c);
}

Vec3 Heightfield::normalAt(float x, float z) const {
    if (posts < 2) return Vec3::up();
    const CellPlace p = placeIn(*this, x, z);
    const float a = post(p.i, p.j), b = post(p.i + 1, p.j), c = post(p.i, p.j + 1), d = post(p.i + 1, p.j + 1);
    const float dx = p.u >= p.v ? b - a : d - c; // rise along x over one cell
    const float dz = p.u >= p.v ? d - b : c - a; // and along z
    return Vec3{-dx, cell, -dz}.normalized();
}

namespace {

float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in -1..1 with a lattice every `wavelength` metres, at every post of a field.
// A post's lattice cell and its eased place in it depend on its column alone along x and
// on its row alone along z, so they are worked out once per column and once per row, and
// the lattice values under a row once for that row.
class PostNoise {
public:
    PostNoise(std::uint64_t seed, float wavelength, const Heightfield& f) : seed_(seed) {
        for (int n = 0; n < f.posts; ++n) {
            const float gx = (f.origin.x + f.cell * static_cast<float>(n)) / wavelength;
            const float gz = (f.origin.y + f.cell * static_cast<float>(n)) / wavelength;
            const int i = static_cast<int>(std::floor(gx)), j = static_cast<int>(std::floor(gz));
            columns_.push_back({i, smooth(gx - static_cast<float>(i))});
            rows_.push_back({j, smooth(gz - static_cast<float>(j))});
        }
        // Along a row the columns' lattice cells only grow.
        firstColumn_ = columns_.empty() ? 0 : columns_.front().cell;
        const int span = columns_.empty() ? 0 : columns_.back().cell - firstColumn_ + 2;
        near_.resize(static_cast<std::size_t>(span));
        far_.resize(static_cast<std::size_t>(span));
    }

    void startRow(int z) {
        row_ = rows_[static_cast<std::size_t>(z)];
        for (std::size_t k = 0; k < near_.size(); ++k) {
            const int i = firstColumn_ + static_cast<int>(k);
            near_[k] = latticeChance(seed_, i, row_.cell);
            far_[k] = latticeChance(seed_, i, row_.cell + 1);
        }
    }

    float at(int x) const {
        const Place& column = columns_[static_cast<std::size_t>(x)];
        const auto k = static_cast<std::size_t>(column.cell - firstColumn_);
        const float u = column.eased, v = row_.eased;
        const float a = near_[k], b = near_[k + 1], c = far_[k], d = far_[k + 1];
        const float top = a + (b - a) * u, bottom = c + (d - c) * u;
        return (top + (bottom - top) * v) * 2 - 1;
    }

private:
    struct Place {
        int cell = 0;
        float eased = 0;
    };
    std::uint64_t seed_;
    std::vector<Place> columns_, rows_;
    Place row_;
    int firstColumn_ = 0;
    std::vector<float> near_, far_; // lattice values on the row's cell edge and the next
};

float smoothstep(float from, float to, float x) { return smooth(std::clamp((x - from) / (to - from), 0.0f, 1.0f)); }

// Metres outside a hollow's rectangle (negative within it).
float footprintDistance(const TerrainHollow& hollow, float x, float z) {
    const float dx = std::abs(x - hollow.centre.x) - hollow.size.x / 2;
    const float dz = std::abs(z - hollow.centre.y) - hollow.size.y / 2;
    if (std::max(dx, dz) <= 0) return std::max(dx, dz);
    return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dz, 0.0f) * std::max(dz, 0.0f));
}

// Whether (x, z) is so far from a hollow that neither its shore nor its banks reach there:
// a metre past the shore's reach (which is farther than the banks'), by a bound on the
// distance that needs no root, so most of the land skips the hollow's arithmetic.
bool farFrom(const TerrainHollow& hollow, float x, float z) {
    const float dx = std::abs(x - hollow.centre.x) - hollow.size.x / 2;
    const float dz = std::abs(z - hollow.centre.y) - hollow.size.y / 2;
    return std::max(dx, dz) > (kBank + shoreWobble(hollow)) * 1.5f + 1;
}

} // namespace

float shoreWobble(const TerrainHollow& hollow) { return std::min(4.0f, 0.3f * std::min(hollow.size.x, hollow.size.y)); }

Heightfield generateTerrain(const TerrainRecipe& r) {
    Heightfield f;
    const float side = r.playSide + 2 * r.margin;
    f.cell = std::max(r.cell, 0.1f);
    f.posts = static_cast<int>(std::ceil(side / f.cell)) + 1;
    f.origin = {-f.span() / 2, -f.span() / 2};
    f.heights.resize(static_cast<std::size_t>(f.posts) * static_cast<std::size_t>(f.posts));
    const float half = r.playSide / 2;
    PostNoise swells(r.seed, 55, f), ripples(r.seed + 1, 19, f), hills(r.seed + 2, 40, f), shores(r.seed + 3, 13, f);
    for (int z = 0; z < f.posts; ++z) {
        for (PostNoise* layer : {&swells, &ripples, &hills, &shores}) layer->startRow(z);
        for (int x = 0; x < f.posts; ++x) {
            const float wx = f.origin.x + f.cell * static_cast<float>(x),
                        wz = f.origin.y + f.cell * static_cast<float>(z);
            // Long swells and shorter ripples, from zero up: the water's level is the lowest
            // land, so only the hollows hold water.
            const float rolling = 0.65f * swells.at(x) + 0.35f * ripples.at(x);
            float h = r.roll * (0.5f + 0.5f * rolling);
            // Beyond the playable square the land rises into hills that close the view.
            // They start inside its edge, so the player near it sees them rise.
            const float outside = std::max(std::abs(wx), std::abs(wz)) - half * 0.75f;
            const float rise = smoothstep(0, r.margin * 0.7f, outside);
            const float hill = 0.5f + 0.5f * hills.at(x);
            h += rise * r.hills * (0.35f + 0.65f * hill);
            // Low land about the water stays above its level, so a surface drawn past the
            // footprint shows only where the banks hold it.
            for (const TerrainHollow& hollow : r.hollows)
                if (!farFrom(hollow, wx, wz) &&
                    footprintDistance(hollow, wx, wz) < (kBank + shoreWobble(hollow)) * 1.5f)
                    h = std::max(h, kShoreHeight);
            // The distance from each footprint is pushed outwards by a wobble along its edge,
            // so the shore winds like a real one while all of the footprint stays under water.
            const float wander = smoothstep(-0.5f, 0.5f, shores.at(x));
            for (const TerrainHollow& hollow : r.hollows) {
                if (farFrom(hollow, wx, wz)) continue;
                const float outsideBy = footprintDistance(hollow, wx, wz) - shoreWobble(hollow) * wander;
                // The bed is deepest a little inside the edge; the bank reaches the land
                // kBank metres out and the shore itself is just above the water.
                const float bed = -hollow.depth * smoothstep(0.5f, -2.5f, outsideBy);
                h = std::min(h, outsideBy <= 0 ? bed : bed + (h - bed) * smoothstep(0, kBank, outsideBy));
            }
            f.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(f.posts) + static_cast<std::size_t>(x)] =
                h;
        }
    }
    return f;
}

void terrainTriangles(const Heightfield& f, float side, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    if (f.posts < 2) return;
    const float half = side / 2;
    const int from = std::clamp(static_cast<int>(std::floor((-half - f.origin.x) / f.cell)), 0, f.posts - 1);
    const int to = std::clamp(static_cast<int>(std::ceil((half - f.origin.x) / f.cell)), 0, f.posts - 1);
    const int fromZ = std::clamp(static_cast<int>(std::floor((-half - f.origin.y) / f.cell)), 0, f.posts - 1);
    const int toZ = std::clamp(static_cast<int>(std::ceil((half - f.origin.y) / f.cell)), 0, f.posts - 1);
    const int across = to - from + 1;
    for (int z = fromZ; z <= toZ; ++z)
        for (int x = from; x <= to; ++x) vertices.push_back(f.point(x, z));
    auto at = [&](int x, int z) { return (z - fromZ) * across + (x - from); };
    for (int z = fromZ; z < toZ; ++z)
        for (int x = from; x < to; ++x) {
            const int a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), d = at(x + 1, z + 1);
            indices.insert(indices.end(), {a, c, d, a, d, b});
        }
}

} // namespace wr
