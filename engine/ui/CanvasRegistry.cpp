/*
 * Keeps a list of weakly held canvases and sorts the root ones into draw order afresh on each
 * request, so changes to sortOrder or the hierarchy need no notice to the registry.
 */
#include "engine/ui/CanvasRegistry.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace wr {

namespace {
// Sibling indices from the top of the hierarchy down: compared as sequences they give the
// order in which a depth-first walk meets the objects.
std::vector<int> hierarchyKey(const GameObject& object) {
    std::vector<int> key;
    // The second child of the third root gives {2, 1}, which sorts after {2} and before {3}, so a
    // parent comes before its children.
    for (const GameObject* o = &object; o; o = o->parent()) key.push_back(o->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}
} // namespace

CanvasRegistry::CanvasRegistry(World& world) : world_(world) {}

void CanvasRegistry::add(Canvas& canvas) {
    // Adding a canvas twice keeps one entry.
    if (std::none_of(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& c) { return c.get() == &canvas; }))
        canvases_.emplace_back(&canvas);
}

void CanvasRegistry::remove(const Canvas& canvas) {
    // Entries whose canvas no longer exists are dropped on the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> CanvasRegistry::rootsInDrawOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> roots;
    // Keys are built once per canvas here, not in each comparison of the sort.
    for (const auto& ref : canvases_)
        if (Canvas* c = ref.get(); c && c->isRootCanvas()) roots.push_back({c, hierarchyKey(c->gameObject())});
    std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> result;
    result.reserve(roots.size());
    for (const auto& e : roots) result.push_back(e.canvas);
    return result;
}

} // namespace wr
