/*
 * Checks what a visitor sees in the zoo scene: the name boxes of the animals do not overlap at two
 * screen shapes, and each kind has a smaller young one beside it with its own model and label.
 * Objects are found by paths built from the kind's name, so the tests also hold the scene to that
 * naming.
 */
#include "app/ZooScene.h"

#include "engine/core/World.h"
#include "engine/ui/LabelLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalKinds.h"
#include "kit/animal/AnimalTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

constexpr double kZooFrame = 1.0 / 60;

class ZooSceneTest : public ::testing::Test {
protected:
    ZooSceneTest() { world.registerScene(kZooScene, buildZooScene); }

    // Every name box on the canvas, where it is drawn (pivot at its top centre).
    std::vector<Rect> nameBoxes() {
        std::vector<Rect> out;
        for (AnimalName kind : allAnimalNames()) {
            GameObject* label = world.find("Canvas/" + std::string(toString(kind)) + "Name");
            if (!label) {
                ADD_FAILURE() << "no name box for " << toString(kind);
                continue;
            }
            const auto* rect = label->getComponent<RectTransform>();
            const Vec2 at = rect->anchoredPosition, size = rect->sizeDelta;
            // The anchored point is the top centre, so the corner lies half a width to the left
            // and a full height down. A box 40 by 10 at (100, 50) becomes {80, 40, 40, 10}.
            out.push_back({at.x - size.x / 2, at.y - size.y, size.x, size.y});
        }
        return out;
    }

    World world;
};

TEST_F(ZooSceneTest, NoNameCoversAnotherOnAWideOrASquarerScreen) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{1280, 720}, Size{800, 600}}) {
        // Set before the load, so the scene is built with this size already in place.
        world.module<Screen>().setSize(s.width, s.height);
        world.loadSceneNow(kZooScene);
        world.frame(kZooFrame);
        const std::vector<Rect> boxes = nameBoxes();
        // Each pair is compared once. Box i belongs to kind i only while no label is missing, and
        // a missing one has already failed the test in nameBoxes().
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlaps(boxes[i], boxes[j]))
                    << s.width << "x" << s.height << ": " << toString(allAnimalNames()[i]) << " and "
                    << toString(allAnimalNames()[j]);
    }
}

// Each kind's young stands by its parent, smaller, drawn with its own model and named as
// the game names a young animal.
TEST_F(ZooSceneTest, EveryKindShowsItsYoungBesideItNamedAsTheGameNamesIt) {
    world.loadSceneNow(kZooScene);
    world.frame(kZooFrame);
    for (AnimalName kind : allAnimalNames()) {
        const std::string name(toString(kind));
        GameObject* parent = world.find(name);
        GameObject* young = world.find(name + " Young");
        // Stops here on a missing object, because both pointers are dereferenced below.
        ASSERT_TRUE(parent && young) << name;
        EXPECT_LT((young->transform().position() - parent->transform().position()).length(), 4.0f) << name;
        EXPECT_FLOAT_EQ(young->transform().localScale().x, kYoungAnimalScale) << name;
        ASSERT_NE(young->getComponent<SkinnedMeshRenderer>(), nullptr) << name;
        EXPECT_EQ(young->getComponent<SkinnedMeshRenderer>()->model, animalModelName(kind, AnimalRole::Young));
        GameObject* words = world.find("Canvas/" + name + "Name/" + name + "YoungLine/" + name + "YoungText");
        ASSERT_NE(words, nullptr) << name;
        EXPECT_EQ(words->getComponent<Text>()->text, animalObjectName(kind, AnimalRole::Young));
    }
}

} // namespace
} // namespace wr
