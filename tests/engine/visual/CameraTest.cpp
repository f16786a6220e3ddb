/*
 * Checks which cameras are listed as enabled and which of them Camera::main picks. The list is in
 * the order of enabling, and the main camera is the first in it that carries the main camera tag.
 * The fixture creates cameras, tagged unless told otherwise, and gives the current answer as a
 * name. The last test builds a separate world for each case instead.
 */
#include "engine/visual/Camera.h"
#include "engine/core/World.h"
#include "engine/visual/Cameras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wr {
namespace {

class MainCamera : public ::testing::Test {
protected:
    // The tag is set before the component is added, so the camera has it from the start.
    Camera& camera(std::string name, std::string tag = std::string(Camera::kMainCameraTag)) {
        GameObject& o = world.createObject(std::move(name));
        o.tag = std::move(tag);
        return o.addComponent<Camera>();
    }
    // Asks again at each call, so it can be used after every change to the scene; null reads as
    // "none".
    std::string mainName() {
        Camera* c = Camera::main(world);
        return c ? c->gameObject().name : "none";
    }

    World world;
};

TEST_F(MainCamera, TheEnabledListFollowsEnableOrder) {
    Camera& sky = camera("Sky", "Untagged");
    Camera& player = camera("Player");
    Camera& off = camera("Off");
    // The list goes from Sky, Player, Off to Sky, Player. Switching Sky off and on again then
    // moves it behind Player. Sky is untagged and still listed, as the tag matters only for the
    // main camera.
    off.setEnabled(false);
    sky.setEnabled(false);
    sky.setEnabled(true);
    EXPECT_EQ(world.module<Cameras>().enabled(), (std::vector<Camera*>{&player, &sky}));
}

TEST_F(MainCamera, NoneWithoutATaggedEnabledCamera) {
    EXPECT_EQ(mainName(), "none") << "no camera at all";
    // The cameras pile up in one world, each ruled out for its own reason: untagged, disabled, or
    // on an inactive object. The last check has all three present.
    camera("Minimap", "Untagged");
    EXPECT_EQ(mainName(), "none");
    camera("Off").setEnabled(false);
    EXPECT_EQ(mainName(), "none");
    camera("Hidden").gameObject().setActive(false);
    EXPECT_EQ(mainName(), "none");
}

TEST_F(MainCamera, IsTheFirstEnabledTaggedCamera) {
    struct Case {
        const char* name;
        std::function<void(Camera& first, Camera& second)> change;
        const char* expected;
    };
    for (const Case& c : {
             Case{"both on", [](Camera&, Camera&) {}, "First"},
             Case{"first disabled", [](Camera&first, Camera&) { first.setEnabled(false); }, "Second"},
             Case{"first deactivated", [](Camera&first, Camera&) { first.gameObject().setActive(false); }, "Second"},
             Case{"first untagged later", [](Camera&first, Camera&) { first.gameObject().tag = "Untagged"; }, "Second"},
             Case{"first destroyed",
                  [](Camera&first, Camera&) { first.gameObject().world().destroyImmediate(first.gameObject()); },
                  "Second"},
             Case{"first switched off and on again",
                  [](Camera&first, Camera&) {
                      // Re-enabling puts First at the end of the enable order, so Second wins
                      // although it was created later.
                      first.setEnabled(false);
                      first.setEnabled(true);
                  },
                  "Second"},
         }) {
        // Used instead of the fixture's world, so each case has exactly two cameras.
        World local;
        auto make = [&](const char* name) -> Camera& {
            GameObject& o = local.createObject(name);
            o.tag = std::string(Camera::kMainCameraTag);
            return o.addComponent<Camera>();
        };
        Camera& first = make("First");
        Camera& second = make("Second");
        c.change(first, second);
        // After the "first destroyed" case the reference called first is dangling, so nothing from
        // here on may use it.
        Camera* found = Camera::main(local);
        EXPECT_EQ(found ? found->gameObject().name : "none", c.expected) << c.name;
    }
}

} // namespace
} // namespace wr
