/*
 * Checks how a world finds, shares and reports animator controllers by name. The fixture writes a
 * few JSON files into a temporary content folder and points the world at it. The tests then load
 * good, missing and faulty names, and follow a failed load into an Animator that must stay still
 * until it gets a controller.
 */
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A content folder of its own per test, so files written here never meet the game's.
class AnimatorControllersTest : public ::testing::Test {
protected:
    // The three files in anim are a good controller, JSON that is cut off, and valid JSON that is
    // no controller, so each way of failing has its own file.
    AnimatorControllersTest() {
        content.write("anim/Blink.json", R"({"defaultState": "On", "states": [{"name": "On"}]})");
        content.write("anim/Broken.json", R"({"defaultState": "On", "states": [)");
        content.write("anim/Table.json", R"({"items": [{"key": "play", "value": "Play"}]})");
        content.write("ui/Glow.json", R"({"defaultState": "Glow", "states": [{"name": "Glow"}]})");
    }

    static WorldSettings settings(const fs::path& folder) {
        WorldSettings s;
        s.contentDir = folder;
        return s;
    }

    // Declared before world, whose settings need its path; members are destroyed in reverse, so
    // the folder also outlives the world.
    test::TempFolder content{"anim"};
    World world{settings(content.path())};
    AnimatorControllers& controllers = world.module<AnimatorControllers>();
    test::LogCapture logged{world};
};

TEST_F(AnimatorControllersTest, ABareNameIsLookedForInTheAnimFolder) {
    struct Case {
        const char* asked;
        const char* resource;
    };
    // A name without a slash gets "anim/" in front; a name with a folder stays as it is.
    for (Case c : {Case{"ScaleUpDown", "anim/ScaleUpDown"}, Case{"anim/ScaleUpDown", "anim/ScaleUpDown"},
                   Case{"ui/Glow", "ui/Glow"}}) {
        EXPECT_EQ(AnimatorControllers::resourceName(c.asked), c.resource);
    }
    const auto blink = controllers.load("Blink");
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->name, "anim/Blink");
    EXPECT_TRUE(controllers.load("ui/Glow"));
    EXPECT_TRUE(logged.lines.empty()) << ::testing::PrintToString(logged.lines);
}

TEST_F(AnimatorControllersTest, EveryRequestOfOneNameSharesOneController) {
    const auto first = controllers.load("Blink");
    // Both spellings lead to anim/Blink, and comparing the pointers proves that it is the same
    // object and not an equal copy.
    EXPECT_EQ(controllers.load("anim/Blink"), first);
    EXPECT_EQ(controllers.load("Blink"), first);
}

TEST_F(AnimatorControllersTest, AMissingOrFaultyControllerIsNoneAndLoggedOnlyOnce) {
    struct Case {
        const char* name;
        const char* logged;
    };
    for (Case c :
         {Case{"Missing", "Resource not found: anim/Missing"}, Case{"Broken", "Malformed JSON in resource anim/Broken"},
          Case{"Table", "Animator controller anim/Table not loaded: states: missing"}}) {
        SCOPED_TRACE(c.name);
        logged.clear();
        EXPECT_FALSE(controllers.load(c.name));
        // The second request must fail again without adding a line.
        EXPECT_FALSE(controllers.load(c.name));
        EXPECT_THAT(logged.lines, ::testing::ElementsAre(HasSubstr(c.logged)));
    }
}

TEST_F(AnimatorControllersTest, AnAnimatorWithoutItsControllerStaysInertAndSaysSoOnce) {
    GameObject& button = world.createObject("Button");
    Animator& animator = button.addComponent<Animator>();
    EXPECT_FALSE(animator.loadController("Missing"));
    EXPECT_EQ(animator.controller(), nullptr);
    animator.setBool("isOpen", true);
    animator.setTrigger("go");
    EXPECT_FALSE(animator.getBool("isOpen"));
    EXPECT_TRUE(animator.parameters().empty());
    world.frame(1.0 / 60);
    EXPECT_EQ(button.transform().localScale(), Vec3::one());
    // Several parameter calls and a frame went by without a controller, yet they add only one line
    // to that of the failed load.
    EXPECT_THAT(logged.lines, ::testing::ElementsAre(HasSubstr("Resource not found: anim/Missing"),
                                                     HasSubstr("Animator on Button has no controller")));

    // An earlier failure does not bar the animator from taking a controller later.
    EXPECT_TRUE(animator.loadController("Blink"));
    world.frame(1.0 / 60);
    EXPECT_EQ(animator.currentStateName(), "On");
}

} // namespace
} // namespace wr
