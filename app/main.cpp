/*
 * Turns the command line into one set of run options and starts the run they describe: headless,
 * in a window, or headless as the demo's fallback. Mistakes are caught in stages, first by the
 * validators during parsing, then for empty names, then for the two storage places, and each ends
 * with status 2 before a run starts. WILDRIDE_WINDOW_FRONT_END picks at compile time whether the
 * window runs in this process or the raw arguments are handed to a front end. When neither gives a
 * window, control falls through to the end of main, where the demo still plays headless.
 */
#include "app/DataPaths.h"
#include "app/HeadlessRun.h"
#include "app/Launcher.h"
#if WILDRIDE_WINDOW_FRONT_END
#include "app/Frontend.h"
#else
#include "engine/render/RenderWindow.h"
#endif

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// CLI11's ranges let NaN through: every comparison with it is false.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // strtod leaves `end` where reading stopped: at the start for text with no number, and at
        // the "x" for "1.5x", so both are refused. It does accept "nan" and "inf", hence the
        // isfinite test after it.
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0') return "not a number: " + text;
        return std::isfinite(value) ? "" : "must be a finite number, not " + text;
    },
    "FINITE");

// CLI11 takes an empty string as success and anything else as the error to show, so the problem is
// worded to follow the file name.
const CLI::Validator kScriptFile(
    [](std::string& text) -> std::string {
        const std::string problem = wr::scriptFileProblem(text);
        return problem.empty() ? "" : text + " " + problem;
    },
    "FILE");

// Uses the same parser that later fills the options, so a seed accepted here cannot fail there.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        return wr::parseSeed(text) ? ""
                                   : "a seed is a whole number from 0 to 18446744073709551615, written without "
                                     "sign or leading zeros, not " +
                                         text;
    },
    "SEED");

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"wildride: ride horses and play wild animals in a 3D outdoor world"};
    app.set_version_flag("--version", std::string("wildride ") + WILDRIDE_VERSION);

    bool headless = false, demo = false, debugTools = false;
    // The seed stays text until parsing is over, so parseSeed judges exactly what was typed.
    std::string script, prefs, dataDir, scene, logFile, screenshot, seed = "0";
    double dt = 1.0 / 60.0;
#if WILDRIDE_WINDOW_FRONT_END
    wr::WindowRunOptions window;
#else
    // Read and checked here as well, so a mistake is reported before the front end starts.
    struct {
        // These members carry the names the option declarations below use, so one block of
        // declarations serves both builds.
        wr::WindowSettings window;
        double screenshotAfter = 0, maxFramesPerSecond = 60;
        std::vector<std::string> rebinds;
    } window;
