/*
 * Checks that a world builds a module of a given type the first time module() asks for it, hands
 * back that same object afterwards, and shares none with other worlds. findModule() only looks,
 * giving null for a type not yet made, so the tests use it to see what exists without creating
 * anything.
 */
#include "engine/core/WorldModule.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

struct FirstModule final : WorldModule {
    explicit FirstModule(World& w) : world(&w) {}
    // Keeps the world passed to the constructor, so a test can tell which world built the module.
    World* world;
};

struct SecondModule final : WorldModule {
    explicit SecondModule(World& w) : world(&w) {}
    World* world;
};

// Only ever looked up, so finding one would mean that findModule() creates modules.
struct NeverMadeModule final : WorldModule {
    explicit NeverMadeModule(World&) {}
};

TEST(WorldModuleTest, EachTypeHasOneModulePerWorldMadeOnFirstUse) {
    World world;
    test::LogCapture log(world);

    // Has to come before the first module() call, which makes the module.
    EXPECT_EQ(world.findModule<FirstModule>(), nullptr);
    FirstModule& first = world.module<FirstModule>();
    SecondModule& second = world.module<SecondModule>();

    EXPECT_EQ(&world.module<FirstModule>(), &first);
    EXPECT_EQ(world.findModule<FirstModule>(), &first);
    EXPECT_EQ(world.findModule<SecondModule>(), &second);
    // The two types are unrelated, so their addresses can only be compared as pointers to the
    // shared base.
    EXPECT_NE(static_cast<WorldModule*>(&first), static_cast<WorldModule*>(&second));
    EXPECT_EQ(first.world, &world);
    EXPECT_EQ(world.findModule<NeverMadeModule>(), nullptr);
}

TEST(WorldModuleTest, WorldsDoNotShareModules) {
    World a;
    test::LogCapture logA(a);
    World b;
    test::LogCapture logB(b);

    // b makes only one of a's types: a's other module must not show through.
    SecondModule& inA = a.module<SecondModule>();
    a.module<FirstModule>();
    SecondModule& inB = b.module<SecondModule>();

    EXPECT_NE(&inA, &inB);
    EXPECT_EQ(inB.world, &b);
    EXPECT_EQ(b.findModule<FirstModule>(), nullptr);
    EXPECT_EQ(b.findModule<SecondModule>(), &inB);
}

} // namespace
} // namespace wr
