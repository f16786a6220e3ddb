/*
 * Checks that an EnabledSet holds exactly the components that are enabled on active objects. The
 * helper members() gathers the names of their objects into a sorted set, so the expectations do
 * not depend on the order of the walk. The typed test takes each component kind through the same
 * steps, and the last test concentrates on removal from different positions and on joining twice.
 */
#include "engine/visual/EnabledSet.h"

#include "engine/core/World.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wr {
namespace {

template <typename T>
std::set<std::string> members(World& world) {
    // Equal names merge here, so the objects need distinct names and a member listed twice would
    // not show. The size() checks cover that.
    std::set<std::string> names;
    world.module<EnabledSet<T>>().forEach([&](T& m) { names.insert(m.gameObject().name); });
    return names;
}

using Names = std::set<std::string>;

// Every way a renderer stops or starts being drawn, for each kind the front end reads.
template <typename T>
class EnabledSetFollows : public ::testing::Test {};
using Kinds = ::testing::Types<MeshRenderer, SkinnedMeshRenderer, Light, ParticleSystem>;
// The test below runs once per type in Kinds, so a new kind is covered by adding it to that list.
TYPED_TEST_SUITE(EnabledSetFollows, Kinds);

TYPED_TEST(EnabledSetFollows, EnableDisableActivationAndDestruction) {
    World world;
    GameObject& parent = world.createObject("Parent");
    auto& a = world.createObject("A", &parent).template addComponent<TypeParam>();
    world.createObject("B").template addComponent<TypeParam>();
    GameObject& c = world.createObject("C");
    // Switched off before the component is added, so C starts outside the set and joins only when
    // it is activated below.
    c.setActive(false);
    c.template addComponent<TypeParam>();
    EXPECT_EQ(members<TypeParam>(world), (Names{"A", "B"})) << "an inactive object's component is not in";

    a.setEnabled(false);
    EXPECT_EQ(members<TypeParam>(world), (Names{"B"}));
    a.setEnabled(true);
    // A itself stays enabled here; only its parent's state takes it out, and reactivating the
    // parent brings it back.
    parent.setActive(false);
    EXPECT_EQ(members<TypeParam>(world), (Names{"B"})) << "a parent switched off takes its children out";
    parent.setActive(true);
    c.setActive(true);
    EXPECT_EQ(members<TypeParam>(world), (Names{"A", "B", "C"}));

    world.destroy(*world.find("B"));
    // The set is read only after a frame, so the test does not depend on whether destroy() acts at
    // once.
    world.frame(0.02);
    EXPECT_EQ(members<TypeParam>(world), (Names{"A", "C"}));
    EXPECT_EQ(world.module<EnabledSet<TypeParam>>().size(), 2u);
}

TEST(EnabledSet, ALeavingMemberIsReplacedByTheLastWithoutLosingAny) {
    World world;
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 6; ++i)
        all.push_back(&world.createObject("R" + std::to_string(i)).addComponent<MeshRenderer>());
    // With the last member filling each gap, removing R0 puts R5 in its place, and removing R3
    // moves R4. R5 can then be removed only if its new position was recorded.
    all[0]->setEnabled(false);
    all[3]->setEnabled(false);
    all[5]->setEnabled(false);
    EXPECT_EQ(members<MeshRenderer>(world), (Names{"R1", "R2", "R4"}));
    all[0]->setEnabled(true);
    all[0]->setEnabled(true);
    EXPECT_EQ(members<MeshRenderer>(world), (Names{"R0", "R1", "R2", "R4"})) << "joining twice counts once";
    EXPECT_EQ(world.module<EnabledSet<MeshRenderer>>().size(), 4u);
}

} // namespace
} // namespace wr
