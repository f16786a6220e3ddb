/*
 * Registers the script expectations about where objects stand: distance, moving or still, speed
 * and facing. A handler resolves its selectors first and hands back the selection error when one
 * fails; an empty string means the expectation holds. The motion checks share lastMotion, which
 * compares the present position with the one the runner noted just before the last frame, so they
 * need a frame played since the script was loaded. Their forms carry a final true, which tells the
 * runner to note positions for scripts that use them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/script/Comparison.h"
#include "engine/script/ScriptRunner.h"

#include <fmt/format.h>

#include <cmath>

namespace wr {

namespace {

using Args = std::span<const ScriptToken>;

// Less than this in one frame is standing still: settling on the ground, float noise.
constexpr float kStillMetres = 1e-3f;
constexpr float kFacingDegrees = 45;

// Rounds to centimetres before formatting, so 1.23456 becomes 123.456, then 123, and prints as
// "1.23 m".
std::string metres(double value) { return formatNumber(std::round(value * 100) / 100) + " m"; }

struct Motion {
    float metres = 0;
    float seconds = 0;
};

// How far the object went in the last frame, or the reason it cannot be told.
std::optional<Motion> lastMotion(const ScriptRunner& r, GameObject& object, std::string& error) {
    // Empty before the first frame, and also for an object that did not exist when positions were
    // noted, such as one created during the last frame.
    const auto before = r.positionBeforeLastFrame(object);
    if (!before) {
        error = fmt::format("{} has not lived through a whole frame of this script yet (wait a frame first)",
                            object.path());
        return std::nullopt;
    }
    return Motion{distance(*before, object.transform().position()), r.world().time().deltaTime()};
}

} // namespace

void ScriptRunner::addPlaceCommands() {
    addCommand("expect distance", {"expect distance SEL SEL2 OP METRES", 4, 4}, [](ScriptRunner& r, Args a) {
        std::string error;
        GameObject* from = r.select(a[0].text, error);
        if (!from) return error;
        GameObject* to = r.select(a[1].text, error);
        if (!to) return error;
        const float d = distance(from->transform().position(), to->transform().position());
        // The two selectors are used up here; the subspan leaves OP and METRES for the comparison.
        return r.checkComparison(fmt::format("the distance from {} to {}", from->path(), to->path()), Value{d},
                                 a.subspan(2));
    });
    for (const bool wantMoving : {true, false}) {
        const std::string what = wantMoving ? "moving" : "still";
        // Both handlers capture this word by copy because they outlive the loop.
        addCommand("expect " + what, {"expect " + what + " SEL", 1, 1, true},
                   [what, wantMoving](ScriptRunner& r, Args a) {
                       std::string error;
                       GameObject* object = r.select(a[0].text, error);
                       if (!object) return error;
                       const auto motion = lastMotion(r, *object, error);
                       if (!motion) return error;
                       // The bound itself is still: a move has to exceed kStillMetres to count as
                       // moving.
                       if ((motion->metres > kStillMetres) == wantMoving) return std::string{};
                       return fmt::format("expected {} {} over the last frame, found it moved {}", object->path(), what,
                                          metres(motion->metres));
                   });
    }
    addCommand("expect speed", {"expect speed SEL OP METRES_PER_SECOND", 3, 3, true}, [](ScriptRunner& r, Args a) {
        std::string error;
        GameObject* object = r.select(a[0].text, error);
        if (!object) return error;
        const auto motion = lastMotion(r, *object, error);
        if (!motion) return error;
        // Game seconds: at time scale 0 nothing moves, and a still object's speed is 0.
        const float speed = motion->seconds > 0 ? motion->metres / motion->seconds : 0;
        return r.checkComparison(fmt::format("the speed of {} (m/s)", object->path()), Value{speed}, a.subspan(1));
    });
    addCommand("expect facing", {"expect facing SEL SEL2", 2, 2}, [](ScriptRunner& r, Args a) {
        std::string error;
        GameObject* object = r.select(a[0].text, error);
        if (!object) return error;
        GameObject* other = r.select(a[1].text, error);
        if (!other) return error;
        const Vec3 forward = flat(object->transform().forward());
        const Vec3 toOther = flat(other->transform().position() - object->transform().position());
        // Both lengths divide below, so a vector near zero is reported rather than divided by.
        // When both are too short, the message names the shared spot.
        if (forward.length() < 1e-4f || toOther.length() < 1e-3f)
            return fmt::format("{} cannot face {}: {}", object->path(), other->path(),
                               toOther.length() < 1e-3f ? "they stand at the same spot"
                                                        : "it looks straight up or down");
        const float cosine = dot(forward, toOther) / (forward.length() * toOther.length());
        // Rounding can push the cosine of two aligned vectors just past 1, where acos gives NaN,
        // and a NaN angle would fail the test below.
        const float degrees = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * kRadToDeg;
        // A cosine of 0.8 is about 37° and passes; 0.5 is 60° and fails, reported as turned 60°
        // away.
        if (degrees <= kFacingDegrees) return std::string{};
        return fmt::format("expected {} to face {} (within {}°), found it turned {}° away", object->path(),
                           other->path(), formatNumber(kFacingDegrees), formatNumber(std::round(degrees)));
    });
}

} // namespace wr
