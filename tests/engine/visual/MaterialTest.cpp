/*
 * Checks a material's named texture slots and who shares a material with whom. The first tests
 * fill, replace and empty slots on a bare Material, where the main texture is one slot among the
 * others. The rest are about identity: makeMaterial and createPrimitive give a separate material
 * at each call, even under the same name, while a material assigned to several renderers stays one
 * object whose changes they all see.
 */
#include "engine/visual/Material.h"
#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each call makes a new texture, and the tests compare pointers, so two textures are equal only if
// they are the same object.
std::shared_ptr<const Texture> texture(const char* name) { return std::make_shared<Texture>(Texture{name, {}, 4, 4}); }

TEST(Material, TextureSlotsHoldWhatWasSetByName) {
    Material m("Clothes");
    const auto shirt = texture("shirt"), glow = texture("glow"), coat = texture("coat");
    // Asking for a slot that was never set gives null.
    EXPECT_EQ(m.getTexture(Material::kEmissionMap), nullptr);
    EXPECT_FALSE(m.hasTexture(Material::kEmissionMap));

    m.setTexture(Material::kEmissionMap, glow);
    m.setTexture("_DetailMap", shirt);
    // Set through the constant and read through the literal, which pins the spelling of the
    // constant.
    EXPECT_EQ(m.getTexture("_EmissionMap"), glow);
    EXPECT_EQ(m.getTexture("_DetailMap"), shirt);
    EXPECT_EQ(m.getTexture("_emissionmap"), nullptr) << "slot names are exact";
    // ElementsAre checks the order too: the slots come sorted by name, although _EmissionMap was
    // set first.
    EXPECT_THAT(m.textureSlots(), ElementsAre("_DetailMap", "_EmissionMap"));

    m.setTexture(Material::kEmissionMap, coat);
    EXPECT_EQ(m.getTexture(Material::kEmissionMap), coat) << "a second set replaces";
    // Null removes the slot from the list as well, rather than leaving an entry without a texture.
    m.setTexture(Material::kEmissionMap, nullptr);
    EXPECT_FALSE(m.hasTexture(Material::kEmissionMap)) << "null empties the slot";
    EXPECT_THAT(m.textureSlots(), ElementsAre("_DetailMap"));
}

TEST(Material, MainTextureIsTheMainTexSlot) {
    Material m;
    const auto shirt = texture("shirt");
    // Written by one route and read by the other, then the reverse, so both must reach the same
    // stored texture.
    m.setMainTexture(shirt);
    EXPECT_EQ(m.getTexture("_MainTex"), shirt);
    const auto coat = texture("coat");
    m.setTexture("_MainTex", coat);
    EXPECT_EQ(m.mainTexture(), coat);
    m.setMainTexture(nullptr);
    EXPECT_THAT(m.textureSlots(), IsEmpty());
}

TEST(Material, EachMadeMaterialIsItsOwnEvenUnderOneName) {
    const Color orange{1, 0.5f, 0, 1};
    auto glow = makeMaterial("Glow", orange);
    auto other = makeMaterial("Glow", orange);
    EXPECT_EQ(glow->name, "Glow");
    EXPECT_EQ(glow->color, orange);
    EXPECT_THAT(glow->textureSlots(), IsEmpty());

    // This compares the pointers. If both were one material, the tint check below could not hold,
    // so the test stops here.
    ASSERT_NE(glow, other);
    other->color = Color::white();
    EXPECT_EQ(glow->color, orange) << "retinting one object must not retint another of the same name";
}

TEST(Material, APrimitiveGetsAMaterialOfItsOwnNamedAfterIt) {
    World world;
    const Color red{0.8f, 0.1f, 0.1f, 1};
    auto* a = createPrimitive(world, "Crate", PrimitiveShape::Box, {}, {1, 1, 1}, red).getComponent<MeshRenderer>();
    auto* b = createPrimitive(world, "Crate", PrimitiveShape::Box, {}, {1, 1, 1}, red).getComponent<MeshRenderer>();
    // Stops the test before the lines below would dereference a null pointer.
    ASSERT_TRUE(a && b && a->material);
    EXPECT_EQ(a->material->name, "Crate");
    EXPECT_EQ(a->material->color, red);
    EXPECT_NE(a->material, b->material);
}

TEST(Material, RenderersSharingAMaterialSeeItsChanges) {
    World world;
    auto clothes = std::make_shared<Material>("Clothes");
    auto& body = world.createObject("Body").addComponent<MeshRenderer>();
    auto& rider = world.createObject("Rider").addComponent<SkinnedMeshRenderer>();
    body.material = clothes;
    // The shared material is the second in the rider's list; Skin stands first to show that a
    // neighbour is left alone.
    rider.materials = {std::make_shared<Material>("Skin"), clothes};

    const auto shirt = texture("shirt");
    // The textures are set after the assignment, so a renderer that held its own copy would miss
    // them.
    clothes->setMainTexture(shirt);
    clothes->setTexture(Material::kEmissionMap, shirt);
    EXPECT_EQ(body.material->mainTexture(), shirt);
    EXPECT_EQ(rider.materials[1]->getTexture(Material::kEmissionMap), shirt);
    EXPECT_EQ(rider.materials[0]->mainTexture(), nullptr);
}

} // namespace
} // namespace wr
