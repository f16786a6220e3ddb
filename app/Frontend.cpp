/*
 * Runs the game in a window: builds the world, renderer, input and optional script, then loops
 * until the player quits, the script ends the run or a screenshot is taken. Each pass feeds window
 * events to the input router, lets the script act, advances the world by one step, draws the
 * result and swaps buffers. Input goes in before the step, so a frame already shows what was
 * pressed for it. The exit code is 0 for a normal end, 1 for a failed script and 2 when setup or
 * the screenshot fails.
 */
#include "app/Frontend.h"

#include "app/LogFile.h"
#include "app/RenderShowcaseScene.h"
#include "app/Scenes.h"
#include "app/ZooScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/FramePacer.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HelpOverlay.h"
#include "engine/render/InputRouter.h"
#include "engine/render/MixerAudioDevice.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/visual/Camera.h"
#include "engine/visual/ParticleVisuals.h"
#include "engine/visual/SceneView.h"
#include "kit/animal/FreeLookCamera.h"
#include "kit/input/Joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace wr {

namespace {

// A stall (a dragged window, a debugger) must not turn into one huge step of game time.
constexpr double kLongestRealStep = 0.1;

// Holds one windowed run. Members are destroyed in reverse order, and the order matters: the log
// file outlives the world whose log listener writes to it, and the renderer outlives the model
// library whose callback uses it. The options and the window are held by reference and must
// outlive this object.
class WindowGame {
public:
    WindowGame(const WindowRunOptions& options, RenderWindow& window) : options_(options), window_(window) {}
    int run();

private:
    bool setUp();
    void startSound();
    void applyWindowSize();
    void pollEvents();
    void draw();
    int saveScreenshot();

