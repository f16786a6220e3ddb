#include "kit/animal/RaycastPast.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wr {
namespace {

// Unit boxes on the z axis; rays start at the origin and look along +z. Bodies whose names
// begin with "Own" are let through, as a shooter's own body and mount are.
void box(World& world, const std::string& name, float z, bool trigger = false) {
    GameObject& o = world.createObject(name);
    o.transform().setLocalPosition({0, 0, z});
    o.addComponent<BoxCollider>().setTrigger(trigger);
}

std::optional<RaycastHit> cast(World& world, float range) {
    return raycastPast(world.module<Physics>(), {0, 0, 0}, {0, 0, 1}, range, kAllLayers,
                       [](const GameObject& body) { return body.name.starts_with("Own"); });
}

std::string nameOf(const std::optional<RaycastHit>& hit) { return hit ? hit->collider->gameObject().name : "nothing"; }

TEST(RaycastPast, GoesThroughTheBodiesItPassesAndStopsAtTheFirstOther) {
    World world;
    box(world, "Own", 2);
    box(world, "OwnMount", 4);
    box(world, "Target", 6);
    box(world, "Behind", 8);
    const auto hit = cast(world, 100);
    ASSERT_EQ(nameOf(hit), "Target");
    // Counted from where the ray began, not from the last body it stepped past.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
}

TEST(RaycastPast, HitsNothingBeyondItsRangeNorTriggersNorAfterTooManyPassedBodies) {
    struct Case {
        int passed; // bodies it passes, at z = 2, 4, 6 ...; the target's face is at 11.5
        bool targetIsTrigger;
        float range;
        const char* expected;
    };
    const Case cases[] = {
        {0, false, 100, "Target"},   {1, false, 11.4f, "nothing"},
        {1, false, 11.6f, "Target"}, // what is left after the step past "Own" still reaches it
        {0, true, 100, "nothing"},   // triggers are not what a shot hits
        {4, false, 100, "Target"},   {5, false, 100, "nothing"}, // gives up rather than walk through an endless crowd
    };
    for (const Case& c : cases) {
        World world;
        for (int i = 0; i < c.passed; ++i) box(world, "Own" + std::to_string(i), 2.0f * static_cast<float>(i + 1));
        box(world, "Target", 12, c.targetIsTrigger);
        EXPECT_EQ(nameOf(cast(world, c.range)), c.expected) << c.passed << " passed, range " << c.range;
    }
}

} // namespace
} // namespace wr
