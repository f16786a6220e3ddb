/*
 * Tests two lookups over an object's children: finding one by tag and listing them in slots. The
 * fixture turns short sketches into real objects under a parent, and namesOf turns the resulting
 * slots back into strings, so whole lists can be compared at once. Child order matters throughout,
 * because both lookups follow it.
 */
#include "game/ui/UtilityFunctions.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

// Describes a child to be built: its name to recognise it by, its tag, and its own active flag.
struct ChildSketch {
    const char* name;
    const char* tag;
    bool active;
};

class UtilityFunctionsTest : public ::testing::Test {
protected:
    World world;

    // Creates the children in the order of the list, so index 0 is the first sketch. Repeated
    // calls in one test add further parents to the same world, each with its own children.
    GameObject& parentWith(const std::vector<ChildSketch>& sketches) {
        GameObject& parent = world.createObject("Parent");
        for (const ChildSketch& sketch : sketches) {
            GameObject& child = world.createObject(sketch.name, &parent);
            child.tag = sketch.tag;
            child.setActive(sketch.active);
        }
        return parent;
    }

    // Writes an empty slot as a visible marker, so a comparison checks the number and position of
    // the empty slots too.
    static std::vector<std::string> namesOf(const std::vector<Ref<GameObject>>& slots) {
        std::vector<std::string> names;
        for (const auto& slot : slots) names.push_back(slot ? slot->name : "<empty>");
        return names;
    }
};

TEST_F(UtilityFunctionsTest, FindChildWithTagGivesTheFirstDirectChildWithThatTag) {
    // B is inactive and comes before C with the same tag, so getting B shows that order decides
    // and that inactive children count.
    GameObject& parent = parentWith({{"A", "Untagged", true}, {"B", "Rider", false}, {"C", "Rider", true}});
    // Placed under A, one level too deep: a search for Horse must come back with nothing.
    GameObject& grandchild = world.createObject("Deep", parent.child(0));
    grandchild.tag = "Horse";

    struct Case {
        const char* tag;
        const char* expected; // nullptr: none
    };
    for (auto c : {Case{"Rider", "B"}, Case{"Untagged", "A"}, Case{"Horse", nullptr}, Case{"Missing", nullptr}}) {
        GameObject* found = UtilityFunctions::FindChildWithTag(&parent, c.tag);
        if (c.expected) {
            ASSERT_NE(found, nullptr) << c.tag;
            EXPECT_EQ(found->name, c.expected) << c.tag;
        } else {
            EXPECT_EQ(found, nullptr) << c.tag;
        }
    }
}

TEST_F(UtilityFunctionsTest, GetAllChildrenKeepsOneSlotPerChildWithSkippedOnesEmptyAtTheEnd) {
    struct Case {
        std::vector<ChildSketch> children;
        bool includeInActive;
        std::vector<std::string> expected;
    };
    // Without inactive children, B is skipped and C moves up to slot 1, while the list keeps its
    // length of three. An empty slot thus stands at the end and not where B was.
    const std::vector<Case> cases = {
        {{{"A", "Untagged", true}, {"B", "Untagged", false}, {"C", "Untagged", true}}, false, {"A", "C", "<empty>"}},
        {{{"A", "Untagged", true}, {"B", "Untagged", false}, {"C", "Untagged", true}}, true, {"A", "B", "C"}},
        {{{"A", "Untagged", false}, {"B", "Untagged", false}}, false, {"<empty>", "<empty>"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        GameObject& parent = parentWith(c.children);
        EXPECT_EQ(namesOf(UtilityFunctions::GetAllChildren(&parent, c.includeInActive)), c.expected);
    }
}

TEST_F(UtilityFunctionsTest, AChildActiveItselfCountsUnderAnInactiveParent) {
    GameObject& parent = parentWith({{"A", "Untagged", true}, {"B", "Untagged", false}});
    // The parent is now inactive, so A is not active in the hierarchy. It is still listed because
    // the child's own flag is what counts.
    parent.setActive(false);
    EXPECT_EQ(namesOf(UtilityFunctions::GetAllChildren(&parent, false)), (std::vector<std::string>{"A", "<empty>"}));
}

TEST_F(UtilityFunctionsTest, AMissingParentHasNoChildren) {
    EXPECT_EQ(UtilityFunctions::FindChildWithTag(nullptr, "Rider"), nullptr);
    EXPECT_TRUE(UtilityFunctions::GetAllChildren(nullptr, true).empty());
}

} // namespace
} // namespace wr
