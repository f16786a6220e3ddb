#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/help/HelpObject.h"

#include <vector>

namespace wr {

class Text;

// Teaches the gameplay controls one at a time, highest priority first: the control is lifted
// onto the help screen, pulses, and its text is shown until the player uses it as the lesson
// asks (or presses the screen's OK); then the next lesson follows. A finished lesson is saved
// per control and never offered again.
class HelpManager final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<HelpManager> Instance;

    Ref<GameObject> helpScreen;
    Ref<Text> helpText;
    Ref<GameObject> helpTextOkButton;
    float helpScreenHidingTime = 2;
    float nextHelpDelayTime = 1;
    // Set by the objective screen when the player dismisses it: lessons queued from then on
    // open by themselves; those queued before wait to be asked for.
    bool isObjectiveShown = false;

    void addItemToHelpPriorityQueue(HelpObject& helpObject);
    void removeItemFromHelpPriorityQueue(const HelpObject& helpObject);
    void showHelpOfPriorityQueueItem();
    void hideHelp();
    // The level is over: the lesson on screen closes without being counted as learnt, and no
    // other opens over the end screens for the rest of the scene.
    void endLessons();
    Routine showTimedHelp(HelpObject* helpObject, float delay);

    std::size_t waitingCount() const { return priorityList.size(); }
    // The control whose lesson is on screen; null when none is.
    GameObject* shownControl() const;

private:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

    void addEventTriggers(HelpObject& helpObject);
    void loadAnimator(GameObject& control);
    // Returns a lifted control and its companions to where they were before the lesson.
    void putBack(GameObject& control, const HelpObject& shown);
    Routine showNextLater(float delay);
    Routine hideLater(float delay);

    std::vector<PriorityListObj> priorityList;
    HelpObject* lastHelpObject = nullptr;
    Ref<GameObject> objCurrentParent;
    std::vector<Ref<GameObject>> dependantControlParents;
    bool isHelpToShow = true;
    bool isForcedOn = false;
    bool pendingHide_ = false;
    bool lessonsOff_ = false;
    RoutineHandle hideRoutine_;
};

} // namespace wr
