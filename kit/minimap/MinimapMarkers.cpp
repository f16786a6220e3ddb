#include "kit/minimap/MinimapMarkers.h"

#include "kit/minimap/MinimapMarker.h"

#include <algorithm>

namespace wr {

MinimapMarker* MinimapMarkers::newest() const {
    for (auto it = markers_.rbegin(); it != markers_.rend(); ++it)
        if (MinimapMarker* marker = it->get()) return marker;
    return nullptr;
}

void MinimapMarkers::add(MinimapMarker& marker) {
    markers_.emplace_back(&marker);
    ++version_;
}

void MinimapMarkers::remove(MinimapMarker& marker) {
    // Markers of an unloaded scene read empty; they go at the same time.
    std::erase_if(markers_, [&](const Ref<MinimapMarker>& m) { return !m || m == &marker; });
    ++version_;
}

} // namespace wr
