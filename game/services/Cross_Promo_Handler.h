#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneInstance.h"
#include "game/services/MoreAppsDescriptor.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class AdScreenHandler;
class Button;
class GameObject;
class Image;
class Log;
class Text;
class World;

// Promotes the maker's other apps. The list of apps (title, icon address, store identifier) is
// downloaded from a configured address and kept, with every icon, in the persistent data
// folder, so the next run works from the cache at once and refreshes it once. On request the
// promotion dialog shows one of the listed apps that is not installed, and its button opens
// that app's store page. The list is outside input: its identifiers must look like store
// identifiers before they reach an address, icon files are named by position only, and the
// list and each icon are refused past a size limit. Kept across scene loads.
class Cross_Promo_Handler final : public Component {
public:
    WR_COMPONENT_TYPE

    // The dialog's app row.
    struct ItemView {
        Ref<Text> title;
        Ref<Image> icon;
        Ref<Button> button;
    };

    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";
    static constexpr const char* CROSS_PROMO_AVAILABLE = "is_cross_promo_available";

    static constexpr std::size_t kMaxDescriptorBytes = 64 * 1024;
    static constexpr std::size_t kMaxIconBytes = 512 * 1024;
    static constexpr int kMaxIconSide = 2048;
    static constexpr int kMaxApps = 50;

    static SceneInstance<Cross_Promo_Handler> instance;

    bool logOn = false;
    std::string configFileUrl;
    // Where the cached list is kept in the data folder (a setting).
    std::string descriptorFileName = "MoreAppsDescriptor.json";
    ItemView ItemView_;
    Ref<AdScreenHandler> AdScreenHandler_;
    // Seconds after a menu opens before the dialog is offered; negative: never offered by itself.
    float showAfterSeconds = 2;

    // Gives the run's handler to the scene being built, making it on the first call; a handler
    // kept from an earlier scene takes this scene's dialog instead, so one handler serves the
    // whole run (a second one would download and check everything again).
    static Cross_Promo_Handler& ensureIn(World& world, const ItemView& view, AdScreenHandler* dialogs);
    // Builds the promotion dialog (hidden) on `canvas`, with its dialog handler, and gives it to
    // the run's handler.
    static Cross_Promo_Handler& addTo(World& world, GameObject& canvas);

    void Show_My_Cross_Promo(bool is_random_order);
    void _Cross_Promo_Button_Click();
    bool CheckAppInstallation(const std::string& bundleId);

    // What the handler holds, for tests and scripts.
    const std::optional<MoreAppsDescriptor>& currentDescriptor() const { return _currentDesc; }
    const std::vector<int>& notInstalledApps() const { return Not_installed_Apps; }
    const std::string& shownAppId() const { return id; }
    int shownAppIndex() const { return index_of_promo; }
    // Downloads or checks still going.
    bool busy() const { return running_ > 0; }
    // Whether the dialog may be shown at all; set from the settings when the handler starts.
    bool startMyCp() const;
    void setStartMyCp(bool on);

    static std::optional<MoreAppsDescriptor> parseResponse(std::string_view json, Log& log);
    static std::string iconFileName(int index);

private:
    void awake() override;
    void start() override;
    void onDestroy() override;

    void readSettings();
    void checkForUpdates();
    void loadConfig();
    Routine DownloadJsonDescriptor();
    Routine updateMoreAppsPage(std::string responseJson);
    Routine updateUI(bool forceReplace);
    // Through `succeeded`, as a routine has no result of its own.
    Routine downloadImage(int index, std::string url, bool& succeeded);
    Routine offerLater(float seconds);
    Routine counted(Routine inner);
    void getBtnAction();
    std::shared_ptr<const Sprite> iconSprite(int index) const;
    void fill(int index);

    std::optional<MoreAppsDescriptor> _currentDesc;
    ItemContainer itemData;
    std::string id;
    int index_of_promo = -1;
    int index_Not_installed_Apps = -1;
    std::vector<int> Not_installed_Apps;
    bool is_app_installed = false;
    int running_ = 0;
};

} // namespace wr
