/*
 * Checks the random generator in two ways: equal seeds must replay equal sequences, and the values
 * drawn must stay in range and spread evenly. The spread tests draw many samples, count or average
 * them, and compare with the share a uniform distribution would give. Each test seeds its own
 * generator with a constant, so a run gives the same outcome every time and the statistical
 * margins do not cause occasional failures.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace wr {
namespace {

// Enough draws that a value left out or a skewed spread shows, few enough to stay fast.
constexpr int kDraws = 20000;

// Each round adds nine floats from four kinds of draw, so a change in how many raw values one kind
// consumes shifts whatever follows it. The integers stay below 1000 and convert to float without
// loss.
std::vector<float> drawMixed(Random& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.range(-3.0f, 3.0f));
        const Vec3 p = random.insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
        const Quat q = random.rotation();
        out.insert(out.end(), {q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(RandomTest, TheSameSeedReplaysTheSameSequence) {
    Random a(42), b(42), other(43);
    const auto first = drawMixed(a, 50);
    EXPECT_EQ(first, drawMixed(b, 50));
    EXPECT_NE(first, drawMixed(other, 50));

    // By now the generator is 50 rounds into its sequence, so this also shows that seeding
    // discards the old state.
    a.seed(42);
    EXPECT_EQ(drawMixed(a, 50), first) << "reseeding starts the sequence again";
}

TEST(RandomTest, IntRangesExcludeTheirMaximumAndReachEveryOtherValue) {
    struct Case {
        int min, maxExclusive;
    };
    // {7, 8} can only give 7, and the last case has its three values right below the largest int,
    // where careless arithmetic on the bounds would overflow.
    const Case cases[] = {{0, 10}, {-5, 5}, {7, 8}, {-3, -1}, {INT_MAX - 3, INT_MAX}};
    Random random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        // All draws are known to lie in the range, so as many distinct values as the range is wide
        // means that each was reached. For [-5, 5) that is 10.
        EXPECT_EQ(static_cast<long>(seen.size()), static_cast<long>(c.maxExclusive) - c.min);
    }
}

TEST(RandomTest, AnEmptyOrReversedRangeGivesItsMinimum) {
    Random random(2);
    EXPECT_EQ(random.range(5, 5), 5);
    // A reversed range returns its first argument; the bounds are not swapped.
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.range(4.0f, -1.0f), 4.0f);
}

TEST(RandomTest, FloatRangesStayInsideBothEndsAndSpreadEvenly) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {-10, 10}, {100, 100.5f}, {-1e-3f, 0}};
    Random random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        double sum = 0;
        int lowHalf = 0;
        const float mid = c.min + (c.max - c.min) / 2;
        for (int i = 0; i < kDraws; ++i) {
            const float v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            sum += v;
            lowHalf += v < mid;
        }
        // The margin scales with the width of the range: 0.4 for [-10, 10], but 0.01 for [100,
        // 100.5].
        EXPECT_NEAR(sum / kDraws, mid, (c.max - c.min) * 0.02);
        // The average alone would accept values bunched at both ends or in the middle unevenly;
        // the count below the midpoint must also be within 400 of 10000.
        EXPECT_NEAR(lowHalf, kDraws / 2, kDraws * 0.02);
    }
}

TEST(RandomTest, ValueIsTheUnitRange) {
    Random random(4);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, PointsInsideTheUnitSphereFillIt) {
    Random random(5);
    int octants[8] = {};
    int nearSurface = 0, nearCentre = 0;
    Vec3 sum;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = random.insideUnitSphere();
        const float r = p.length();
        ASSERT_LE(r, 1.0f);
        // Each positive coordinate sets one bit of the index, so a point with x and z positive and
        // y negative counts in octant 5.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
        nearSurface += r > 0.9f;
        nearCentre += r < 0.5f;
        sum += p;
    }
    // An even fill puts about 2500 points in each octant, give or take 400.
    for (int count : octants) EXPECT_NEAR(count, kDraws / 8, kDraws * 0.02);
    // A uniform fill puts 1 - 0.9^3 of the points in the outer shell and 0.5^3 in the core.
    EXPECT_NEAR(nearSurface / double(kDraws), 0.271, 0.02);
    EXPECT_NEAR(nearCentre / double(kDraws), 0.125, 0.02);
    EXPECT_TRUE(approxEqual(sum / kDraws, Vec3::zero(), 0.02f));
}

TEST(RandomTest, RotationsAreUnitAndPointEveryWay) {
    Random random(6);
    Vec3 sumForward;
    int up = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Quat q = random.rotation();
        ASSERT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0f, 1e-5f);
        const Vec3 f = q * Vec3::forward();
        sumForward += f;
        up += f.y > 0;
    }
    // Forward directions spread evenly over the sphere cancel out, so their average is close to
    // zero; a favoured direction would pull it away.
    EXPECT_TRUE(approxEqual(sumForward / kDraws, Vec3::zero(), 0.03f));
    EXPECT_NEAR(up, kDraws / 2, kDraws * 0.02);
}

} // namespace
} // namespace wr
