#include "engine/visual/Scatter.h"

#include "engine/visual/LatticeHash.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// FNV-1a: the same on every platform, unlike std::hash.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

float waterDistance(const std::vector<TerrainHollow>& water, float x, float z) {
    float nearest = 1e9f;
    for (const TerrainHollow& w : water) {
        const float dx = std::max(std::abs(x - w.centre.x) - w.size.x / 2, 0.0f);
        const float dz = std::max(std::abs(z - w.centre.y) - w.size.y / 2, 0.0f);
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    return nearest;
}

} // namespace

namespace {

// Metres from `at` to one piece of clear ground, less its radius.
float clearanceOf(const KeepClear& c, Vec2 at) {
    const Vec2 lane = c.to - c.from;
    const float length2 = lane.x * lane.x + lane.y * lane.y;
    const Vec2 off = at - c.from;
    const float t = length2 > 0 ? std::clamp((off.x * lane.x + off.y * lane.y) / length2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = at - (c.from + lane * t);
    return std::sqrt(d.x * d.x + d.y * d.y) - c.radius;
}

// The clear ground that could come within a footprint of each cell of a coarse grid, so a
// chance looks only at the few pieces near it instead of at every start, zone and lane of
// every level. A piece is listed in each cell its bounds overlap, grown by its radius, the
// footprint and a metre more than any rounding; a piece not listed is farther than that
// from every point of the cell, so the answer is the same as looking at all of them.
class NearbyClear {
public:
    NearbyClear(const std::vector<KeepClear>& clear, float half, float footprint)
        : clear_(clear), half_(half), footprint_(footprint) {
        cells_ = std::max(1, static_cast<int>(std::ceil(2 * half / kCell)));
        near_.resize(static_cast<std::size_t>(cells_) * static_cast<std::size_t>(cells_));
        for (std::size_t n = 0; n < clear.size(); ++n) {
            const KeepClear& c = clear[n];
            const float grow = c.radius + footprint + 1;
            const int x0 = cellOf(std::min(c.from.x, c.to.x) - grow), x1 = cellOf(std::max(c.from.x, c.to.x) + grow);
            const int z0 = cellOf(std::min(c.from.y, c.to.y) - grow), z1 = cellOf(std::max(c.from.y, c.to.y) + grow);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) near_[index(x, z)].push_back(n);
        }
    }

    // Whether clearanceAt(clear, at) < footprint.
    bool blocks(Vec2 at) const {
        if (!(std::abs(at.x) < half_ && std::abs(at.y) < half_)) return clearanceAt(clear_, at) < footprint_;
        const std::vector<std::size_t>& near = near_[index(cellOf(at.x), cellOf(at.y))];
        return std::any_of(near.begin(), near.end(),
                           [&](std::size_t n) { return clearanceOf(clear_[n], at) < footprint_; });
    }

private:
    static constexpr float kCell = 16; // metres

    int cellOf(float v) const { return std::clamp(static_cast<int>(std::floor((v + half_) / kCell)), 0, cells_ - 1); }
    std::size_t index(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(cells_) + static_cast<std::size_t>(x);
    }

    const std::vector<KeepClear>& clear_;
    float half_, footprint_;
    int cells_ = 1;
    std::vector<std::vector<std::size_t>> near_;
};

} // namespace

float clearanceAt(const std::vector<KeepClear>& clear, Vec2 at) {
    float nearest = 1e9f;
    for (const KeepClear& c : clear) nearest = std::min(nearest, clearanceOf(c, at));
    return nearest;
}

std::vector<Placement> scatter(const Heightfield& land, const ScatterRule& rule, std::uint64_t seed,
                               const std::vector<TerrainHollow>& water, const std::vector<KeepClear>& clear) {
    std::vector<Placement> out;
    const float spacing = std::max(rule.spacing, 0.1f);
    const int cells = static_cast<int>(std::ceil(2 * rule.reach / spacing));
    const float chancePerCell = std::min(rule.perHectare * spacing * spacing / 10000.0f, 1.0f);
    const std::uint64_t s = seed ^ nameHash(rule.kind);
    // Chances fall up to a spacing past the reach.
    const NearbyClear nearby(clear, rule.reach + spacing + 1, rule.footprint);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Within the middle of the cell, so neighbours keep a third of the spacing apart.
            const float x = -rule.reach + spacing * (static_cast<float>(i) + 1.0f / 3 + latticeChance(s, i, j, 0) / 3);
            const float z = -rule.reach + spacing * (static_cast<float>(j) + 1.0f / 3 + latticeChance(s, i, j, 1) / 3);
            const float h = land.heightAt(x, z);
            if (h < rule.minHeight || h > rule.maxHeight) continue;
            if (1 - land.normalAt(x, z).y > rule.maxSlope) continue;
            const float toWater = waterDistance(water, x, z);
            if (toWater < rule.footprint) continue;
            float like = chancePerCell;
            if (rule.byWater != 1) like *= 1 + (rule.byWater - 1) * std::max(0.0f, 1 - toWater / kWaterReach);
            if (latticeChance(s, i, j, 2) >= like) continue;
            if (nearby.blocks({x, z})) continue;
            Placement p;
            // A little into the ground, so the foot never floats where the ground falls away.
            p.position = {x, h - 0.05f, z};
            p.yaw = latticeChance(s, i, j, 3) * 360;
            p.scale = rule.minScale + (rule.maxScale - rule.minScale) * latticeChance(s, i, j, 4);
            out.push_back(p);
        }
    return out;
}

} // namespace wr
