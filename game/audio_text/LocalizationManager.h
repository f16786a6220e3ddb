#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wr {

// Holds the current language's table and answers lookups by key. One per scene that shows
// texts; it is not kept across scene loads, so each such scene loads the saved language
// when it is created. A table named "localizedText_fr" is the resource
// "localization/localizedText_fr" (content/localization/localizedText_fr.json): callers
// and the saved progress use the bare name.
class LocalizationManager final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<LocalizationManager> Instance;

    // Replaces the table with the named one. The name is saved, and the manager marked
    // ready, only after the whole table was read; a missing, malformed or repeating table
    // leaves what was read so far (nothing, or the entries before the repeat).
    void LoadLocalizedText(const std::string& fileName);
    // The text for `key` with each "~" made a line break, or "Localized text not found".
    std::string GetLocalizedValue(std::string_view key) const;
    // Every label, on active and inactive objects alike, so dialogs not yet opened show
    // the new language when they open.
    void updateLocalizedTexts();
    bool GetIsReady() const { return isReady; }

private:
    void awake() override;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> localizedText;
    bool isReady = false;
    std::string missingTextString = "Localized text not found";
};

} // namespace wr
