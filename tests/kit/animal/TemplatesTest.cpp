/*
 * Builds animals from the templates and checks that each kind and role gets the right parts,
 * nature, size and animation. Tests of the plain name tables come first, because the later loops
 * go through the same list of kinds. The fixture's make() puts an animal at the origin, and most
 * tests destroy it before building the next. Sizes are read only after a frame has run, and the
 * last test steps frames between an input and the animator state it should lead to.
 */
#include "RidingTestScene.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalKinds.h"
#include "kit/animal/AnimalPose.h"
#include "kit/animal/AnimalTemplates.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace wr {
namespace {

using kittest::kFrame;

// A kind's number is its place in this list, so putting a new name in the middle would shift the
// later ones and fail here.
TEST(AnimalKinds, MemberNamesAndValuesAreTheStoredOnes) {
    const std::vector<std::string> names = {"Horse1",          "Gazelle", "Gorilla", "Cougar", "Leopard", "Buffalo",
                                            "SingleHorseCart", "Tiger",   "Giraffe", "Zebra",  "Hyena",   "Elephant",
                                            "Crocodile",       "Lion",    "Lioness", "Spider", "Rhino",   "Horse2",
                                            "Horse3",          "Horse4",  "Horse5"};
    // Stops the test on a wrong length, since the loop below indexes the table of kinds by the
    // same i.
    ASSERT_EQ(names.size(), kAnimalNameCount);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto kind = static_cast<AnimalName>(i);
        EXPECT_EQ(toString(kind), names[i]);
        EXPECT_EQ(animalNameFromString(names[i]), kind);
        EXPECT_EQ(allAnimalNames()[i], kind);
    }
    // The 21 names take the values 0 to 20, so 21 is the first value without a name, and it gives
    // an empty text.
    EXPECT_EQ(toString(static_cast<AnimalName>(21)), "");
    EXPECT_FALSE(animalNameFromString("zebra")) << "names are matched exactly, as in saved keys";
    EXPECT_EQ(toString(AnimalNature::PartnerParentFollower), "PartnerParentFollower");
    // The number itself is pinned, so the order of the natures must not change either.
    EXPECT_EQ(static_cast<int>(AnimalNature::Fearful), 2);
    EXPECT_EQ(toString(ActionKind::Swim), "Swim");
}

// The prefix decides: SingleHorseCart has Horse in its name but does not start with it, so it must
// not count as one.
TEST(AnimalKinds, OnlyTheFiveHorsesAreHorses) {
    for (AnimalName kind : allAnimalNames()) {
        const std::string name(toString(kind));
        EXPECT_EQ(isHorse(kind), name.starts_with("Horse")) << name;
    }
}

class AnimalTemplatesTest : public ::testing::Test {
protected:
    // EXPECT is used because ASSERT returns from the function without a value, which a helper that
    // returns a reference cannot do.
    GameObject& make(AnimalName kind, AnimalRole role) {
        const ObjectTemplate t = animalTemplate(kind, role);
        EXPECT_TRUE(t);
        return world.instantiate(t, {});
    }
    // Box collider bounds as built, standing at the origin.
    Bounds boundsOf(GameObject& animal) {
        // Runs a frame first, so the bounds are read after the world has updated with the new
        // object in it.
        world.frame(kFrame);
        return animal.getComponent<BoxCollider>()->bounds();
    }

    World world{test::withContent()};
};

