#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wr {

// An on-screen console for debug builds: mirrors the engine's log lines into a text box,
// keeping only the latest characters, with buttons to clear and pause it.
class UpdateLogInText final : public Component {
public:
    WR_COMPONENT_TYPE

    Ref<Text> textBox;
    std::string output; // the last message
    std::string stack;  // the last message's trace; the engine's log carries none, so empty
    bool logging = true;

    void clearAllLog();
    // `txt` is the pause button's own label.
    void PauseLog(Text* txt);
    void ResumeLog();
    void HideLogger();
    void ShowLogger();
    void LogSomehtig(const std::string& log);

    void HandleLog(std::string_view logString, std::string_view stackTrace);
    void clearFromTop();

    // In characters, not bytes, so a trim never splits a localized character.
    static constexpr std::size_t kMaxCharacters = 5000;

private:
    void onEnable() override;
    void onDisable() override;

    Connection listening_;
};

} // namespace wr
