/*
 * Runs scatter over small made-up heightfields and checks where the pieces land. The tests start
 * from one dense rule and change only what they are about: the seed, the kind, the height range,
 * water or clear ground. Since equal inputs must give equal pieces, two runs can be compared
 * exactly, and the clear ground test relies on this to predict its result from a run without any.
 * clearanceAt serves as the yardstick there, and the last test checks it against distances worked
 * out by hand.
 */
#include "engine/visual/Scatter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wr {
namespace {

// Level ground at `height`, 200 m square about the origin, posts every 5 m.
Heightfield level(float height) {
    Heightfield f;
    f.origin = {-100, -100};
    f.cell = 5;
    // 41 posts make 40 gaps of 5 m, from -100 to 100. The heights hold one value for each post,
    // row after row, so the size must stay posts squared.
    f.posts = 41;
    f.heights.assign(41 * 41, height);
    return f;
}

// A reach of 60 bounds a square of 120 m, or 1.44 hectares, so 200 to the hectare comes to 288
// pieces at most density. That leaves ample room above the 100 that the seed test demands. Fields
// not set here keep the rule's defaults.
ScatterRule thick() {
    ScatterRule r;
    r.kind = "Bush";
    r.perHectare = 200;
    r.spacing = 5;
    r.reach = 60;
    r.minScale = 0.5f;
    r.maxScale = 2;
    r.footprint = 1;
    return r;
}

// Compares piece by piece in order and with exact floats, so two runs count as the same only if
// they also list their pieces in the same sequence.
bool samePieces(const std::vector<Placement>& a, const std::vector<Placement>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].yaw != b[i].yaw || a[i].scale != b[i].scale) return false;
    return true;
}

TEST(Scatter, TheSameSeedPlacesTheSamePiecesAndAnotherSeedOrKindOthers) {
    const Heightfield f = level(1);
    const auto a = scatter(f, thick(), 7, {}, {});
    // Two empty results would count as the same pieces, so the comparison means something only
    // once there are plenty.
    ASSERT_GT(a.size(), 100u);
    EXPECT_TRUE(samePieces(a, scatter(f, thick(), 7, {}, {})));
    EXPECT_FALSE(samePieces(a, scatter(f, thick(), 8, {}, {})));
    ScatterRule rock = thick();
    rock.kind = "Rock";
    EXPECT_FALSE(samePieces(a, scatter(f, rock, 7, {}, {}))) << "two kinds would grow in the same spots";
}

TEST(Scatter, PiecesStandOnTheLandWithinReachAtTheirRulesSizesAndApart) {
    Heightfield f = level(1);
    // i % 41 is the column, so the land rises along x from 1 to 1.08. The slope is gentle enough
    // to grow on, yet far above the tolerance of 1e-4, so a height taken from the wrong place
    // shows up.
    for (int i = 0; i < f.posts * f.posts; ++i)
        f.heights[static_cast<std::size_t>(i)] = 1 + 0.002f * static_cast<float>(i % 41);
    const ScatterRule r = thick();
    const auto pieces = scatter(f, r, 3, {}, {});
    ASSERT_FALSE(pieces.empty());
    for (const Placement& p : pieces) {
        // Pieces are sunk 0.05 into the ground under their own position.
        EXPECT_NEAR(p.position.y, f.heightAt(p.position.x, p.position.z) - 0.05f, 1e-4f);
        EXPECT_LE(std::abs(p.position.x), r.reach + 1e-3f);
        EXPECT_LE(std::abs(p.position.z), r.reach + 1e-3f);
        EXPECT_GE(p.scale, r.minScale);
        EXPECT_LE(p.scale, r.maxScale);
        EXPECT_GE(p.yaw, 0);
        EXPECT_LE(p.yaw, 360);
    }
    float closest = 1e9f;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            closest = std::min(closest, (pieces[i].position - pieces[j].position).length());
    // Neighbours may come nearer than the spacing, but not nearer than a third of it: 5 / 3 is
    // about 1.67 m here. The small allowance is for rounding.
    EXPECT_GE(closest, r.spacing / 3 - 1e-3f);
}

TEST(Scatter, GroundOutsideTheRulesHeightsOrTooSteepStaysBare) {
    Heightfield steep = level(0);
    for (int z = 0; z < steep.posts; ++z)
        for (int x = 0; x < steep.posts; ++x)
            steep.heights[static_cast<std::size_t>(z * steep.posts + x)] = 5.0f * static_cast<float>(x);
    struct Case {
        const char* ground;
        Heightfield land;
        float minHeight, maxHeight;
        bool bare;
    } cases[] = {
        {"in range", level(1), 0.2f, 5, false},
        {"just above the water", level(0.1f), 0.2f, 5, true},
        {"above the highest", level(8), 0.2f, 5, true},
        {"a slope of 45 degrees", steep, 0.2f, 1e9f, true},
    };
    for (const Case& c : cases) {
        ScatterRule r = thick();
        r.minHeight = c.minHeight;
        r.maxHeight = c.maxHeight;
        EXPECT_EQ(scatter(c.land, r, 5, {}, {}).empty(), c.bare) << c.ground;
    }
}

