#include "kit/animal/RiderPose.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/Material.h"
#include "engine/visual/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

// The garage and the gameplay scene dress the rider by retexturing the clothes they passed
// in, so the body must show that very material, not a copy.
TEST(RiderBody, ShowsTheRiderModelInTheClothesGivenAndStandsOnTheGround) {
    World world;
    GameObject& rider = world.createObject("Player");
    auto clothes = makeMaterial("PlayerClothes", Color::white());
    RiderPose& pose = addRiderBody(world, rider, clothes);

    ASSERT_EQ(rider.children().size(), 1u);
    GameObject& model = *rider.children()[0];
    EXPECT_EQ(model.name, "Model");
    auto* renderer = model.getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->model, "Rider");
    ASSERT_EQ(renderer->materials.size(), 1u);
    EXPECT_EQ(renderer->materials[0], clothes);
    EXPECT_EQ(pose.look.get(), renderer);
    EXPECT_EQ(&pose.gameObject(), &rider);

    auto* body = rider.getComponent<BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->center().y - body->size().y * 0.5f, 0) << "the feet at the rider's origin";
    EXPECT_FLOAT_EQ(body->size().y, 1.8f);
}

} // namespace
} // namespace wr
