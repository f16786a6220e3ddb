#include "game/ui/motion/PanelToggleHandler.h"

#include "engine/base/Log.h"

namespace wr {

WR_DEFINE_COMPONENT(PanelToggleHandler, op("togglePanel", &PanelToggleHandler::togglePanel))

void PanelToggleHandler::start() { togglePanel(); }

void PanelToggleHandler::togglePanel() {
    currentStatus = !currentStatus;
    // An override, so the image's own sprite comes back when the panel opens.
    if (Image* image = panelToggleImage.get()) image->overrideSprite = currentStatus ? nullptr : closedSprite;
    if (Animator* animator = panelAnimator.get()) animator->setBool("IsOpen", currentStatus);
    log().write(std::string("Current Status : ") + (currentStatus ? "true" : "false"));
}

} // namespace wr
