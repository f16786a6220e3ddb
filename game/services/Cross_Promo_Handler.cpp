/*
 * Keeps a list of other apps and their icons on disk and offers those that are not installed. At
 * start a cached list that parses goes straight to updateUI, which then sets off the run's one
 * refresh; without such a list the download starts at once. A downloaded list is parsed, written
 * to disk, made current and passed through updateUI again. That pass fetches icons, checks
 * installations and fills Not_installed_Apps, from which Show_My_Cross_Promo picks. A position in
 * the list ties all of this together: icon file i belongs to Items[i].
 */
#include "game/services/Cross_Promo_Handler.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "engine/net/DataFiles.h"
#include "engine/net/Web.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/res/JsonReader.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdScreenHandler.h"
#include "game/state/GameSettings.h"

#include <fmt/format.h>

#include <utility>

namespace wr {

namespace {

// What the whole run shares, whichever handler asks: a download was started, the dialog may
// be shown, the dialog has been shown once.
struct CrossPromoRun final : WorldModule {
    explicit CrossPromoRun(World&) {}
    // Set when a download begins, not when it succeeds, so a failed one is not started again by
    // updateUI.
    bool updatesChecked = false;
    bool startMyCp = false;
    // Holds back only the timed offer in offerLater; a direct call to Show_My_Cross_Promo ignores
    // it.
    bool shownThisRun = false;
};

constexpr std::size_t kMaxTitleBytes = 80;
constexpr std::size_t kMaxIdBytes = 255;

// A store identifier as the store has them ("com.maker.app"): letters, digits, '_' and '.',
// starting with a letter. Anything else in a downloaded list never reaches an address.
bool isStoreIdentifier(std::string_view id) {
    // The length and the first character are tested before the loop: "com.maker.app2" passes,
    // while "2com.app", "a/b" and an empty text fail.
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(id.front())) return false;
    for (char c : id)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '.') return false;
    return true;
}

