#include "game/gameplay/Timer.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"

#include <fmt/format.h>

namespace wr {

namespace {
constexpr float kUnitsPerSecond = 100;

// At least two digits, as "00" formats: -1 shows "-01".
std::string twoDigits(float value) {
    const int whole = static_cast<int>(value);
    return whole < 0 ? fmt::format("-{:02}", -whole) : fmt::format("{:02}", whole);
}
} // namespace

SceneInstance<Timer> Timer::Instance;

WR_DEFINE_COMPONENT(Timer, op("startTimer", &Timer::startTimer), op("pauseTimer", &Timer::pauseTimer),
                    op("resumeTimer", &Timer::resumeTimer), op("DisableTimerText", &Timer::DisableTimerText),
                    op("increaseTime", &Timer::increaseTime))

void Timer::awake() { Instance.publish(this); }

void Timer::onDestroy() { Instance.withdraw(this); }

void Timer::startTimer(float startMinutes) {
    minutes = startMinutes;
    if (startMinutes >= 1) isTimerStart = true;
}

void Timer::pauseTimer() { isTimerStart = false; }

void Timer::resumeTimer() { isTimerStart = true; }

void Timer::DisableTimerText() {
    if (Text* text = timerText.get()) text->gameObject().setActive(false);
}

void Timer::increaseTime(int numberOfSecondsIncreased) {
    const int total = static_cast<int>(seconds) + numberOfSecondsIncreased;
    const int wholeMinutes = total / 60;
    minutes += static_cast<float>(wholeMinutes);
    seconds = static_cast<float>(total % 60);
    show();
}

void Timer::update() {
    if (!isTimerStart) return;
    if (miliseconds <= 0) {
        if (seconds <= 0) {
            minutes -= 1;
            seconds = 59;
        } else {
            seconds -= 1;
        }
        // What the last frame took past the second counts toward the next, or a clock that
        // ticks once per whole frame runs a frame slow every second.
        miliseconds += kUnitsPerSecond;
    }
    miliseconds -= kUnitsPerSecond * time().deltaTime();
    show();
    if (minutes != 0 || seconds != 0) return;
    GameController* controller = GameController::Instance.get();
    if (controller && controller->checkForAllTaskCompletion()) {
        log().write("All task are completed");
        controller->GameCompleted();
    } else if (controller) {
        controller->TimesUp();
    }
    // Both outcomes pause the clock; without a controller there is nothing more to count.
    pauseTimer();
}

void Timer::show() {
    if (Text* text = timerText.get()) text->text = twoDigits(minutes) + " : " + twoDigits(seconds);
}

} // namespace wr
