#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A busy menu or gameplay screen: every tween loops for ever, so the count stays put and
// each frame eases and writes all of them.
void BM_FrameOf200Tweens(benchmark::State& state) {
    wr::World world;
    auto& tweens = world.module<wr::Tweens>();
    for (int i = 0; i < 200; ++i) {
        wr::GameObject& object = world.createObject("Button" + std::to_string(i));
        switch (i % 4) {
        case 0:
            tweens.scale(object, {0.8f, 0.8f, 0.8f}, 0.5f).setPingPong(wr::kTweenForever);
            break;
        case 1:
            tweens.moveLocal(object, {0, 5, 0}, 1.0f).setEase(wr::Ease::Spring).setLoops(wr::kTweenForever);
            break;
        case 2:
            tweens.moveLocalY(object, 2, 0.7f).setEase(wr::Ease::InOutSine).setPingPong(wr::kTweenForever);
            break;
        default:
            tweens.value(&object, 0, 1, 0.3f,
                         [&object](float v) {
                             object.transform().setLocalScale({v, 1, 1});
                         })
                .setEase(wr::Ease::OutBack)
                .setPingPong(wr::kTweenForever);
        }
    }
    for (auto _ : state) {
        world.frame(1.0 / 60);
        benchmark::DoNotOptimize(tweens.activeCount());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameOf200Tweens);

// The same frame with nothing tweening, to tell the tweens' share from the frame's own.
void BM_FrameOf200IdleObjects(benchmark::State& state) {
    wr::World world;
    world.module<wr::Tweens>();
    for (int i = 0; i < 200; ++i) world.createObject("Button" + std::to_string(i));
    for (auto _ : state) world.frame(1.0 / 60);
}
BENCHMARK(BM_FrameOf200IdleObjects);

} // namespace