    const WindowRunOptions& options_;
    RenderWindow& window_;
    LogFile logFile_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<ScriptRunner> runner_;
    ParticleVisuals particles_;
    std::unique_ptr<ModelLibrary> models_;
    bool scriptDone_ = true;
    Connection savingNotice_;
};

// Builds the parts in order of need: log file, world, scenes, renderer, models, sound, input,
// first scene, script. Returns false at the first failure that rules out a run, and run() then
// ends with code 2 before the loop starts.
bool WindowGame::setUp() {
    if (options_.run.logFile) {
        if (!logFile_.open(*options_.run.logFile)) {
            std::cerr << "wildride: cannot write the log file " << options_.run.logFile->string() << "\n";
            return false;
        }
    }
    WorldSettings settings;
    settings.prefsFile = options_.run.prefsFile;
    settings.contentDir = options_.run.contentDir;
    settings.dataDir = options_.run.dataDir;
    settings.seed = options_.run.seed;
    // The log is wired before the world opens its store, so a recovery line is not lost.
    world_ = std::make_unique<World>(settings, [this](Log& log) {
        log.messageReceived.add([this](const std::string& line) {
            std::cout << line << '\n';
            logFile_.write(line);
        });
    });
    // Progress that cannot reach the disk is said in the title bar for as long as it lasts.
    const std::string title = options_.window.title;
    // The title is captured by value because this handler stays connected long after setUp() has
    // returned.
    auto showSaving = [this, title](bool blocked) {
        window_.setTitle(blocked ? title + " - progress is not being saved" : title);
    };
    savingNotice_ = world_->prefs().savingBlockedChanged.connect(showSaving);
    // The store may already have been blocked while the world was being built, before the handler
    // was connected, so the current state is asked for once.
    if (world_->prefs().savingBlocked()) showSaving(true);
    registerScenes(*world_, options_.run.debugTools);
    // These scenes are added just where registerScenes() has not already taken the name.
    if (!world_->hasScene(kRenderShowcaseScene)) world_->registerScene(kRenderShowcaseScene, buildRenderShowcaseScene);
    if (!world_->hasScene(kZooScene)) world_->registerScene(kZooScene, buildZooScene);
    if (!world_->hasScene(kHerdScene)) world_->registerScene(kHerdScene, buildHerdScene);
    world_->log().write("Window: " + window_.describe() + (window_.vsync() ? ", vsync" : ", frame cap by sleeping"));

    renderer_ = GlRenderer::create(world_->log(), options_.run.contentDir, window_.gles());
    if (!renderer_) return false;
    // Zero or less leaves the renderer's own scale in place.
    if (options_.window.sceneScale > 0) renderer_->setSceneScale(options_.window.sceneScale);
    // The callback reaches through renderer_, so the library is made after the renderer exists.
    models_ = std::make_unique<ModelLibrary>(options_.run.contentDir / "models",
                                             [this](Model& model) { renderer_->keepOnGpu(model); });
    if (options_.sound) startSound();

    std::vector<ControlShortcut> shortcuts = defaultControlShortcuts();
    // Assignments are applied in turn to a local table, so a later one works on the result of
    // those before it. One bad assignment stops the run before the router receives the table.
    for (const std::string& assignment : options_.rebinds)
        if (std::string problem = rebindControlShortcut(shortcuts, assignment); !problem.empty()) {
            std::cerr << "wildride: --bind " << problem << "\n";
            return false;
        }
    input_ = std::make_unique<InputRouter>(*world_, std::move(shortcuts));
    // Needs input_, and comes before the first scene loads so that its canvases are laid out for
    // the real window size.
    applyWindowSize();

    const std::string first = options_.run.firstScene.value_or(defaultFirstScene(*world_));
    if (!first.empty() && !world_->hasScene(first)) {
        std::cerr << "wildride: no scene named " << first << "\n";
        return false;
    }
    // As in a headless run: no default scene for a script that loads its own first thing.
    if (!first.empty() &&
        (options_.run.firstScene || !options_.run.script || !scriptLoadsItsSceneFirst(*options_.run.script)))
        world_->loadSceneNow(first);
    // The script is loaded after the starting scene. scriptDone_ turns false once loading has
    // succeeded, and from then on the loop steps the runner.
    if (options_.run.script) {
        runner_ = std::make_unique<ScriptRunner>(*world_, options_.run.frameSeconds);
        runner_->print = [](const std::string& line) { std::cout << line << '\n'; };
        registerScriptCommands(*runner_);
        if (!runner_->load(*options_.run.script)) {
            std::cerr << runner_->failure()->describe() << '\n';
            return false;
        }
        scriptDone_ = false;
    }
    return true;
}

// A missing audio device is no reason to stop: the problem is logged and the run goes on without
// sound. The driver name is read before the device is moved into the audio module.
void WindowGame::startSound() {
    std::string problem;
    if (auto device = MixerAudioDevice::open(problem)) {
        world_->log().write("Sound: SDL audio on " + device->driver());
        world_->module<Audio>().setDevice(std::move(device));
    } else {
        world_->log().write("Sound: no audio device (" + problem + "); playing silently");
    }
}

// The window size and the drawable size can differ on a high-density display, for example 1280x720
// against 2560x1440 pixels. The router is given both, while the canvases are laid out in drawable
// pixels.
void WindowGame::applyWindowSize() {
    const Vec2 drawable = window_.drawableSize();
    input_->setWindowSize(window_.size(), drawable);
    // Canvas scalers read the screen size when laid out, and the game's own handlers
    // re-apply their matching on sizeChanged.
    world_->module<Screen>().setSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
}

// Empties the event queue first, then takes steering and look once, so a burst of pointer events
// in one frame reaches the world as a single value.
void WindowGame::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The new size is applied before the router handles the event, so later events in the same
        // queue are read against it.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) applyWindowSize();
        input_->handle(e);
    }
    if (auto steering = input_->takeSteering()) world_->module<Joystick>().setValue(*steering);
    // The look is taken even when there is no main camera or no free-look rig above it; it is then
    // dropped and not saved up for later.
    if (auto look = input_->takeLook())
        if (Camera* camera = Camera::main(*world_))
            if (auto* rig = camera->gameObject().getComponentInParent<FreeLookCamera>()) rig->look(*look);
}

