#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/audio_text/LocalizedKey.h"

namespace wr {

// Fills the Text label on its own object from a language-table key, when the scene starts
// and whenever the manager refreshes the labels.
class LocalizedText final : public Component {
public:
    WR_COMPONENT_TYPE

    LocalizedKey key;
    // The key's index in the authoring tools' key list; not read at run time.
    int choice = 0;

    // Works on inactive objects too, whose start has not run yet.
    void updateLocalizedText();

private:
    void start() override;

    Ref<Text> text;
    bool missingLabelReported_ = false;
};

} // namespace wr