TEST(Scatter, NothingGrowsInTheWaterAndMoreGrowsBesideItWhenTheRuleLikesWater) {
    const Heightfield f = level(1);
    // The lake is centred at x = -30 and is 20 m across, so it covers x from -40 to -20 and z from
    // -10 to 10.
    const std::vector<TerrainHollow> lake{{{-30, 0}, {20, 20}}};
    ScatterRule r = thick();
    r.perHectare = 60;
    r.byWater = 4;
    const auto pieces = scatter(f, r, 11, lake, {});
    int beside = 0, away = 0;
    for (const Placement& p : pieces) {
        const float dx = std::abs(p.position.x + 30), dz = std::abs(p.position.z);
        // A piece needs its footprint of 1 m beyond the shore, so it may not be within 11 m of the
        // centre on both axes at once. Being close on one axis alone is fine.
        EXPECT_FALSE(dx < 10 + r.footprint && dz < 10 + r.footprint) << p.position.x << ", " << p.position.z;
        // Two strips of the same area: along the lake's east shore and far east of it.
        if (dz < 10 && dx > 10 && dx < 20) ++beside;
        if (dz < 10 && p.position.x > 40 && p.position.x < 50) ++away;
    }
    EXPECT_GT(beside, 2 * away) << "beside the water " << beside << ", away " << away;
}

TEST(Scatter, ClearGroundKeepsEveryPieceAFootprintAway) {
    // A spot is a lane whose two ends coincide. With a footprint of 1, pieces stay 11 m from the
    // origin and 4 m from the lane's middle line.
    const std::vector<KeepClear> clear{{{0, 0}, {0, 0}, 10}, {{-50, -50}, {50, -20}, 3}};
    const ScatterRule r = thick();
    const auto pieces = scatter(level(1), r, 2, {}, clear);
    ASSERT_FALSE(pieces.empty());
    for (const Placement& p : pieces) EXPECT_GE(clearanceAt(clear, {p.position.x, p.position.z}), r.footprint);
}

// Clear ground only takes pieces away: what stays is exactly the pieces of the same scatter
// without it whose clearance is at least the footprint, however many pieces of clear ground
// there are and wherever they lie (long lanes across the square, spots past its edge).
TEST(Scatter, ClearGroundRemovesExactlyThePiecesTooCloseToIt) {
    std::vector<KeepClear> many;
    // Sixty spots on a circle of radius 55, 0.7 radians apart, wind round it more than six times
    // and so overlap. The circle lies just inside the reach of 60.
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        many.push_back({{std::cos(a) * 55, std::sin(a) * 55}, {std::cos(a) * 55, std::sin(a) * 55}, 2.5f});
    }
    const std::vector<std::vector<KeepClear>> sets{
        {{{0, 0}, {0, 0}, 10}, {{-50, -50}, {50, -20}, 3}},
        {{{-90, 0}, {90, 5}, 1.5f}, {{70, 70}, {70, 70}, 4}}, // a lane past both edges, a spot beyond the reach
        many,
    };
    ScatterRule r = thick();
    r.footprint = 2.5f;
    const Heightfield f = level(1);
    // Made with the same rule and seed as the runs below, so clear ground is the only difference
    // between them.
    const auto everything = scatter(f, r, 4, {}, {});
    for (std::size_t n = 0; n < sets.size(); ++n) {
        std::vector<Placement> expected;
        for (const Placement& p : everything)
            if (clearanceAt(sets[n], {p.position.x, p.position.z}) >= r.footprint) expected.push_back(p);
        // Position, turn and size must all match the filtered list in order. So refusing a piece
        // may not shift the random numbers of later ones, nor let another piece grow in the gap it
        // leaves.
        const auto kept = scatter(f, r, 4, {}, sets[n]);
        // Shows that the set really took something away; otherwise the comparison below would
        // prove little.
        EXPECT_LT(kept.size(), everything.size()) << "set " << n;
        EXPECT_TRUE(samePieces(kept, expected)) << "set " << n << ": " << kept.size() << " against " << expected.size();
    }
}

// Clearance is negative inside, zero on the edge and positive outside. At (35, 0) the nearest
// point of the lane is its end at x = 30, so 5 less the radius of 1 gives 4.
TEST(Scatter, ClearanceIsTheDistanceFromTheNearestSpotOrLaneLessItsRadius) {
    const std::vector<KeepClear> clear{{{0, 0}, {0, 0}, 2}, {{10, 0}, {30, 0}, 1}};
    struct Case {
        Vec2 at;
        float clearance;
    } cases[] = {
        {{0, 5}, 3},   // above the spot
        {{0, 1}, -1},  // inside it
        {{20, 4}, 3},  // beside the lane's middle
        {{35, 0}, 4},  // past the lane's end
        {{6, 0}, 3},   // between the two: the lane is nearer (4 - 1 against 6 - 2)
        {{10, -1}, 0}, // on the lane's edge at its start
    };
    for (const Case& c : cases) EXPECT_NEAR(clearanceAt(clear, c.at), c.clearance, 1e-4f) << c.at.x << ", " << c.at.y;
    // With nothing to keep clear the distance is huge rather than zero, so a test against a
    // footprint lets every ordinary piece through.
    EXPECT_GT(clearanceAt({}, {0, 0}), 1e6f) << "nothing to keep clear";
}

} // namespace
} // namespace wr
