#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/WorldModule.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace wr {

class World;

// The packaged animator controllers of a world, loaded on first request and then shared.
// Reached as world.module<AnimatorControllers>().
class AnimatorControllers final : public WorldModule {
public:
    // Where bare controller names are looked for: "ScaleUpDown" is the resource
    // "anim/ScaleUpDown", that is content/anim/ScaleUpDown.json.
    static constexpr std::string_view kFolder = "anim/";

    explicit AnimatorControllers(World& world) : world_(world) {}

    // The controller, or nothing when the resource is missing or not a well-formed
    // controller. The problem is logged on the first request only, as are all later
    // requests answered from what that one found.
    std::shared_ptr<const AnimatorController> load(std::string_view name);

    // A name without a folder gets kFolder in front; one with a folder is used as given.
    static std::string resourceName(std::string_view name);

private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded_;
};

} // namespace wr