#endif
    bool noVsync = false, noSound = false;
    app.add_flag("--headless", headless, "Run without a window");
    auto* scriptOption = app.add_option("--script", script, "Scenario script to play")->check(kScriptFile);
    app.add_flag("--debug", debugTools, "Show the debug canvas in the gameplay scene (log console, debug panel)");
    // Excluding --script means the tour's path, set further down, never replaces a script the
    // player named.
    app.add_flag("--demo", demo,
                 "Play the built-in tour (on throwaway progress unless --prefs is given): in a window when there is a "
                 "display, else headless")
        ->excludes(scriptOption);
    // The option is kept because only its count tells an empty --prefs from one not given; the
    // string is empty either way.
    auto* prefsOption = app.add_option("--prefs", prefs, "Saved-progress file (default: the user's data folder)");
    auto* dataDirOption =
        app.add_option("--data-dir", dataDir, "Persistent data folder (default: beside the saved-progress file)");
    app.add_option("--seed", seed, "Seed of the random source")->check(kSeed);
    app.add_option("--dt", dt, "Fixed frame step in seconds")->check(kFinite)->check(CLI::Range(1e-4, 1.0));
    app.add_option("--scene", scene, "First scene to load");
    app.add_option("--log", logFile, "Also write the log to this file");
    auto* shotOption = app.add_option("--screenshot", screenshot, "Window mode: save a PNG of the window and exit");
    app.add_option("--after", window.screenshotAfter, "Seconds of game the screenshot waits for (default 0)")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber)
        ->needs(shotOption);
    app.add_flag("--gles", window.window.gles, "Window mode: draw with OpenGL ES 3.0 instead of OpenGL 3.3 core");
    app.add_option("--width", window.window.width, "Window width (default 1280)")->check(CLI::Range(64, 16384));
    app.add_option("--height", window.window.height, "Window height (default 720)")->check(CLI::Range(64, 16384));
    app.add_option("--fps", window.maxFramesPerSecond, "Window mode: frame-rate cap, 0 for none (default 60)")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber);
    app.add_option("--render-scale", window.window.sceneScale,
                   "Window mode: the 3D scene's share of the window's width and height, 0.25 to 1 "
                   "(default: 1, or 0.75 on a software renderer)")
        ->check(CLI::Range(0.25, 1.0));
    app.add_flag("--no-vsync", noVsync, "Window mode: do not wait for the display's refresh");
    app.add_flag("--no-sound", noSound, "Window mode: play silently");
    // A vector target lets one command line carry several bindings.
    app.add_option("--bind", window.rebinds, "Window mode: ACTION=CONTROL points a shortcut key at another control");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are "errors" of code 0; every real one is a bad option, status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Without this test an empty name, say from an unset shell variable, would quietly select the
    // default file, or throwaway progress in the demo.
    if (prefsOption->count() > 0 && prefs.empty()) {
        std::cerr << "wildride: --prefs is empty; give a file name\n";
        return 2;
    }
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        std::cerr << "wildride: --data-dir is empty; give a folder\n";
        return 2;
    }

    wr::RunOptions options;
    // The tour plays on progress of its own, kept in memory, so it never touches the player's.
    const bool throwawayProgress = demo && prefs.empty();
    const std::filesystem::path prefsFile =
        prefs.empty() ? wr::defaultDataFolder() / "progress.db" : std::filesystem::path(prefs);
    if (!throwawayProgress) options.prefsFile = prefsFile;
    // An explicit folder wins, then the demo's temporary one, then the folder of the progress
    // file. A bare "save.db" has an empty parent path, so it gives "."; "saves/a.db" gives
    // "saves".
    if (!dataDir.empty())
        options.dataDir = dataDir;
    else if (throwawayProgress)
        options.dataDir = std::filesystem::temp_directory_path() / "wildride-demo";
    else
        options.dataDir = prefsFile.parent_path().empty() ? std::filesystem::path(".") : prefsFile.parent_path();
    // Must be set before the demo's script, whose path is built from it.
    options.contentDir = wr::defaultContentFolder();
    if (!script.empty()) options.script = script;
    if (demo) options.script = options.contentDir / "demo" / "tour.wrs";
    if (!logFile.empty()) options.logFile = logFile;
    if (!scene.empty()) options.firstScene = scene;
    // Dereferenced without a test: kSeed has checked any seed given, and the default "0" is in its
    // range.
    options.seed = *wr::parseSeed(seed);
    options.frameSeconds = dt;
    options.debugTools = debugTools;

    // Nothing is opened, renamed or made until both places are known to be fit for it.
    if (options.prefsFile)
        if (std::string problem = wr::storeFileProblem(*options.prefsFile); !problem.empty()) {
            std::cerr << "wildride: saved progress " << options.prefsFile->string() << " " << problem << "\n";
            return 2;
        }
    if (std::string problem = wr::dataFolderProblem(options.dataDir); !problem.empty()) {
        std::cerr << "wildride: data folder " << options.dataDir.string() << " " << problem << "\n";
        return 2;
    }

    // The other window options are accepted here without effect, since runHeadless receives only
    // `options`.
    if (headless) {
        if (!screenshot.empty()) {
            std::cerr << "wildride: --screenshot needs a window; drop --headless\n";
            return 2;
        }
        return wr::runHeadless(options);
    }
    // Only the demo gives up on a window this early; other runs go on to try one and report the
    // failure at the end.
    if (demo && !wr::displayAvailable()) {
        std::cout << "wildride: no display, so the demo plays headless\n";
        return wr::runHeadless(options);
    }

#if WILDRIDE_WINDOW_FRONT_END
    // This is a copy, so `options` must be complete by now; later changes to it would not reach
    // the window run.
    window.run = options;
    if (!screenshot.empty()) window.screenshot = screenshot;
    window.window.vsync = !noVsync;
    window.sound = !noSound;
    // A returned code, zero included, means the run is over; an empty result falls through to the
    // fallback below.
    if (auto code = wr::runWindow(window)) return *code;
#else
    // Only a failed hand-over returns: a prefix written before the call would lead the front end's output.
    const std::string failure = wr::startWindowFrontEnd(argv);
    std::cerr << "wildride: " << failure << "\n";
#endif
    // Reached when a display seemed available but no window came of it.
    if (demo) {
        std::cout << "wildride: no window could be opened, so the demo plays headless\n";
        return wr::runHeadless(options);
    }
    std::cerr << "wildride: no window could be opened; try --demo, or --headless --script FILE\n";
    return 2;
}
