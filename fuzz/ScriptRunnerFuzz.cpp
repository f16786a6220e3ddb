// The script runner on any text, against a live world with the gameplay scenes and the kit's
// commands. Each input plays at most a few frames, so long waits cost no time.
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/GameplayScenes.h"
#include "kit/animal/KitScriptCommands.h"

#include <memory>

namespace {

constexpr int kMostFrames = 20;

struct Live {
    Live() : world(settings()) {
        wr::registerGameplayScenes(world);
        world.registerScene("Empty", [](wr::World&) {});
    }
    static wr::WorldSettings settings() {
        wr::WorldSettings s;
        s.contentDir = WILDRIDE_FUZZ_CONTENT;
        s.dataDir = wr::fuzz::scratchFolder("runner-data");
        return s;
    }
    wr::World world;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the world's registry is thread-local and is gone before statics are.
    static Live& live = *new Live;
    wr::ScriptRunner runner(live.world, 1.0 / 60);
    wr::registerKitScriptCommands(runner);
    runner.loadText(wr::fuzz::bytes(data, size), "fuzz.wrs");
    for (int frames = 0; frames < kMostFrames && runner.step() == wr::ScriptStep::Frame; ++frames)
        live.world.frame(1.0 / 60);
    if (runner.failure()) (void)runner.failure()->describe();
    return 0;
}