// A downloaded title as a label can show it: no control bytes, and not so long it runs off
// the dialog (cut between characters, not inside one).
std::string displayTitle(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: bytes of 0x80 and up in UTF-8 text would be negative
    // there, compare below 0x20 and turn into blanks.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    if (out.size() > kMaxTitleBytes) {
        // UTF-8 continuation bytes have the form 10xxxxxx, and the loop steps back while the first
        // dropped byte is one. With a three-byte character at bytes 79 to 81, byte 80 is a
        // continuation and 79 the lead, so the cut lands at 79 and the whole character goes.
        std::size_t cut = kMaxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string lastSegment(std::string_view url) {
    // The query and fragment go first, as they may hold a slash of their own: "a/list.json?v=b/c"
    // gives "list.json".
    url = url.substr(0, url.find_first_of("?#"));
    const auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

struct PngSize {
    int width, height;
};

// The size a PNG's header gives, when the bytes are a PNG of a size an icon may have; the
// image decoder never sees anything else.
std::optional<PngSize> pngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 signature bytes, 4 of chunk length, 4 of chunk type and 4 each for width and height make
    // 24, so each index used below is in range.
    if (bytes.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < sizeof kSignature; ++i)
        if (bytes[i] != kSignature[i]) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    // PNG stores its numbers with the highest byte first: 0, 0, 2, 0 reads as 512. Each byte is
    // widened before the shift so that the top one cannot overflow a signed int.
    const auto word = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = word(16), h = word(20);
    const auto most = static_cast<std::uint32_t>(Cross_Promo_Handler::kMaxIconSide);
    // Compared while still unsigned, so a huge header value is refused here and the casts to int
    // below cannot overflow.
    if (w == 0 || h == 0 || w > most || h > most) return std::nullopt;
    return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

// With no slash or backslash among the accepted characters and no leading dot, the name cannot
// point outside the data folder; ".." is refused by the first test.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

} // namespace

SceneInstance<Cross_Promo_Handler> Cross_Promo_Handler::instance;

WR_DEFINE_COMPONENT(Cross_Promo_Handler, op("Show_My_Cross_Promo", &Cross_Promo_Handler::Show_My_Cross_Promo),
                    op("_Cross_Promo_Button_Click", &Cross_Promo_Handler::_Cross_Promo_Button_Click),
                    op("shownAppId", &Cross_Promo_Handler::shownAppId),
                    op("shownAppIndex", &Cross_Promo_Handler::shownAppIndex),
                    op("setStartMyCp", &Cross_Promo_Handler::setStartMyCp))

Cross_Promo_Handler& Cross_Promo_Handler::ensureIn(World& world, const ItemView& view, AdScreenHandler* dialogs) {
    Cross_Promo_Handler* handler = instance.get(world);
    const bool kept = handler != nullptr;
    if (!kept) handler = &world.createObject("Cross_Promo_Handler").addComponent<Cross_Promo_Handler>();
    // The view and dialogs are replaced on every call, since a kept handler still holds those of
    // the earlier scene.
    handler->ItemView_ = view;
    handler->AdScreenHandler_.reset(dialogs);
    // A new handler offers the dialog when it starts; a kept one offers it in this scene now.
    if (kept && handler->showAfterSeconds >= 0) handler->startRoutine(handler->offerLater(handler->showAfterSeconds));
    return *handler;
}

std::string Cross_Promo_Handler::iconFileName(int index) { return "MoreAppIcon_" + std::to_string(index) + ".png"; }

bool Cross_Promo_Handler::startMyCp() const { return world().module<CrossPromoRun>().startMyCp; }

void Cross_Promo_Handler::setStartMyCp(bool on) { world().module<CrossPromoRun>().startMyCp = on; }

// Settings are read here because start already needs the descriptor file name, the address and the
// delay.
void Cross_Promo_Handler::awake() {
    if (!instance.get()) instance.publish(this);
    world().dontDestroyOnLoad(gameObject());
    readSettings();
}

void Cross_Promo_Handler::onDestroy() { instance.withdraw(this); }

void Cross_Promo_Handler::readSettings() {
    // What enables the dialog: the game leaves it open, so it is a setting, on unless a
    // release turns it off.
    bool enabled = true;
    const auto table = world().resources().loadJson("settings");
    // The empty iterator is only a filler for a missing or non-object table; the condition below
    // tests the table first, so it is not compared in that case.
    const auto entry = table && table->is_object() ? table->find("crossPromo") : nlohmann::json::const_iterator{};
    if (table && table->is_object() && entry != table->end() && entry->is_object()) {
        JsonReader read(log(), "settings");
        const std::string where = "crossPromo";
        // Each setting replaces its member only if the reader returns a value; otherwise the
        // member keeps what it had.
        if (auto url = read.string(*entry, where, "configFileUrl", configFileUrl)) configFileUrl = *url;
        if (auto name = read.string(*entry, where, "descriptorFile", descriptorFileName)) {
            if (isPlainFileName(*name))
                descriptorFileName = *name;
            else
                log().write("MoreAppsPage: the descriptor file setting is not a plain file name; keeping " +
                            descriptorFileName);
        }
        if (auto seconds = read.number(*entry, where, "showAfterSeconds", showAfterSeconds))
            showAfterSeconds = *seconds;
        if (auto extra = read.boolean(*entry, where, "logOn", logOn)) logOn = *extra;
        if (auto on = read.boolean(*entry, where, "enabled", enabled)) enabled = *on;
    }
    // Written even when the settings have no crossPromo entry, so the switch is then on. A value
    // given through setStartMyCp before this point is overwritten.
    world().module<CrossPromoRun>().startMyCp = enabled;
}

// Chooses between cache and download. A cached list is shown with the icons already on disk, and
// updateUI starts the refresh at its end; a missing or unreadable one leaves _currentDesc empty
// and the download starts here. The timed offer runs beside either path and does not wait for it.
void Cross_Promo_Handler::start() {
    DataFiles& files = world().module<DataFiles>();
    if (logOn) log().write("MoreAppsPage: data path: " + (files.folder() / descriptorFileName).string());
    if (files.exists(descriptorFileName)) loadConfig();
    // A cache that no longer parses is downloaded again rather than kept for ever.
    if (_currentDesc)
        startRoutine(counted(updateUI(false)));
    else
        checkForUpdates();
    if (showAfterSeconds >= 0) startRoutine(offerLater(showAfterSeconds));
}

// Wraps the outermost routine only, so the steps it awaits are part of the same count. An early
// co_return inside `inner` still comes back here and lowers the count, which busy() relies on. The
// wait in offerLater is not wrapped and does not make the handler busy.
Routine Cross_Promo_Handler::counted(Routine inner) {
    ++running_;
    co_await std::move(inner);
    --running_;
}

Routine Cross_Promo_Handler::offerLater(float seconds) {
    co_await WaitSeconds{seconds};
    // Tested after the wait, because in the meantime the dialog may have been shown by another
    // call or its scene may have gone.
    if (!world().module<CrossPromoRun>().shownThisRun && AdScreenHandler_.get()) Show_My_Cross_Promo(false);
}

// A file that cannot be read and one that does not parse end the same way, with an empty
// _currentDesc.
void Cross_Promo_Handler::loadConfig() {
    const auto text = world().module<DataFiles>().readText(descriptorFileName);
    _currentDesc = text ? parseResponse(*text, log()) : std::nullopt;
}

void Cross_Promo_Handler::checkForUpdates() {
    // Set before the routine starts, so that an updateUI pass finishing during the download does
    // not start another.
    world().module<CrossPromoRun>().updatesChecked = true;
    startRoutine(counted(DownloadJsonDescriptor()));
}

// Each failure returns before anything is stored, so the list on disk and the one in memory stay
// in use.
Routine Cross_Promo_Handler::DownloadJsonDescriptor() {
    if (configFileUrl.empty()) {
        log().write("MoreAppsPage: no descriptor address is set; nothing to download");
        co_return;
    }
    WebResponse response = co_await world().module<Web>().get(configFileUrl, kMaxDescriptorBytes);
    // An error page is no descriptor, whatever it holds, so only a success is read.
    if (!response.succeeded()) {
        log().write(fmt::format("MoreAppsPage: descriptor download failed: {}", response.error));
        co_return;
    }
    co_await updateMoreAppsPage(std::move(response.body));
}

// Replaces the cached list with a downloaded one. Parsing comes first, so a bad response changes
// neither the files nor _currentDesc.
Routine Cross_Promo_Handler::updateMoreAppsPage(std::string responseJson) {
    auto parsed = parseResponse(responseJson, log());
    if (!parsed) {
        log().write("MoreAppsPage: Error parsing downloaded descriptor file");
        co_return;
    }
    DataFiles& files = world().module<DataFiles>();
    bool forceReplace = false;
    if (files.exists(descriptorFileName)) {
        // The old length comes from memory, or from the file if nothing is loaded. Going from 5
        // apps to 3 removes icons 3 and 4; a longer new list removes none.
        int oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        if (!_currentDesc)
            if (const auto old = files.readText(descriptorFileName))
                if (const auto oldDesc = parseResponse(*old, log())) oldCount = oldDesc->AppsCount;
        // Apps that dropped off the end of the list take their icons with them.
        for (int i = parsed->AppsCount; i < oldCount; ++i) files.remove(iconFileName(i));
        // Icon files are named by position, and the new list may have another app at the same one,
        // so every usable app's icon is fetched again.
        forceReplace = true;
    } else if (logOn) {
        log().write("MoreAppsPage: First time file load");
    }
    // The text is stored as received, so the next run puts it through the same checks in
    // parseResponse.
    files.writeAtomically(descriptorFileName, responseJson);
    _currentDesc = std::move(parsed);
    co_await updateUI(forceReplace);
}

// Makes the list ready to offer: gets the icons it needs, then collects the positions of apps that
// are not installed. With `forceReplace` existing icons are downloaded anew; without it only
// absent ones are.
Routine Cross_Promo_Handler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        log().write("MoreAppsPage: desciptor is NULL");
        co_return;
    }
    log().write(std::to_string(_currentDesc->AppsCount) + "_currentDesc.AppsCount");
    // A copy: a refresh may replace the descriptor while this pass waits for an icon.
    const MoreAppsDescriptor desc = *_currentDesc;
    DataFiles& files = world().module<DataFiles>();
    // Each pass lists afresh, so an app is listed once and a position the list no longer has
    // is never offered.
    std::vector<int> notInstalled;
    for (int i = 0; i < desc.AppsCount; ++i) {
        const AppItem& app = desc.Items[static_cast<std::size_t>(i)];
        // Skipped here rather than dropped from the list, so that the positions of the other apps
        // still match their icon files.
        if (!app.usable) continue;
        if (forceReplace || !files.exists(iconFileName(i))) {
            bool succeeded = false;
            // `succeeded` is a local passed by reference across the wait; it stays alive because
            // this routine is suspended until the download returns.
            co_await downloadImage(i, app.Image_1_Url, succeeded);
            if (!succeeded) {
                log().write("MoreAppsPage: Failded to load image");
                // Left in place, the old icon would be shown beside another app's name.
                if (forceReplace) files.remove(iconFileName(i));
                // An app without an icon is left out of this pass and cannot be offered until a
                // later pass gets one.
                continue;
            }
        }
        if (!CheckAppInstallation(app.Id)) notInstalled.push_back(i);
    }
    // Put in place only after the last wait, so a dialog opened during the pass works with the
    // previous list, not a half-built one.
    Not_installed_Apps = std::move(notInstalled);
    itemData = ItemContainer{};
    // _currentDesc is tested again because the waits above may have let other code change it.
    if (desc.AppsCount > 0 && _currentDesc) {
        fill(0);
        log().write("iddd" + id);
    }
    // A forced pass comes from a download, so it must not ask for another. An unforced one asks
    // only if the run has not started one yet.
    if (!forceReplace && !world().module<CrossPromoRun>().updatesChecked) checkForUpdates();
}

