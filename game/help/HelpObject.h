#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace wr {

class GameObject;

enum class PriorityManager : int { VeryLow = 0, Low = 1, Normal = 2, High = 3, VeryHigh = 4 };

// How the player finishes a lesson with its control.
enum class TriggerTypes : int { click = 0, BeginDrag = 1, ExtraOkButton = 2, Drag = 3 };

// One lesson on one control: its text, how it is finished, when and in what order it is shown.
struct HelpObject {
    TriggerTypes triggerTypes = TriggerTypes::click;
    PriorityManager priority = PriorityManager::VeryLow;
    // The control's own image is on only while its lesson is shown; registered when created.
    bool autoEnable = false;
    float showHelpDelayTime = 1;
    // Set at registration: the object that carries the lesson.
    Ref<GameObject> controlToBeShown;
    std::vector<Ref<GameObject>> dependantControlToBeShown;
    std::string helpDescription; // for the author; not shown
    std::string helpKey;
    // Not empty: the lesson is offered once more after it is first finished.
    std::string moreHelp;
};

// One waiting lesson in the help queue.
struct PriorityListObj {
    HelpObject* helpObject = nullptr;
};

} // namespace wr
