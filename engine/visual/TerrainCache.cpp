#include "engine/visual/TerrainCache.h"

#include "engine/base/ContentHash.h"

#include <algorithm>

namespace wr {

namespace {
// The gameplay ground and the show grounds of the Zoo and the Herd, with room to spare.
constexpr std::size_t kKeptFields = 4;

std::uint64_t stampOf(const Heightfield& field) {
    ContentHash h;
    h.value(field.origin);
    h.value(field.cell);
    h.value(field.posts);
    h.bytes(field.heights.data(), field.heights.size() * sizeof(float));
    return h.result();
}
} // namespace

std::uint64_t GeneratedLand::trianglesStamp(float side) const {
    ContentHash h;
    h.value(stamp);
    h.value(side);
    return h.result();
}

GeneratedLand TerrainCache::land(const TerrainRecipe& recipe) {
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.recipe == recipe; });
    if (found != kept_.end()) {
        // Moved to the newest place, so the fields in use are the last to be let go.
        std::rotate(found, found + 1, kept_.end());
        return kept_.back().land;
    }
    ++generated_;
    auto field = std::make_shared<const Heightfield>(generateTerrain(recipe));
    const std::uint64_t stamp = stampOf(*field);
    kept_.push_back({recipe, {std::move(field), stamp}});
    if (kept_.size() > kKeptFields) kept_.erase(kept_.begin());
    return kept_.back().land;
}

} // namespace wr
