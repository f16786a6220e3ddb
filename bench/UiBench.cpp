#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 500 buttons, each an image with a label, in 10 panels of 50 on a scaled canvas: the
// size of a busy selection screen. Buttons fill the screen in a 25x20 grid.
class ButtonWall {
public:
    wr::World world;

    ButtonWall() {
        wr::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<wr::Canvas>();
        canvas.addComponent<wr::RectTransform>();
        auto& scaler = canvas.addComponent<wr::CanvasScaler>();
        scaler.uiScaleMode = wr::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1280, 720};
        scaler.matchWidthOrHeight = 0.5f;
        for (int p = 0; p < 10; ++p) {
            wr::GameObject& panel = world.createObject("Panel" + std::to_string(p), &canvas);
            stretch(panel.addComponent<wr::RectTransform>());
            for (int i = 0; i < 50; ++i) {
                const int index = p * 50 + i;
                const int column = index % 25;
                const int row = index / 25;
                wr::GameObject& button = world.createObject("Button" + std::to_string(index), &panel);
                place(button.addComponent<wr::RectTransform>(), static_cast<float>(column) * 51.2f,
                      static_cast<float>(row) * 36.0f, 50, 34);
                button.addComponent<wr::Image>();
                button.addComponent<wr::Button>();
                wr::GameObject& label = world.createObject("Label", &button);
                auto& labelRect = label.addComponent<wr::RectTransform>();
                stretch(labelRect);
                labelRect.sizeDelta = {-8, -8};
                label.addComponent<wr::Text>().text = "Item";
            }
        }
    }

private:
    static void stretch(wr::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    }
    static void place(wr::RectTransform& r, float x, float y, float w, float h) {
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {x, y};
        r.sizeDelta = {w, h};
    }
};

// The last button drawn: found at once, as the walk goes topmost first.
void BM_RaycastTopmostButton(benchmark::State& state) {
    ButtonWall wall;
    for (auto _ : state) benchmark::DoNotOptimize(wr::raycastTopmost(wall.world, {1260, 700}));
}
BENCHMARK(BM_RaycastTopmostButton);

// The first button drawn: every other widget is looked at before it.
void BM_RaycastBottomButton(benchmark::State& state) {
    ButtonWall wall;
    for (auto _ : state) benchmark::DoNotOptimize(wr::raycastTopmost(wall.world, {10, 10}));
}
BENCHMARK(BM_RaycastBottomButton);

// Between two buttons: the whole wall is looked at and nothing is hit.
void BM_RaycastMiss(benchmark::State& state) {
    ButtonWall wall;
    for (auto _ : state) benchmark::DoNotOptimize(wr::raycastTopmost(wall.world, {50.5f, 10}));
}
BENCHMARK(BM_RaycastMiss);

// A whole tap through the event system: two hit tests, hover, press, click.
void BM_TapBottomButton(benchmark::State& state) {
    ButtonWall wall;
    auto& events = wall.world.module<wr::EventSystem>();
    for (auto _ : state) {
        events.pointerDown({10, 10});
        events.pointerUp({10, 10});
    }
}
BENCHMARK(BM_TapBottomButton);

} // namespace
