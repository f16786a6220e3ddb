#pragma once

#include "engine/core/Component.h"

#include <string>

namespace wr {

// Types the objective text into its own text widget one character at a time, then shows
// the objective screen's OK button and silences its typing sound.
class Typer final : public Component {
public:
    WR_COMPONENT_TYPE

    std::string words_;
    bool iswhite = false; // authored, not read

    // A new text replaces one still being typed.
    void showObjective(std::string words);

    static constexpr float kSecondsPerCharacter = 0.04f;

private:
    Routine typeWords();
    void finishTyping();

    RoutineHandle typing_;
    bool reportedNoText_ = false;
};

} // namespace wr
