#include "game/help/ShowHelpOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/help/HelpManager.h"
#include "game/state/PrefsConstants.h"

namespace wr {

WR_DEFINE_COMPONENT(ShowHelpOnEnable, op("registerInHelpQueue", &ShowHelpOnEnable::registerInHelpQueue),
                    op("objectHelpShowStart", &ShowHelpOnEnable::objectHelpShowStart),
                    op("objectHelpShowFinish", &ShowHelpOnEnable::objectHelpShowFinish))

std::string ShowHelpOnEnable::shownKey() const {
    return std::string(PrefsConstants::START_HELP_SHOWN_ONCE) + "_" + gameObject().name;
}

void ShowHelpOnEnable::awake() {
    if (prefs().getInt(shownKey(), 0) == 1) isHelpShownOnce = true;
    if (helpObject.autoEnable) registerInHelpQueue();
}

void ShowHelpOnEnable::onEnable() { registerInHelpQueue(); }

void ShowHelpOnEnable::onDisable() {
    if (isHelpShownOnce || !addedInQueue) return;
    if (auto* help = HelpManager::Instance.get()) help->removeItemFromHelpPriorityQueue(helpObject);
    addedInQueue = false;
}

void ShowHelpOnEnable::registerInHelpQueue() {
    if (isHelpShownOnce || addedInQueue) return;
    // Registering also queues the lesson: nothing else would ever put it on the list. Before
    // the scene's help manager exists it stays unregistered; the manager registers every
    // waiting control when the scene starts.
    auto* help = HelpManager::Instance.get();
    if (!help) return;
    helpObject.controlToBeShown.reset(&gameObject());
    addedInQueue = true;
    help->addItemToHelpPriorityQueue(helpObject);
}

void ShowHelpOnEnable::objectHelpShowStart() {
    if (!helpObject.autoEnable) return;
    if (auto* image = gameObject().getComponent<Image>()) image->setEnabled(true);
}

void ShowHelpOnEnable::objectHelpShowFinish() {
    if (!helpObject.autoEnable) return;
    if (auto* image = gameObject().getComponent<Image>()) image->setEnabled(false);
}

} // namespace wr
