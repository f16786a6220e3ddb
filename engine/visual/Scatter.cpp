#include "engine/visual/Scatter.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// A repeatable number in 0..1 per grid cell, draw and seed.
float chance(std::uint64_t seed, int x, int z, int draw) {
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(draw) * 0xA24BAED4963EE407ULL;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0xBF58476D1CE4E5B9ULL;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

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

float clearanceAt(const std::vector<KeepClear>& clear, Vec2 at) {
    float nearest = 1e9f;
    for (const KeepClear& c : clear) {
        const Vec2 lane = c.to - c.from;
        const float length2 = lane.x * lane.x + lane.y * lane.y;
        const Vec2 off = at - c.from;
        const float t = length2 > 0 ? std::clamp((off.x * lane.x + off.y * lane.y) / length2, 0.0f, 1.0f) : 0.0f;
        const Vec2 d = at - (c.from + lane * t);
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y) - c.radius);
    }
    return nearest;
}

std::vector<Placement> scatter(const Heightfield& land, const ScatterRule& rule, std::uint64_t seed,
                               const std::vector<TerrainHollow>& water, const std::vector<KeepClear>& clear) {
    std::vector<Placement> out;
    const float spacing = std::max(rule.spacing, 0.1f);
    const int cells = static_cast<int>(std::ceil(2 * rule.reach / spacing));
    const float chancePerCell = std::min(rule.perHectare * spacing * spacing / 10000.0f, 1.0f);
    const std::uint64_t s = seed ^ nameHash(rule.kind);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Within the middle of the cell, so neighbours keep a third of the spacing apart.
            const float x = -rule.reach + spacing * (static_cast<float>(i) + 1.0f / 3 + chance(s, i, j, 0) / 3);
            const float z = -rule.reach + spacing * (static_cast<float>(j) + 1.0f / 3 + chance(s, i, j, 1) / 3);
            const float h = land.heightAt(x, z);
            if (h < rule.minHeight || h > rule.maxHeight) continue;
            if (1 - land.normalAt(x, z).y > rule.maxSlope) continue;
            const float toWater = waterDistance(water, x, z);
            if (toWater < rule.footprint) continue;
            float like = chancePerCell;
            if (rule.byWater != 1) like *= 1 + (rule.byWater - 1) * std::max(0.0f, 1 - toWater / kWaterReach);
            if (chance(s, i, j, 2) >= like) continue;
            if (clearanceAt(clear, {x, z}) < rule.footprint) continue;
            Placement p;
            // A little into the ground, so the foot never floats where the ground falls away.
            p.position = {x, h - 0.05f, z};
            p.yaw = chance(s, i, j, 3) * 360;
            p.scale = rule.minScale + (rule.maxScale - rule.minScale) * chance(s, i, j, 4);
            out.push_back(p);
        }
    return out;
}

} // namespace wr
