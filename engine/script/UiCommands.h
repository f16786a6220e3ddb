#pragma once

namespace wr {

class ScriptRunner;

// `click`, `toggle` and `expect text`: what a person does and reads on the screen, through
// the UI event system, so a control a person could not press fails the step.
void addUiCommands(ScriptRunner& runner);

} // namespace wr
