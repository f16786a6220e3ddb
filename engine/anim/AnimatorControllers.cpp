/*
 * Resolves animator controller names to shared, parsed controllers. A request is turned into a
 * resource key and looked up in the cache, and only a miss goes through the JSON loader and the
 * controller reader.
 */
#include "engine/anim/AnimatorControllers.h"

#include "engine/anim/AnimatorControllerReader.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace wr {

std::string AnimatorControllers::resourceName(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return std::string(kFolder) + std::string(name);
}

std::shared_ptr<const AnimatorController> AnimatorControllers::load(std::string_view name) {
    const std::string resource = resourceName(name);
    if (auto it = loaded_.find(resource); it != loaded_.end()) return it->second;

    std::shared_ptr<const AnimatorController> controller;
    // The resource layer has already logged a missing or unparsable file.
    if (auto document = world_.resources().loadJson(resource))
        controller = AnimatorControllerReader::read(*document, resource, world_.log());
    // A null result is stored too, so a failed resource is neither read nor reported again.
    loaded_.emplace(resource, controller);
    return controller;
}

} // namespace wr
