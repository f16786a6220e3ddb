#include "app/DataPaths.h"
#include "app/HeadlessRun.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"wildride: ride horses and play wild animals in a 3D outdoor world"};
    app.set_version_flag("--version", std::string("wildride ") + WILDRIDE_VERSION);

    bool headless = false;
    std::string script, prefs, dataDir, scene, logFile;
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--script", script, "Scenario script to play")->check(CLI::ExistingFile);
    app.add_option("--prefs", prefs, "Saved-progress file (default: the user's data folder)");
    app.add_option("--data-dir", dataDir, "Persistent data folder (default: beside the saved-progress file)");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--dt", dt, "Fixed frame step in seconds")->check(CLI::Range(1e-4, 1.0));
    app.add_option("--scene", scene, "First scene to load");
    app.add_option("--log", logFile, "Also write the log to this file");
    CLI11_PARSE(app, argc, argv);

    if (!headless) {
        std::cerr << "wildride: window mode is not in this build yet; run with --headless --script FILE\n";
        return 2;
    }

    wr::RunOptions options;
    if (!script.empty()) options.script = script;
    options.prefsFile = prefs.empty() ? wr::defaultDataFolder() / "progress.db" : std::filesystem::path(prefs);
    options.dataDir = dataDir.empty() ? options.prefsFile.parent_path() : std::filesystem::path(dataDir);
    options.contentDir = wr::defaultContentFolder();
    if (!logFile.empty()) options.logFile = logFile;
    if (!scene.empty()) options.firstScene = scene;
    options.seed = seed;
    options.frameSeconds = dt;
    return wr::runHeadless(options);
}