// Covers 21 kinds in four roles, 84 animals in all. An ASSERT on a missing part ends the whole
// test, so the trace names the kind and the role it stopped at.
TEST_F(AnimalTemplatesTest, EveryKindHasATemplateForEveryRole) {
    struct Role {
        AnimalRole role;
        // Player and Wild share the plain kind name, so only the tag tells those two apart.
        const char* suffix;
        std::string_view tag;
    };
    for (AnimalName kind : allAnimalNames()) {
        for (const Role r : {Role{AnimalRole::Player, "", kPlayerAnimalTag}, Role{AnimalRole::Wild, "", "Untagged"},
                             Role{AnimalRole::Opponent, " Opponent", kEnemyAnimalTag},
                             Role{AnimalRole::Young, " Young", kPlayerAnimalChildTag}}) {
            const std::string name = std::string(toString(kind)) + r.suffix;
            SCOPED_TRACE(name + " as " + std::string(r.tag));
            GameObject& o = make(kind, r.role);
            EXPECT_EQ(o.name, name);
            EXPECT_EQ(o.tag, r.tag);
            auto* animal = o.getComponent<AnimalController>();
            // The pointer is used right below, so a missing controller has to stop the test here.
            ASSERT_NE(animal, nullptr);
            EXPECT_EQ(animal->animalName, kind);
            EXPECT_GT(animal->health, 0);
            // A new animal starts at full health, whatever its role.
            EXPECT_EQ(animal->health, animal->totalHealth);
            // The order is strict: two equal speeds would fail.
            EXPECT_LT(animal->walkSpeed, animal->trotSpeed);
            EXPECT_LT(animal->trotSpeed, animal->runSpeed);
            ASSERT_NE(o.getComponent<Animator>(), nullptr);
            EXPECT_NE(o.getComponent<Animator>()->controller(), nullptr);
            EXPECT_NE(o.getComponent<BoxCollider>(), nullptr);
            ASSERT_NE(o.getComponent<Rigidbody>(), nullptr);
            // A kinematic body is moved by code, not by forces or gravity.
            EXPECT_TRUE(o.getComponent<Rigidbody>()->isKinematic);
            EXPECT_NE(o.getComponent<NavMeshAgent>(), nullptr);
            ASSERT_NE(o.find("Model"), nullptr);
            const auto* look = o.find("Model")->getComponent<SkinnedMeshRenderer>();
            ASSERT_NE(look, nullptr);
            // A young lion draws LionYoung, while the other three roles draw Lion. The young are
            // also shrunk to half, as checked next.
            EXPECT_EQ(look->model, std::string(toString(kind)) + (r.role == AnimalRole::Young ? "Young" : ""))
                << "each kind draws its own model, the young theirs";
            EXPECT_FLOAT_EQ(o.find("Model")->transform().localScale().y, r.role == AnimalRole::Young ? 0.5f : 1.0f);
            ASSERT_NE(o.getComponent<AnimalPose>(), nullptr);
            // The pose must point at the renderer on this animal's own Model child, not merely at
            // some renderer.
            EXPECT_EQ(o.getComponent<AnimalPose>()->look.get(), look);
            EXPECT_EQ(animal->healthBar.get(), o.find("HealthBar/Fill"));
            EXPECT_EQ(animal->healthBarFrame(), o.find("HealthBar"));

            // In the Player role even a spider can be ridden. In the wild only the horses and the
            // cart can, and the cart is named separately because isHorse is false for it.
            // Opponents and young cannot.
            const bool rideable =
                r.role == AnimalRole::Player ||
                (r.role == AnimalRole::Wild && (isHorse(kind) || kind == AnimalName::SingleHorseCart));
            auto* mount = o.getComponent<Mountable>();
            // Compares presence with the rule in both directions, so a Mountable on an animal that
            // must not be ridden fails as well.
            EXPECT_EQ(mount != nullptr, rideable);
            EXPECT_EQ(o.getComponent<MountAI>() != nullptr, rideable);
            if (rideable) {
                // The seat must be this animal's own child, so that the rider moves along with it.
                EXPECT_EQ(mount->mountPoint.get(), o.find("MountPoint"));
                ASSERT_NE(o.getComponent<ControllerInput>(), nullptr);
                EXPECT_FALSE(o.getComponent<ControllerInput>()->enabled()) << "the rider switches it on";
            }
            // Clears the origin for the next animal, as they are all built on the same spot.
            world.destroyImmediate(o);
        }
    }
}

TEST_F(AnimalTemplatesTest, NaturesSuitTheKindAndTheRole) {
    // Lists 14 of the 21 kinds; the nature of the other seven in these two roles is left open.
    const std::map<AnimalName, AnimalNature> wild = {
        {AnimalName::Lion, AnimalNature::Harmful},      {AnimalName::Lioness, AnimalNature::Harmful},
        {AnimalName::Tiger, AnimalNature::Harmful},     {AnimalName::Hyena, AnimalNature::Harmful},
        {AnimalName::Crocodile, AnimalNature::Harmful}, {AnimalName::Gazelle, AnimalNature::Fearful},
        {AnimalName::Zebra, AnimalNature::Fearful},     {AnimalName::Giraffe, AnimalNature::Fearful},
        {AnimalName::Horse1, AnimalNature::Calmful},    {AnimalName::Horse2, AnimalNature::Calmful},
        {AnimalName::Horse3, AnimalNature::Calmful},    {AnimalName::Horse4, AnimalNature::Calmful},
        {AnimalName::Horse5, AnimalNature::Calmful},    {AnimalName::SingleHorseCart, AnimalNature::Calmful},
    };
    for (auto [kind, nature] : wild) {
        SCOPED_TRACE(std::string(toString(kind)));
        // Making an animal an opponent must not change its nature: a zebra is fearful in both
        // roles.
        for (AnimalRole role : {AnimalRole::Wild, AnimalRole::Opponent}) {
            GameObject& o = make(kind, role);
            EXPECT_EQ(o.getComponent<AnimalController>()->animalNature, nature);
            world.destroyImmediate(o);
        }
    }
    // For these two roles the role wins over the kind: a lion's young is a follower and a ridden
    // lion is calm.
    for (AnimalName kind : allAnimalNames()) {
        SCOPED_TRACE(std::string(toString(kind)));
        GameObject& young = make(kind, AnimalRole::Young);
        EXPECT_EQ(young.getComponent<AnimalController>()->animalNature, AnimalNature::PartnerParentFollower);
        GameObject& ridden = make(kind, AnimalRole::Player);
        EXPECT_EQ(ridden.getComponent<AnimalController>()->animalNature, AnimalNature::Calmful);
        world.destroyImmediate(young);
        world.destroyImmediate(ridden);
    }
}

