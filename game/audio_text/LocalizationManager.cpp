/*
 * Loads one language table into a hash map and serves label texts from it. On waking, the manager
 * publishes itself if no instance is current, then loads the saved table. Loading does not touch
 * labels already on screen: after a language switch, updateLocalizedTexts must follow
 * LoadLocalizedText, and each label then fetches its text again.
 */
#include "game/audio_text/LocalizationManager.h"

#include "engine/core/World.h"
#include "game/audio_text/LocalizationData.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizedText.h"
#include "game/state/PrefsConstants.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace wr {

namespace {

// Added for the resource request only; the saved name stays without it.
constexpr std::string_view kTableFolder = "localization/";

} // namespace

SceneInstance<LocalizationManager> LocalizationManager::Instance;

WR_DEFINE_COMPONENT(LocalizationManager, op("LoadLocalizedText", &LocalizationManager::LoadLocalizedText),
                    op("updateLocalizedTexts", &LocalizationManager::updateLocalizedTexts))

void LocalizationManager::awake() {
    LocalizationManager* current = Instance.get();
    if (!current) {
        Instance.publish(this);
    } else if (current != this) {
        world().destroy(gameObject());
        log().write("Instance Destroyed");
    }
    // A manager on its way out still loads: the saved name is what it would load anyway.
    LoadLocalizedText(prefs().getString(PrefsConstants::LOCALIZED_FILE_NAME, LocalizationTables::DEFAULT_TABLE));
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
    // Emptied first, so a table that fails to load leaves no words of the previous language.
    localizedText.clear();

    const auto document = resources().loadJson(std::string(kTableFolder) + fileName);
    if (!document) {
        log().write(
            fmt::format("Localization table {} not loaded; every text reads \"{}\"", fileName, missingTextString));
        return;
    }
    std::string problem;
    auto data = readLocalizationData(*document, problem);
    if (!data) {
        log().write(fmt::format("Localization table {} is not a table: {}; every text reads \"{}\"", fileName, problem,
                                missingTextString));
        return;
    }
    // With keys play, ok, play, the loop stops at entry 2: the first play and ok stay usable, but
    // the name is not saved.
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        LocalizationItem& item = data->items[i];
        if (localizedText.contains(item.key)) {
            log().write(fmt::format("Localization table {} repeats the key \"{}\" at entry {}; its entries from "
                                    "there on are not loaded",
                                    fileName, item.key, i));
            return;
        }
        localizedText.emplace(std::move(item.key), std::move(item.value));
    }
    prefs().setString(PrefsConstants::LOCALIZED_FILE_NAME, fileName);
    isReady = true;
}

// An unknown key is no error: the caller gets the missing-text message as an ordinary string.
std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    auto found = localizedText.find(key);
    if (found == localizedText.end()) return missingTextString;
    // Works on a copy, so the stored value keeps its marks: "Go~now" comes back as two lines on
    // each lookup.
    std::string value = found->second;
    std::replace(value.begin(), value.end(), '~', '\n');
    return value;
}

void LocalizationManager::updateLocalizedTexts() {
    // The true argument includes labels on inactive objects.
    for (LocalizedText* label : world().findObjectsOfType<LocalizedText>(true)) label->updateLocalizedText();
}

} // namespace wr
