#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace wr {

class Button;
class Items_;
class RectTransform;

// The horse carousel, the weapon carousel's twin: the arrows step through the horse models
// and their item buttons, play saves the horse shown and goes on to the weapons, or opens
// the wallet's dialog when it is locked. A saved "mode" narrows it to part of the row.
class HorseSelectionScript final : public Component {
public:
    WR_COMPONENT_TYPE

    static inline bool UseAccel = false;
    static inline bool UseSteerr = false;

    std::vector<Ref<GameObject>> All_Items;
    std::int32_t Current_Item_Index = 0;
    Ref<GameObject> Loading_image;
    std::vector<Ref<Items_>> Item_Buttons;
    std::vector<Ref<RectTransform>> unlockButtons;
    Ref<GameObject> UnlockDialogue;
    Ref<GameObject> WatchVideo_Dialogue;
    Ref<GameObject> NoVideo_Dialogue;
    Ref<Button> Forward_Btn;
    Ref<Button> Reverse_Btn;

    static constexpr float kArrowLock = 0.5f;
    static constexpr const char* MODE = "mode";
    static constexpr const char* GROUND_MODE = "GroundMode";

    void SelectNext();
    void SelectPrev();
    void PlayBtn();
    void Back_Btn();
    void Goes_Free_Mode();
    void Goes_Career_Mode();
    void Goes_Butten();
    void showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton);

private:
    void start() override;
    void takeSubset();
    void showAt(int index, bool shown);
    void closeDialogs();
    void loadLevels();
    Routine lockArrow(Ref<Button> arrow);
};

} // namespace wr
