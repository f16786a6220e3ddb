#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr::test {

// Builds UI straight into a world with a 1280x720 screen. Without a scaler a canvas unit
// is a pixel, and placeAt() pins a rectangle by its bottom-left corner to its parent's,
// so the rectangles of a canvas's children read as screen pixels.
class UiScene {
public:
    World world;
    Screen& screen = world.module<Screen>();
    LogCapture logged{world};

    GameObject& canvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = world.createObject(name);
        o.addComponent<Canvas>().sortOrder = sortOrder;
        o.addComponent<RectTransform>();
        return o;
    }

    static RectTransform& placeAt(GameObject& o, Rect r) {
        auto* rt = o.getComponent<RectTransform>();
        if (!rt) rt = &o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return *rt;
    }

    // A rectangle with an image: the commonest raycast target.
    GameObject& panel(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = world.createObject(name, &parent);
        placeAt(o, r);
        o.addComponent<Image>();
        return o;
    }

    Button& button(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = panel(parent, name, r);
        auto& b = o.addComponent<Button>();
        b.targetGraphic = o.getComponent<Image>();
        return b;
    }
};

inline void expectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace wr::test
