#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace wr::test {

// A 1280x720 screen with a canvas of on-screen controls; each button counts its clicks.
// Rectangles are pinned by their bottom-left corner, so they read as screen pixels.
class ControlsScene {
public:
    World world;
    GameObject* canvas = nullptr;
    LogCapture logged{world};

    ControlsScene() {
        world.registerScene("Controls", [this](World& w) {
            canvas = &w.createObject("Canvas");
            canvas->addComponent<Canvas>();
            canvas->addComponent<RectTransform>();
        });
        world.loadSceneNow("Controls");
        world.module<Screen>().setSize(1280, 720);
    }

    Button& button(const std::string& name, Rect r, int& clicks, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent ? parent : canvas);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        auto& image = o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.targetGraphic = &image;
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }
};

} // namespace wr::test