// Fetches one icon and stores it only if its header passes pngSize, so a refused reply leaves the
// file on disk untouched. The address is taken by value, as the routine outlives the call that
// starts it.
Routine Cross_Promo_Handler::downloadImage(int index, std::string url, bool& succeeded) {
    succeeded = false;
    const WebResponse response = co_await world().module<Web>().get(url, kMaxIconBytes);
    std::string problem = response.succeeded() ? std::string() : response.error;
    if (problem.empty() && !pngSize(response.bytes()))
        problem = fmt::format("the icon is not a PNG image of at most {0} by {0} pixels", kMaxIconSide);
    if (!problem.empty()) {
        log().write(lastSegment(configFileUrl) + ": Error: " + problem);
        co_return;
    }
    // A failed write counts as a failed download, so the caller does not list an app whose icon
    // was not stored.
    succeeded = world().module<DataFiles>().writeAtomically(iconFileName(index), response.bytes());
}

bool Cross_Promo_Handler::CheckAppInstallation(const std::string& bundleId) {
    is_app_installed = world().module<Platform>().isAppInstalled(bundleId);
    return is_app_installed;
}

// Checks the file's header again, since it may come from an earlier run. The result is null when
// the file is missing or refused; otherwise the texture gets the path and size, and the sprite
// shares ownership of it.
std::shared_ptr<const Sprite> Cross_Promo_Handler::iconSprite(int index) const {
    DataFiles& files = world().module<DataFiles>();
    const std::string name = iconFileName(index);
    const auto bytes = files.readBytes(name);
    const auto size = bytes ? pngSize(*bytes) : std::nullopt;
    if (!size) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->file = files.folder() / name;
    texture->width = size->width;
    texture->height = size->height;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    sprite->pivot = {0.5f, 0.5f};
    return sprite;
}

