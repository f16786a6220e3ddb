/*
 * Listens to the engine's log while enabled and appends each line to a text box. Every accepted
 * line is followed by a trim from the front, so the box holds a sliding window of the newest text.
 */
#include "game/ui/debug/UpdateLogInText.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace wr {

WR_DEFINE_COMPONENT(UpdateLogInText, op("clearAllLog", &UpdateLogInText::clearAllLog),
                    op("PauseLog", &UpdateLogInText::PauseLog), op("ResumeLog", &UpdateLogInText::ResumeLog),
                    op("HideLogger", &UpdateLogInText::HideLogger), op("ShowLogger", &UpdateLogInText::ShowLogger),
                    op("LogSomehtig", &UpdateLogInText::LogSomehtig),
                    op("clearFromTop", &UpdateLogInText::clearFromTop))

namespace {
// In UTF-8 the bytes after a character's first have the form 10xxxxxx. For the pair C3 A9, A9
// masks to 80 and continues the character, while C3 masks to C0 and starts it.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
} // namespace

void UpdateLogInText::onEnable() {
    listening_ = log().messageReceived.connect([this](const std::string& line) { HandleLog(line, {}); });
}

void UpdateLogInText::onDisable() { listening_.disconnect(); }

void UpdateLogInText::HandleLog(std::string_view logString, std::string_view stackTrace) {
    // Lines that arrive while paused are dropped, not queued, so they do not appear after
    // resuming.
    if (!logging) return;
    output = logString;
    stack = stackTrace;
    if (Text* box = textBox.get()) {
        box->text += logString;
        box->text += '\n';
    }
    // Sent by name, so the text must match the operation registered above.
    gameObject().sendMessage("clearFromTop");
}

void UpdateLogInText::clearFromTop() {
    Text* box = textBox.get();
    if (!box) return;
    std::string& text = box->text;
    if (text.size() <= kMaxCharacters) return; // no more bytes, so no more characters
    // Walks back over the last kMaxCharacters characters; whatever lies before them goes.
    std::size_t start = text.size();
    // Each pass steps over one whole character, so the cut lands on a first byte.
    for (std::size_t kept = 0; kept < kMaxCharacters && start > 0; ++kept) {
        --start;
        while (start > 0 && continuesCharacter(text[start])) --start;
    }
    text.erase(0, start);
}

void UpdateLogInText::clearAllLog() {
    if (Text* box = textBox.get()) box->text.clear();
}

void UpdateLogInText::PauseLog(Text* txt) {
    logging = !logging;
    // The label names what the next press will do.
    if (txt) txt->text = logging ? "Pause" : "Resume";
}

void UpdateLogInText::ResumeLog() { logging = !logging; }

// Kept for the buttons the scene author binds to them.
void UpdateLogInText::HideLogger() {}
void UpdateLogInText::ShowLogger() {}

// The parameter hides the member function log(), hence the explicit this.
void UpdateLogInText::LogSomehtig(const std::string& log) { this->log().write(log); }

} // namespace wr
