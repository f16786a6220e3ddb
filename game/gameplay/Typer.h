#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"

#include <string>

namespace wr {

// Types the objective text into its own text widget one character at a time, then silences
// its typing sound and raises typingFinished (the objective screen shows its OK button then).
class Typer final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string words_;
    bool iswhite = false; // authored, not read

    // A new text replaces one still being typed.
    void showObjective(std::string words);

    // Once the last character of a text is shown; not for a text replaced before its end.
    Event<> typingFinished;

    static constexpr float kSecondsPerCharacter = 0.04f;

private:
    Routine typeWords();
    void finishTyping();

    RoutineHandle typing_;
    bool reportedNoText_ = false;
};

} // namespace wr
