/*
 * Checks that a toggle keeps four things in step: the status, the sprite on show, the animator's
 * IsOpen flag and the logged line. The handler toggles once by itself when the scene starts, so
 * the first frame already turns the authored status round. Closing lays an override sprite over
 * the image and opening takes it off, while the image's own sprite stays. With no image or
 * animator the status and the log still work.
 */
#include "game/ui/motion/PanelToggleHandler.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wr {
namespace {

std::shared_ptr<const Sprite> spriteNamed(const char* name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// Holds the least the tests need: the IsOpen flag to read back, and one idle state under the root
// machine with no transitions, so the flag changes nothing else.
std::shared_ptr<const AnimatorController> panelController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Panel";
    // The parameter carries its name and the hash of that name; both must come from the same text.
    controller->parameters.push_back({"IsOpen", animatorHash("IsOpen"), AnimatorParameterType::Bool});
    AnimatorState idle;
    idle.name = idle.path = "Idle";
    idle.fullPath = "Base Layer.Idle";
    controller->states.push_back(idle);
    controller->machines.push_back({std::string(AnimatorController::kRootName), "", 0, std::nullopt, 0});
    return controller;
}

class PanelToggleHandlerTest : public ::testing::Test {
protected:
    World world;
    test::LogCapture logged{world};
    std::shared_ptr<const Sprite> openSprite = spriteNamed("open");
    std::shared_ptr<const Sprite> closedSprite = spriteNamed("closed");
    Image* image = nullptr;
    Animator* animator = nullptr;
    PanelToggleHandler* handler = nullptr;

    void build(bool authoredStatus) {
        image = &world.createObject("Toggle").addComponent<Image>();
        // The open sprite is the image's own, and the handler is handed just the closed one.
        image->sprite = openSprite;
        animator = &world.createObject("Panel").addComponent<Animator>();
        animator->setController(panelController());
        handler = &world.createObject("Handler").addComponent<PanelToggleHandler>();
        handler->closedSprite = closedSprite;
        handler->panelToggleImage = image;
        handler->panelAnimator = animator;
        handler->currentStatus = authoredStatus;
        // The first frame runs the toggle at scene start, so currentStatus is the opposite of
        // authoredStatus when build returns.
        world.frame(0.02);
    }
};

TEST_F(PanelToggleHandlerTest, EachToggleFlipsTheStatusTheSpriteAndTheAnimatorFlag) {
    build(true);
    struct Step {
        bool open;
        const char* sprite;
        const char* line;
    };
    // The scene start toggles once, so the authored open panel starts closed.
    const Step steps[] = {{false, "closed", "Current Status : false"},
                          {true, "open", "Current Status : true"},
                          {false, "closed", "Current Status : false"}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Step 0 checks what the scene start left behind, so togglePanel is called for the later
        // two only.
        if (i > 0) handler->togglePanel();
        EXPECT_EQ(handler->currentStatus, steps[i].open) << i;
        // activeSprite is what shows, override included, while sprite below is the authored one.
        EXPECT_EQ(image->activeSprite()->name, steps[i].sprite) << i;
        EXPECT_EQ(image->sprite, openSprite) << "its own sprite is kept";
        EXPECT_EQ(animator->getBool("IsOpen"), steps[i].open) << i;
        // back() on an empty list is undefined, so the test stops here if nothing was logged.
        ASSERT_FALSE(logged.lines.empty());
        EXPECT_EQ(logged.lines.back(), steps[i].line) << i;
    }
}

TEST_F(PanelToggleHandlerTest, AnAuthoredClosedPanelOpensWhenTheSceneStarts) {
    build(false);
    EXPECT_TRUE(handler->currentStatus);
    // Open means no override at all, not an override with the open sprite.
    EXPECT_EQ(image->overrideSprite, nullptr);
    EXPECT_TRUE(animator->getBool("IsOpen"));
}

TEST(PanelToggleHandlerBare, WithoutImageOrAnimatorItStillTogglesAndLogs) {
    World world;
    const test::LogCapture logged(world);
    auto& handler = world.createObject("Handler").addComponent<PanelToggleHandler>();
    world.frame(0.02);
    handler.togglePanel();
    EXPECT_FALSE(handler.currentStatus);
    // The whole list is compared, so each toggle logs one line and the absent image and animator
    // add none.
    EXPECT_EQ(logged.lines, (std::vector<std::string>{"Current Status : true", "Current Status : false"}));
}

} // namespace
} // namespace wr
