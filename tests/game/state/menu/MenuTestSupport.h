#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "tests/support/Content.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wr::menutest {

using test::kFrame;

using test::withContent;

// A world with the packaged content whose address opener only records what it was given.
struct MenuWorld {
    World world{withContent()};
    std::vector<std::string> opened;

    MenuWorld() {
        world.module<Platform>().setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    void run(double seconds) { test::runFor(world, seconds); }
    GameObject& at(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool active(const std::string& path) {
        GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    // Presses as a finger would: only a control that can be seen reacts.
    void click(const std::string& path) {
        GameObject& o = at(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path;
        o.getComponent<Button>()->onClick();
    }
};

} // namespace wr::menutest
