#pragma once

#include "engine/core/Object.h"

#include <string>

namespace wr {

class GameObject;

// One line of attack coaching: the text shown and the control it points at.
struct GamePlayAttackHelpObject {
    std::string helpString; // for the author; not shown
    std::string localizedHelpString;
    // Pulses while the line is up and closes it when pressed; may be empty.
    Ref<GameObject> buttonToHighlight;
};

} // namespace wr
