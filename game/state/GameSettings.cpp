/*
 * Fills the settings from one JSON table when the object is constructed. The fields start with
 * their built-in values, and readText overwrites a field only when the table holds a usable text
 * for it, so each entry falls back on its own. storePageUrl then builds links from the loaded
 * values.
 */
#include "game/state/GameSettings.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"

#include <nlohmann/json.hpp>

namespace wr {

namespace {
constexpr const char* kSettingsResource = "settings";

void readText(const nlohmann::json& table, const char* key, std::string& into, Log& log) {
    auto entry = table.find(key);
    if (entry == table.end()) {
        log.write(std::string("Setting missing, using the built-in value: ") + key);
        return;
    }
    // An empty text counts as unusable too, so a blank entry cannot wipe out a built-in value.
    if (!entry->is_string() || entry->get_ref<const std::string&>().empty()) {
        log.write(std::string("Setting is not a text, using the built-in value: ") + key);
        return;
    }
    into = entry->get<std::string>();
}
} // namespace

GameSettings::GameSettings(World& world) {
    auto table = world.resources().loadJson(kSettingsResource);
    // Without an object there is nothing to look keys up in, so one log line replaces one per key.
    if (!table || !table->is_object()) {
        world.log().write("Settings not found or not an object, using the built-in values: settings");
        return;
    }
    readText(*table, "packageName", packageName, world.log());
    readText(*table, "storeAppDetailsUrl", storeAppDetailsUrl, world.log());
    readText(*table, "developerPageUrl", developerPageUrl, world.log());
    readText(*table, "privacyPolicyUrl", privacyPolicyUrl, world.log());
    readText(*table, "admobBannerId", admobBannerId, world.log());
    readText(*table, "admobInterstitialId", admobInterstitialId, world.log());
    readText(*table, "admobRewardedId", admobRewardedId, world.log());
    readText(*table, "ironAppKey", ironAppKey, world.log());
}

// The query is started here with "?", so storeAppDetailsUrl must not carry one of its own.
std::string GameSettings::storePageUrl(const std::string& package) const {
    return storeAppDetailsUrl + "?id=" + Platform::percentEncode(package) + "&hl=en";
}

} // namespace wr
