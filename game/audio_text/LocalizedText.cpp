#include "game/audio_text/LocalizedText.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/audio_text/LocalizationManager.h"

#include <fmt/format.h>

namespace wr {

WR_DEFINE_COMPONENT(LocalizedText, op("updateLocalizedText", &LocalizedText::updateLocalizedText))

// Runs after every object of the load woke, so the scene's manager has read its table.
void LocalizedText::start() {
    text = gameObject().getComponent<Text>();
    updateLocalizedText();
}

void LocalizedText::updateLocalizedText() {
    if (!text) text = gameObject().getComponent<Text>();
    Text* label = text.get();
    if (!label) {
        if (!missingLabelReported_)
            log().write(fmt::format("LocalizedText on {} has no Text label to show \"{}\"", gameObject().path(), key));
        missingLabelReported_ = true;
        return;
    }
    if (const LocalizationManager* manager = LocalizationManager::Instance.get())
        label->text = manager->GetLocalizedValue(key);
}

} // namespace wr