TEST_F(AnimalTemplatesTest, SizesFollowTheKind) {
    std::map<AnimalName, Bounds> size;
    std::map<AnimalName, float> height; // the health bar floats over the highest point
    // Every kind is measured before any comparison. The giraffe and the elephant come late in the
    // list, so comparing inside this loop would set the early kinds against empty entries.
    for (AnimalName kind : allAnimalNames()) {
        GameObject& o = make(kind, AnimalRole::Wild);
        size[kind] = boundsOf(o);
        // Read after boundsOf, which has already run a frame for this animal.
        height[kind] = o.find("HealthBar")->transform().position().y;
    }
    auto volume = [](const Bounds& b) { return b.size().x * b.size().y * b.size().z; };
    for (AnimalName kind : allAnimalNames()) {
        SCOPED_TRACE(std::string(toString(kind)));
        // The comparisons are strict, so the kind that holds the record must not be compared with
        // itself.
        if (kind != AnimalName::Giraffe) {
            EXPECT_LT(height[kind], height[AnimalName::Giraffe]);
        }
        if (kind != AnimalName::Elephant) {
            EXPECT_LT(volume(size[kind]), volume(size[AnimalName::Elephant]));
        }
        if (kind != AnimalName::Spider) {
            EXPECT_GT(volume(size[kind]), volume(size[AnimalName::Spider]));
        }
    }
    GameObject& foal = make(AnimalName::Horse1, AnimalRole::Young);
    // Halving three lengths gives 0.5 x 0.5 x 0.5, an eighth of the volume: a body of 2 cubic
    // metres becomes 0.25.
    EXPECT_NEAR(volume(boundsOf(foal)), volume(size[AnimalName::Horse1]) / 8, 1e-3f) << "half in every length";
}

TEST_F(AnimalTemplatesTest, HorsesCanJumpAndTheirAnimatorSaysSo) {
    for (AnimalName kind : allAnimalNames()) {
        SCOPED_TRACE(std::string(toString(kind)));
        GameObject& o = make(kind, AnimalRole::Player);
        const bool hasJump = o.getComponent<Animator>()->hasParameter(Animator::stringToHash("_Jump"));
        // Works both ways: a kind that cannot jump must not have the parameter at all.
        EXPECT_EQ(hasJump, animalKindInfo(kind).canJump);
        // The comparison above would also hold if both sides said no, so the horses are checked
        // outright.
        if (isHorse(kind)) {
            EXPECT_TRUE(hasJump);
        }
        world.destroyImmediate(o);
    }
}

TEST_F(AnimalTemplatesTest, CopiesShareNothingButTheAnimatorController) {
    GameObject& a = make(AnimalName::Lion, AnimalRole::Opponent);
    GameObject& b = make(AnimalName::Lion, AnimalRole::Opponent);
    // Only the first lion is hurt; the second must still have its kind's full health, which shows
    // that the health is not shared.
    a.getComponent<AnimalController>()->getDamaged({50});
    EXPECT_EQ(b.getComponent<AnimalController>()->health, animalKindInfo(AnimalName::Lion).health);
    EXPECT_NE(a.find("HealthBar/Fill"), b.find("HealthBar/Fill"));
    // The same pointer is expected: one controller serves both, while each Animator keeps a state
    // of its own.
    EXPECT_EQ(a.getComponent<Animator>()->controller(), b.getComponent<Animator>()->controller());
}

// The built controller drives the animator through the states the controller's inputs name.
TEST_F(AnimalTemplatesTest, TheAnimatorFollowsTheControllersParameters) {
    // The steps build on each other: each input is taken back and Idle reached before the next
    // one, so that a state can only come from the latest input.
    GameObject& o = make(AnimalName::Horse1, AnimalRole::Player);
    auto& animal = *o.getComponent<AnimalController>();
    auto& animator = *o.getComponent<Animator>();
    // Gives the input three frames to pass from the controller into the animator's parameters and
    // on into a change of state.
    auto settle = [&] {
        test::runFrames(world, 3, kFrame);
        return std::string(animator.currentStateName());
    };
    EXPECT_EQ(settle(), "Idle");
    // Movement stays set until it is replaced, so the empty input below is what brings the horse
    // back to Idle.
    animal.setMovementInput({0, 1});
    EXPECT_EQ(settle(), "Locomotion");
    animal.setMovementInput({});
    EXPECT_EQ(settle(), "Idle");
    animal.jump = true;
    EXPECT_EQ(settle(), "Jump");
    // The flag is cleared first so that the jump does not start again, then a second is left for
    // it to play out.
    animal.jump = false;
    kittest::run(world, 1);
    EXPECT_EQ(settle(), "Idle");
    animal.playAction(ActionKind::Drink);
    EXPECT_EQ(settle(), "Drink");
    // Drinking is ended by this call; the test does not wait for it to finish.
    animal.stopAction();
    EXPECT_EQ(settle(), "Idle");
    // More than the horse's health, so one hit kills it.
    animal.getDamaged({1000});
    EXPECT_EQ(settle(), "Death");
    // Death has to be final: two more seconds must not lead back to Idle.
    kittest::run(world, 2);
    EXPECT_EQ(settle(), "Death");
}

} // namespace
} // namespace wr
