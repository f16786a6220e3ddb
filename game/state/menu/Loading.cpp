/*
 * Sets up time and screen in awake, then start launches a routine that waits 4 seconds before
 * loading the scene. sceneName is read after the wait.
 */
#include "game/state/menu/Loading.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace wr {

WR_DEFINE_COMPONENT(Loading)

void Loading::awake() {
    time().setTimeScale(1);
    world().module<Screen>().sleepTimeout = Screen::kNeverSleep;
}

void Loading::start() {
    world().module<Screen>().sleepTimeout = Screen::kNeverSleep;
    startRoutine(loadNextScene());
}

Routine Loading::loadNextScene() {
    co_await WaitSeconds{kWaitSeconds};
    world().loadScene(sceneName);
}

} // namespace wr
