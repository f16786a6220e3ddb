#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"

namespace wr {

class Text;

// The level clock: minutes and seconds counted down on screen. A sub-second counter runs
// from 100 to 0 at 100 units a second of scaled time, and each time it has run out a second
// comes off the clock, so the first running frame already takes the first second. At
// exactly 0 : 00 the level completes when every task is met, and time is up otherwise.
class Timer final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<Timer> Instance;

    float minutes = 0;
    float seconds = 0;
    float miliseconds = 0;
    Ref<Text> timerText;
    bool isTimerStart = false;

    // Runs only with 1 minute or more; seconds and the sub-second counter are kept.
    void startTimer(float minutes);
    void pauseTimer();
    void resumeTimer();
    void DisableTimerText();
    void increaseTime(int numberOfSecondsIncreased);

private:
    void awake() override;
    void onDestroy() override;
    void update() override;
    void show();
};

} // namespace wr
