#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/state/PrefsConstants.h"

#include <string>
#include <vector>

namespace wr {

class PrefsStore;

// The mode screen: level, roaming or free mode, stored for every later scene; the mode
// buttons pulse one after another to draw the eye.
class ModeSelection final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> loadingImage;

    // The chosen mode's member name ("RoamingMode"), read by analytics; "" before any choice.
    static std::string CurrentGameMode(const PrefsStore& prefs);
    static constexpr const char* CURRENT_GAME_MODE = PrefsConstants::CURRENT_GAME_MODE;

    // `index` is the GameMode value.
    void selectMode(int index);
    void backToMainMenu();
    // 0, 1 and 2 store their member names; any other value stores nothing.
    void SetCurrentMode(int mode);
    Routine PlayButtonsAnimation();

private:
    void onEnable() override;
    void onDisable() override;
    Routine loadAfterChoice(int index);
};

} // namespace wr
