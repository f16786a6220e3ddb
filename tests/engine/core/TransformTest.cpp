/*
 * Checks how a transform's local position, rotation and scale combine with its parents' into world
 * values, and how world values are solved back into local ones. Tests build short chains through
 * make() and compare them with numbers worked out by hand or, in one test, with a separate walk of
 * the chain. The later tests cover kept world values: a change marks an object and those below it
 * stale, and a read refreshes it and the chain above. Reads whose result is thrown away are
 * therefore part of the setup, and removing one changes what is tested.
 */
#include "tests/engine/core/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace wr::test {
namespace {

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if (approxEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
    const float angle = angleBetween(actual, expected);
    // Written as <= so that a NaN angle fails instead of passing.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Angles a whole turn apart are the same angle: 359.999 matches 0.
::testing::AssertionResult sameAngles(Vec3 actual, Vec3 expected, float tolerance = 0.01f) {
    // The remainder takes off whole turns first, then the shorter way round is chosen: 370 against
    // 0 leaves 10, and 359.999 against 0 leaves 359.999, which becomes 0.001.
    auto apart = [](float a, float b) {
        const float d = std::fmod(std::abs(a - b), 360.0f);
        return std::min(d, 360.0f - d);
    };
    if (apart(actual.x, expected.x) <= tolerance && apart(actual.y, expected.y) <= tolerance &&
        apart(actual.z, expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public WorldTest {
protected:
    GameObject& make(const char* name, Vec3 position, Vec3 euler = {}, Vec3 scale = Vec3::one(),
                     GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        // The parent is already set by now, so these values are relative to it and nothing is
        // converted from world space.
        o.transform().setLocalPosition(position);
        o.transform().setLocalRotation(Quat::fromEuler(euler));
        o.transform().setLocalScale(scale);
        return o;
    }
};

TEST_F(TransformTest, ARootsWorldValuesAreItsLocalOnes) {
    Transform& t = make("Root", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}).transform();
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_EQ(t.position(), Vec3(1, 2, 3));
    EXPECT_TRUE(sameRotation(t.rotation(), Quat::fromEuler({0, 90, 0})));
    EXPECT_EQ(t.lossyScale(), Vec3(2, 2, 2));
}

TEST_F(TransformTest, AChildsWorldPositionGoesThroughEveryParent) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentEuler, parentScale;
        Vec3 childLocal;
        Vec3 expectedWorld;
    };
    // The last case in steps: local (0, 1, 1) is scaled to (0, 2, 2), the -90 yaw swings its z
    // onto -x to give (-2, 2, 0), and adding (5, 0, 0) gives (3, 2, 0). Scale comes before
    // rotation, and rotation before translation.
    const Case cases[] = {
        {"moved parent", {10, 0, 0}, {}, Vec3::one(), {1, 2, 3}, {11, 2, 3}},
        {"turned parent", {0, 0, 0}, {0, 90, 0}, Vec3::one(), {0, 0, 1}, {1, 0, 0}},
        {"pitched parent", {0, 5, 0}, {90, 0, 0}, Vec3::one(), {0, 0, 2}, {0, 3, 0}},
        {"scaled parent", {1, 1, 1}, {}, {2, 3, 4}, {1, 1, 1}, {3, 4, 5}},
        {"moved, turned and scaled", {5, 0, 0}, {0, -90, 0}, {2, 2, 2}, {0, 1, 1}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = make("Parent", c.parentPosition, c.parentEuler, c.parentScale);
        GameObject& child = make("Child", c.childLocal, {}, Vec3::one(), &parent);
        EXPECT_TRUE(near(child.transform().position(), c.expectedWorld));
        // A child's position is its local position put through the parent, so transformPoint must
        // agree with it. The inverse divides by the scale, as in (3 - 1) / 2 = 1 for x in the
        // scaled case, so it needs a parent with no zero scale to get the point back.
        EXPECT_TRUE(near(parent.transform().transformPoint(c.childLocal), c.expectedWorld));
        EXPECT_TRUE(near(parent.transform().inverseTransformPoint(c.expectedWorld), c.childLocal));
        world.destroyImmediate(parent);
    }
}

TEST_F(TransformTest, AGrandchildComposesTheWholeChain) {
    GameObject& root = make("Root", {0, 0, 10}, {0, 90, 0});
    GameObject& middle = make("Middle", {0, 0, 2}, {0, 90, 0}, {1, 1, 1}, &root);
    GameObject& leaf = make("Leaf", {0, 0, 1}, {}, {3, 3, 3}, &middle);
    // The root's yaw turns the middle's (0, 0, 2) into (2, 0, 0), added to (0, 0, 10). The leaf's
    // own scale of 3 has no part in where the leaf itself lies, only in its lossy scale.
    EXPECT_TRUE(near(middle.transform().position(), {2, 0, 10}));
    EXPECT_TRUE(near(leaf.transform().position(), {2, 0, 9})) << "two quarter turns face the leaf backwards";
    EXPECT_TRUE(sameRotation(leaf.transform().rotation(), Quat::fromEuler({0, 180, 0})));
    EXPECT_TRUE(near(leaf.transform().forward(), {0, 0, -1}));
    EXPECT_EQ(leaf.transform().lossyScale(), Vec3(3, 3, 3));
}

TEST_F(TransformTest, SettingWorldValuesUnderAParentSolvesForTheLocalOnes) {
    GameObject& parent = make("Parent", {4, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform& child = make("Child", {}, {}, Vec3::one(), &parent).transform();

    child.setPosition({4, 0, 6});
    EXPECT_TRUE(near(child.position(), {4, 0, 6}));
    // The offset from the parent is (0, 0, 6). Undoing the 90 degree yaw gives (-6, 0, 0), and
    // undoing the scale of 2 gives (-3, 0, 0).
    EXPECT_TRUE(near(child.localPosition(), {-3, 0, 0}));

    const Quat world = Quat::fromEuler({30, 45, 10});
    child.setRotation(world);
    EXPECT_TRUE(sameRotation(child.rotation(), world));
    // The local rotation is the inverse of the parent's times the world one. The inverse has to
    // stand on the left, since quaternion products do not commute.
    EXPECT_TRUE(sameRotation(child.localRotation(), Quat::fromEuler({0, -90, 0}) * world));

    child.setPositionAndRotation({0, 1, 0}, Quat::identity());
    EXPECT_TRUE(near(child.position(), {0, 1, 0}));
    EXPECT_TRUE(sameRotation(child.rotation(), Quat::identity()));
}

TEST_F(TransformTest, EulerAnglesRoundTripLocallyAndInTheWorld) {
    struct Case {
        Vec3 euler;
        Vec3 expected; // in [0, 360)
    };
    // Pitch stays between -80 and 80 here. Past 90 the same rotation can also be written with a
    // smaller pitch, as (100, 0, 0) is (80, 180, 180), so the angles put in need not be the ones
    // read back.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 0, 135}, {0, 0, 135}},
        {{80, 170, 260}, {80, 170, 260}},
        {{-80, 10, 20}, {280, 10, 20}},
        {{30, 0, 359.5f}, {30, 0, 359.5f}},
    };
    // Turned about all three axes, so local and world angles differ and setEulerAngles has to work
    // through the parent.
    GameObject& parent = make("Parent", {}, {20, 65, -15});
    Transform& child = make("Child", {}, {}, Vec3::one(), &parent).transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        child.setLocalEulerAngles(c.euler);
        EXPECT_TRUE(sameAngles(child.localEulerAngles(), c.expected));
        child.setEulerAngles(c.euler);
        EXPECT_TRUE(sameAngles(child.eulerAngles(), c.expected));
        const Vec3 e = child.eulerAngles();
        // sameAngles takes 370 for 10, so the range needs a check of its own.
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
    }
}

TEST_F(TransformTest, DirectionsFollowTheRotation) {
    struct Case {
        Vec3 euler;
        Vec3 forward, right, up;
    };
    // These rows fix the signs: positive yaw turns forward towards +x, positive pitch points it
    // down, and positive roll lifts the right side.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = make("Turned", {}, c.euler).transform();
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.right(), c.right));
        EXPECT_TRUE(near(t.up(), c.up));
        world.destroyImmediate(t.gameObject());
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    struct Case {
        bool keepWorldPose;
        Vec3 expectedWorld, expectedLocal, expectedLocalScale;
    };
    // Kept: the world offset (2, 2, 0) is turned back to (0, 2, 2) and halved to (0, 1, 1), and
    // the local scale halves to cancel the parent's 2. Not kept: local (1, 2, 3) doubles to (2, 4,
    // 6), turns to (6, 4, -2) and lands at (5, 4, 1).
    const Case cases[] = {
        {true, {1, 2, 3}, {0, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {false, {5, 4, 1}, {1, 2, 3}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepWorldPose);
        GameObject& parent = make("Parent", {-1, 0, 3}, {0, 90, 0}, {2, 2, 2});
        GameObject& child = make("Child", {1, 2, 3});
        child.setParent(&parent, c.keepWorldPose);
        EXPECT_EQ(child.parent(), &parent);
        EXPECT_TRUE(near(child.transform().position(), c.expectedWorld));
        EXPECT_TRUE(near(child.transform().localPosition(), c.expectedLocal));
        EXPECT_TRUE(near(child.transform().localScale(), c.expectedLocalScale));
        world.destroyImmediate(parent);
    }
}

TEST_F(TransformTest, AParentCannotBecomeItsOwnDescendant) {
    GameObject& root = make("Root", {});
    GameObject& child = make("Child", {}, {}, Vec3::one(), &root);
    // Accepting this would close a loop with no root, and a walk up the parents would never end.
    // The call is refused and both links stay as they were.
    root.setParent(&child);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
    root.setParent(&root);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(TransformTest, LookAtTurnsTheForwardTowardsTheTarget) {
    GameObject& parent = make("Parent", {0, 0, 5}, {0, 45, 0});
    Transform& t = make("Looker", {1, 0, 0}, {}, Vec3::one(), &parent).transform();
    // Targets are world points, while the looker sits under a turned parent: a lookAt that stored
    // the world rotation as the local one would be 45 degrees out.
    const Vec3 targets[] = {{10, 0, 0}, {0, 10, 5}, {-3, -4, 0}, {0, 0, 100}};
    for (Vec3 target : targets) {
        t.lookAt(target);
        EXPECT_TRUE(near(t.forward(), (target - t.position()).normalized()));
    }
    const Quat before = t.rotation();
    // The direction here has zero length and cannot be normalized, so the old rotation has to
    // stay.
    t.lookAt(t.position());
    EXPECT_TRUE(sameRotation(t.rotation(), before)) << "looking at its own position changes nothing";
}

TEST_F(TransformTest, AZeroScaleParentGivesFiniteLocalValues) {
    GameObject& flat = make("Flat", {}, {}, {0, 1, 1});
    Transform& child = make("Child", {}, {}, Vec3::one(), &flat).transform();
    child.setPosition({3, 4, 5});
    EXPECT_TRUE(std::isfinite(child.localPosition().x));
    // No local x can reach world x = 3 through a scale of 0, and dividing by it would give
    // infinity. The local x becomes 0, while y and z are solved as usual.
    EXPECT_TRUE(near(child.localPosition(), {0, 4, 5}));
}

// Hears which watched transforms moved, in order.
struct MoveLog final : TransformWatcher {
    // Each entry is the tag given to watch() and whether the move came from a new parent.
    std::vector<std::pair<std::uint32_t, bool>> heard;
    void transformMoved(std::uint32_t tag, bool reparented) override { heard.emplace_back(tag, reparented); }
};

TEST_F(TransformTest, KeptWorldValuesFollowAChangeAnywhereUpTheChain) {
    struct Case {
        const char* name;
        int level; // 0 root, 1 middle, 2 leaf
        void (*change)(Transform&);
    };
    const Case cases[] = {
        {"root moved", 0,
         [](Transform& t) {
             t.setLocalPosition({4, -1, 2});
         }},
        {"root turned", 0,
         [](Transform& t) {
             t.setLocalRotation(Quat::fromEuler({10, 80, 0}));
         }},
        {"root scaled", 0,
         [](Transform& t) {
             t.setLocalScale({3, 1, 2});
         }},
        {"middle moved in the world", 1,
         [](Transform& t) {
             // The walk below reads the local values after this call, so it checks that local and
             // world values agree, not that the requested position was reached.
             t.setPosition({-7, 2, 9});
         }},
        {"middle turned in the world", 1,
         [](Transform& t) {
             t.setRotation(Quat::fromEuler({0, -35, 20}));
         }},
        {"leaf euler angles", 2,
         [](Transform& t) {
             t.setLocalEulerAngles({0, 0, 45});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& root = make("Root", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
        GameObject& middle = make("Middle", {0, 1, 0}, {30, 0, 0}, {1, 0.5f, 1}, &root);
        GameObject& leaf = make("Leaf", {0, 0, 2}, {}, Vec3::one(), &middle);
        Transform* chain[] = {&root.transform(), &middle.transform(), &leaf.transform()};
        (void)leaf.transform().position(); // every level's world values are now kept
        // Because of the read above, a setter that forgets to mark a level stale shows up here as
        // an old world value. Without it, the values would be worked out fresh and the mistake
        // would pass.
        c.change(*chain[c.level]);
        // What a walk of the chain from the local values gives, worked out here afresh.
        Vec3 position = chain[0]->localPosition();
        Quat rotation = chain[0]->localRotation();
        Vec3 scaleSoFar = chain[0]->localScale();
        for (int k = 1; k < 3; ++k) {
            // Position comes first because it needs the rotation and scale of the levels above,
            // before this level's are mixed in. With the root moved to (4, -1, 2), the middle's
            // (0, 1, 0) scales to (0, 2, 0) and lands at (4, 1, 2).
            position = position + rotation * scale(scaleSoFar, chain[k]->localPosition());
            rotation = (rotation * chain[k]->localRotation()).normalized();
            scaleSoFar = scale(scaleSoFar, chain[k]->localScale());
        }
        // Compared with == and not near(), so regrouping the arithmetic above or dropping
        // normalized() could break the match by a rounding difference.
        EXPECT_EQ(leaf.transform().position(), position);
        EXPECT_EQ(leaf.transform().rotation(), rotation);
        EXPECT_EQ(leaf.transform().lossyScale(), scaleSoFar);
        world.destroyImmediate(root);
    }
}

TEST_F(TransformTest, AChangeMarksEverythingBelowStaleAndAReadRefreshesTheChainAbove) {
    GameObject& root = make("Root", {});
    GameObject& a = make("A", {1, 0, 0}, {}, Vec3::one(), &root);
    GameObject& b = make("B", {0, 1, 0}, {}, Vec3::one(), &a);
    GameObject& side = make("Side", {0, 0, 1}, {}, Vec3::one(), &root);
    (void)b.transform().position();
    (void)side.transform().position();
    // Only b and side were read; the root is fresh because their reads refreshed it on the way.
    EXPECT_FALSE(root.transform().worldStale());
    EXPECT_FALSE(b.transform().worldStale());

    a.transform().setLocalPosition({2, 0, 0});
    EXPECT_FALSE(root.transform().worldStale()) << "a change goes down, not up";
    EXPECT_TRUE(a.transform().worldStale());
    EXPECT_TRUE(b.transform().worldStale());
    EXPECT_FALSE(side.transform().worldStale()) << "a sibling is not below it";

    // Reading b has to refresh a first, since b's position is built on it: (2, 0, 0) + (0, 1, 0).
    EXPECT_TRUE(near(b.transform().position(), {2, 1, 0}));
    EXPECT_FALSE(a.transform().worldStale());
    EXPECT_FALSE(b.transform().worldStale());

    a.transform().setLocalPosition({2, 0, 0});
    EXPECT_FALSE(b.transform().worldStale()) << "the same value again is no change";
}

TEST_F(TransformTest, AWatcherHearsOfEveryMoveOnceUntilTheWorldValuesAreReadAgain) {
    MoveLog log;
    GameObject& root = make("Root", {});
    GameObject& watched = make("Watched", {1, 0, 0}, {}, Vec3::one(), &root);
    GameObject& other = make("Other", {5, 0, 0});
    watched.transform().watch(&log, 7);
    (void)watched.transform().position();

    // This move makes the watched transform stale and is reported. The next two changes, one of
    // them to the watched transform itself, find it already stale and add nothing.
    root.transform().setLocalPosition({0, 1, 0});
    root.transform().setLocalRotation(Quat::fromEuler({0, 90, 0}));
    watched.transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(log.heard, (std::vector<std::pair<std::uint32_t, bool>>{{7, false}}))
        << "still stale: nothing new to tell";

    (void)watched.transform().rotation();
    watched.transform().setLocalPosition({3, 0, 0});
    EXPECT_EQ(log.heard.size(), 2u) << "read since, so the next move is news";

    // A new parent is told even to a stale transform: whatever kept its old chain must look again.
    watched.setParent(&other);
    ASSERT_EQ(log.heard.size(), 3u);
    EXPECT_EQ(log.heard.back(), (std::pair<std::uint32_t, bool>{7, true}));

    // The log is a local and dies before the fixture's world, so the world must not be left
    // holding a pointer to it.
    watched.transform().watch(nullptr, 0);
    (void)watched.transform().position();
    // The watched transform now hangs under this one and was just read, so a watcher still in
    // place would hear of the move.
    other.transform().setLocalPosition({9, 9, 9});
    EXPECT_EQ(log.heard.size(), 3u) << "no longer watched";
}

} // namespace
} // namespace wr::test