// Needs a current descriptor and an index inside its list; neither is checked here. The title is
// cleaned for display, while an unusable app gives an empty id, which makes the store button do
// nothing beyond closing the dialog.
void Cross_Promo_Handler::fill(int index) {
    const AppItem& app = _currentDesc->Items[static_cast<std::size_t>(index)];
    itemData.appName = displayTitle(app.AppTitle);
    itemData.sprite = iconSprite(index);
    id = app.usable ? app.Id : std::string();
}

// Picks an app, fills the row and opens the dialog. It does nothing visible until an updateUI pass
// has listed at least one app that is not installed and the run's switch is on.
void Cross_Promo_Handler::Show_My_Cross_Promo(bool is_random_order) {
    if (Not_installed_Apps.empty() || !startMyCp()) {
        log().write("Not_Ready_Yet!!!");
        prefs().setInt(CROSS_PROMO_AVAILABLE, 0);
        return;
    }
    const int count = static_cast<int>(Not_installed_Apps.size());
    log().write(std::to_string(count));
    // Says that an app is ready to offer, not that a dialog opened: it is saved before the row and
    // the dialog are looked up.
    prefs().setInt(CROSS_PROMO_AVAILABLE, 1);
    int position = 0;
    if (is_random_order) {
        // Among all but the last entry, as the game has always chosen; a single entry is itself.
        position = count == 1 ? 0 : random().range(0, count - 1);
    } else {
        // Starts from -1, so the first call takes position 0; three apps then go 0, 1, 2, 0. If
        // the list shrank from 5 to 2 while the index was 4, then 5 >= 2 brings it back to 0.
        index_Not_installed_Apps = index_Not_installed_Apps + 1 >= count ? 0 : index_Not_installed_Apps + 1;
        position = index_Not_installed_Apps;
    }
    index_of_promo = Not_installed_Apps[static_cast<std::size_t>(position)];
    // The listed positions can come from a pass made before a shorter descriptor became current,
    // so the pick is checked against the present count.
    if (!_currentDesc || index_of_promo >= _currentDesc->AppsCount) return;
    fill(index_of_promo);
    if (Text* title = ItemView_.title.get()) title->text = itemData.appName;
    if (Image* icon = ItemView_.icon.get()) icon->sprite = itemData.sprite;
    if (AdScreenHandler* dialogs = AdScreenHandler_.get()) {
        dialogs->showDialog(0);
        // Set only when there was a dialog to open, so a call without one does not use up the
        // timed offer.
        world().module<CrossPromoRun>().shownThisRun = true;
    }
}

