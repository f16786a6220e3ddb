#include "app/HeadlessRun.h"

#include "app/LogFile.h"
#include "app/Scenes.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"

#include <fstream>
#include <iostream>

namespace wr {

int runHeadless(const RunOptions& options) {
    if (!options.script) {
        std::cerr << "wildride: --headless needs --script FILE (see docs/scripting.md)\n";
        return 2;
    }
    LogFile logFile;
    if (options.logFile) {
        if (!logFile.open(*options.logFile)) {
            std::cerr << "wildride: cannot write the log file " << options.logFile->string() << "\n";
            return 2;
        }
    }

    // The log is wired before the world opens its store, so a recovery line is not lost.
    WorldSettings settings;
    settings.prefsFile = options.prefsFile;
    settings.contentDir = options.contentDir;
    settings.dataDir = options.dataDir;
    settings.seed = options.seed;
    auto world = std::make_unique<World>(settings, [&](Log& log) {
        log.messageReceived.add([&](const std::string& line) {
            std::cout << line << '\n';
            logFile.write(line);
        });
    });
    registerScenes(*world, options.debugTools);

    const std::string first = options.firstScene.value_or(defaultFirstScene(*world));
    if (!first.empty() && !world->hasScene(first)) {
        std::cerr << "wildride: no scene named " << first << "\n";
        return 2;
    }
    // A script that begins by loading its scene would have the default one built only to
    // throw it away; a scene asked for with --scene is always built.
    if (!first.empty() && (options.firstScene || !scriptLoadsItsSceneFirst(*options.script)))
        world->loadSceneNow(first);

    ScriptRunner runner(*world, options.frameSeconds);
    runner.print = [](const std::string& line) { std::cout << line << '\n'; };
    registerScriptCommands(runner);
    const bool passed = runner.runFile(*options.script);
    if (!passed) {
        std::cerr << runner.failure()->describe() << '\n';
        return 1;
    }
    return 0;
}

} // namespace wr
