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

std::shared_ptr<const Texture> texture(const char* name) { return std::make_shared<Texture>(Texture{name, {}, 4, 4}); }

TEST(Material, TextureSlotsHoldWhatWasSetByName) {
    Material m("Clothes");
    const auto shirt = texture("shirt"), glow = texture("glow"), coat = texture("coat");
    EXPECT_EQ(m.getTexture(Material::kEmissionMap), nullptr);
    EXPECT_FALSE(m.hasTexture(Material::kEmissionMap));

    m.setTexture(Material::kEmissionMap, glow);
    m.setTexture("_DetailMap", shirt);
    EXPECT_EQ(m.getTexture("_EmissionMap"), glow);
    EXPECT_EQ(m.getTexture("_DetailMap"), shirt);
    EXPECT_EQ(m.getTexture("_emissionmap"), nullptr) << "slot names are exact";
    EXPECT_THAT(m.textureSlots(), ElementsAre("_DetailMap", "_EmissionMap"));

    m.setTexture(Material::kEmissionMap, coat);
    EXPECT_EQ(m.getTexture(Material::kEmissionMap), coat) << "a second set replaces";
    m.setTexture(Material::kEmissionMap, nullptr);
    EXPECT_FALSE(m.hasTexture(Material::kEmissionMap)) << "null empties the slot";
    EXPECT_THAT(m.textureSlots(), ElementsAre("_DetailMap"));
}

TEST(Material, MainTextureIsTheMainTexSlot) {
    Material m;
    const auto shirt = texture("shirt");
    m.setMainTexture(shirt);
    EXPECT_EQ(m.getTexture("_MainTex"), shirt);
    const auto coat = texture("coat");
    m.setTexture("_MainTex", coat);
    EXPECT_EQ(m.mainTexture(), coat);
    m.setMainTexture(nullptr);
    EXPECT_THAT(m.textureSlots(), IsEmpty());
}

TEST(Material, RenderersSharingAMaterialSeeItsChanges) {
    World world;
    auto clothes = std::make_shared<Material>("Clothes");
    auto& body = world.createObject("Body").addComponent<MeshRenderer>();
    auto& rider = world.createObject("Rider").addComponent<SkinnedMeshRenderer>();
    body.material = clothes;
    rider.materials = {std::make_shared<Material>("Skin"), clothes};

    const auto shirt = texture("shirt");
    clothes->setMainTexture(shirt);
    clothes->setTexture(Material::kEmissionMap, shirt);
    EXPECT_EQ(body.material->mainTexture(), shirt);
    EXPECT_EQ(rider.materials[1]->getTexture(Material::kEmissionMap), shirt);
    EXPECT_EQ(rider.materials[0]->mainTexture(), nullptr);
}

} // namespace
} // namespace wr
