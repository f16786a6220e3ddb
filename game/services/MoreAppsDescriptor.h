#pragma once

#include "engine/visual/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {

// One promoted app as the downloaded list gives it.
struct AppItem {
    std::string AppTitle;
    std::string Image_1_Url;
    std::string Id;
    // False when the list gave an identifier that is no store identifier; such an app keeps its
    // place (icons are named by place) but is never downloaded, listed or linked.
    bool usable = true;
};

// The promoted-apps list, in display order.
struct MoreAppsDescriptor {
    std::int32_t AppsCount = 0;
    std::int32_t Version = 0;
    std::vector<AppItem> Items;
};

// The app the promotion dialog shows.
struct ItemContainer {
    std::shared_ptr<const Sprite> sprite;
    std::string appName;
    std::function<void()> btnAction; // not used
};

} // namespace wr