void WindowGame::draw() {
    particles_.update(*world_);
    const Vec2 drawable = window_.drawableSize();
    // A drawable with no height would divide by zero, so the aspect ratio falls back to 1.
    const SceneView scene = collectSceneView(*world_, drawable.y > 0 ? drawable.x / drawable.y : 1.0f, models_.get());
    std::vector<UiItem> ui = buildUiDrawList(*world_, input_->pressedControl());
    if (input_->helpVisible()) {
        auto help = helpOverlayItems(input_->shortcuts(), drawable);
        // The help items follow the game's own items in the list.
        ui.insert(ui.end(), std::make_move_iterator(help.begin()), std::make_move_iterator(help.end()));
    }
    renderer_->render(scene, particles_.points(), ui, drawable);
}

// Reads back the frame that draw() has just rendered. It must run before the buffers are swapped,
// because the back buffer's contents are undefined after that.
int WindowGame::saveScreenshot() {
    std::string problem;
    if (!writePng(renderer_->readPixels(window_.drawableSize()), *options_.screenshot, problem)) {
        std::cerr << "wildride: screenshot: " << problem << "\n";
        return 2;
    }
    world_->log().write("Screenshot: " + options_.screenshot->string());
    return 0;
}

int WindowGame::run() {
    if (!setUp()) return 2;
    const bool fixedStep = options_.run.script || options_.screenshot;
    FramePacer pacer(options_.maxFramesPerSecond);
    // No frame has been timed yet, so the first step of a run in real time is zero seconds long.
    double realSeconds = 0;
    double worldSeconds = 0;
    for (;;) {
        pollEvents();
        if (input_->quitRequested()) return 0;
        if (!scriptDone_) {
            // The script acts before the world advances, so its commands take effect in this
            // frame's step.
            switch (runner_->step()) {
            case ScriptStep::Frame:
                break;
            case ScriptStep::Failed:
                std::cerr << runner_->failure()->describe() << '\n';
                return 1;
            case ScriptStep::Finished:
                scriptDone_ = true;
                // With a screenshot still to come, a finished script leaves the world running
                // until the picture is due.
                if (!options_.screenshot) return 0;
                break;
            }
        }
        // After a stall of 3 seconds the world still advances by 0.1. Scripts and screenshots
        // ignore the clock and use the fixed step.
        const double step = fixedStep ? options_.run.frameSeconds : std::min(realSeconds, kLongestRealStep);
        world_->frame(step);
        worldSeconds += step;
        draw();
        // Half a step early, so "after 2 seconds" at 1/60 is frame 120 and not 121.
        if (options_.screenshot && worldSeconds + options_.run.frameSeconds * 0.5 >= options_.screenshotAfter)
            return saveScreenshot();
        window_.swap();
        // The time measured here becomes the step of the next frame.
        realSeconds = pacer.endFrame();
    }
}

} // namespace

// Returns nothing just for a missing display or window. Once the window is open, a failure comes
// back as an exit code, so the caller does not start a second run.
std::optional<int> runWindow(const WindowRunOptions& options) {
    WindowSettings settings = options.window;
    if (!displayAvailable()) {
        // Without a display SDL would fall back to an invisible window: right for a
        // screenshot, a game nobody can see otherwise.
        if (!options.screenshot) {
            std::cerr << "wildride: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
            return std::nullopt;
        }
        settings.offscreen = true;
    }
    // An invisible window is accepted as a substitute just for a screenshot, even when a display
    // seemed to be available.
    settings.offscreenFallback = options.screenshot.has_value();
    std::string problem;
    auto window = RenderWindow::open(settings, problem);
    if (!window) {
        std::cerr << "wildride: " << problem << "\n";
        return std::nullopt;
    }
    // Declared after the window, so the game and its renderer are destroyed while the window still
    // exists.
    WindowGame game(options, *window);
    return game.run();
}

} // namespace wr