void Cross_Promo_Handler::_Cross_Promo_Button_Click() { getBtnAction(); }

// Closes the dialog first, so it goes away even when there is no page to open. The identifier is
// checked again right where it enters an address.
void Cross_Promo_Handler::getBtnAction() {
    if (AdScreenHandler* dialogs = AdScreenHandler_.get()) dialogs->hideDialog();
    if (id.empty() || !isStoreIdentifier(id)) return;
    world().module<Platform>().openUrl(world().module<GameSettings>().storePageUrl(id));
}

// Turns the JSON text into a descriptor or nothing. A fault in the structure, such as a missing
// field or a wrong type, refuses the whole list with a logged reason; an odd store identifier only
// marks its own app as unusable.
std::optional<MoreAppsDescriptor> Cross_Promo_Handler::parseResponse(std::string_view json, Log& log) {
    const auto fail = [&log](const std::string& why) -> std::optional<MoreAppsDescriptor> {
        log.write("MoreAppsPage: Json parse error");
        log.write("MoreAppsPage: " + why);
        return std::nullopt;
    };
    std::string problem;
    const auto root = JsonReader::parse(json, problem);
    if (!root) return fail(problem);
    if (!root->is_object()) return fail("the descriptor is not an object");
    JsonReader read;
    MoreAppsDescriptor desc;
    const auto version = read.integer(*root, "", KEY_VERSION);
    if (!version) return fail(read.problem());
    desc.Version = *version;
    // Joins to "AppsList-Android", the one list read here.
    const std::string listKey = std::string(KEY_APPLIST) + KEY_ANDROID;
    const auto list = root->find(listKey);
    if (list == root->end() || !list->is_array()) return fail(listKey + " is not a list");
    // A list of 50 is accepted and one of 51 is refused whole, not shortened.
    if (list->size() > static_cast<std::size_t>(kMaxApps))
        return fail(fmt::format("{} apps listed, more than {}", list->size(), kMaxApps));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& node = (*list)[i];
        const std::string where = JsonReader::at(listKey, i);
        if (!node.is_object()) return fail(where + " is not an object");
        const auto title = read.string(node, where, "AppTitle");
        const auto url = read.string(node, where, "Image_1_Url");
        const auto appId = read.string(node, where, "Id");
        if (!title || !url || !appId) return fail(read.problem());
        AppItem item{*title, *url, *appId, isStoreIdentifier(*appId)};
        if (!item.usable) log.write(fmt::format("MoreAppsPage: {} has no store identifier; it is not promoted", where));
        // Added even when unusable, because positions in Items must match those in the downloaded
        // list.
        desc.Items.push_back(std::move(item));
    }
    // Counted from the items read, so a loop up to AppsCount stays inside Items.
    desc.AppsCount = static_cast<std::int32_t>(desc.Items.size());
    return desc;
}

} // namespace wr
