#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wr {

class Button;
class Items_;
class RectTransform;

// What the horse and weapon carousels share: a row of item panels stepped through by two
// arrows, the arrow pressed resting for half a second, the unlock button of the current
// place on screen, the dialogs closed at every press, and play on a locked item opening the
// wallet's dialog. Each carousel says how long its row is, what stands at a place, where its
// unlock button shows and what taking an unlocked item does.
class SelectionCarousel : public Component {
public:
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

    static constexpr double kArrowLock = 0.5;

    void SelectNext();
    void SelectPrev();
    void PlayBtn();
    void Goes_Butten();
    void showRespectiveUnlockButton(int currentButtonIndex, int previousShownButton);

protected:
    SelectionCarousel() = default;

    // The first place, the reverse arrow hidden, and every item's state read: the items on
    // hidden panels start only when first shown, and play may ask one before that.
    void startCarousel();
    // The loading image up, the screen's music stopped, then the next screen.
    void continueTo(std::string_view scene);
    // These once led to a scene that no longer exists; the level choice is the screen meant.
    void loadLevels();

    virtual int placeCount() const = 0;
    // The item panel of a place; the horse row shows its model with it.
    virtual void showAt(int index, bool shown);
    virtual Vec2 unlockButtonShownAt() const = 0;
    // Play on an unlocked item.
    virtual void takeCurrent() = 0;

private:
    void closeDialogs();
    Routine lockArrow(Ref<Button> arrow);
};

} // namespace wr
