/*
 * Frame time feeds two counters: one tells when copies are due, the other when to stop for good.
 * Each due copy is a random pick from the templates, placed at the generator, then shifted and
 * turned.
 */
#include "game/control/Cri_ContinuousPrefabGenerator.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace wr {

WR_DEFINE_COMPONENT(Cri_ContinuousPrefabGenerator)

void Cri_ContinuousPrefabGenerator::update() {
    if (stopped_) return;
    const float dt = time().deltaTime();
    intervalCounter_ += dt;
    totalCounter_ += dt;
    // Checked before any copy is made, so the frame that passes the limit makes none.
    if (stopAfter > 0 && totalCounter_ > stopAfter) {
        stopped_ = true;
        return;
    }
    // A zero interval would make copies without end in one frame.
    if (createTimeIntervals <= 0) return;
    // A long frame catches up: with an interval of 1 and 2.5 on the counter, two copies are made
    // and 0.5 carries over.
    while (intervalCounter_ > createTimeIntervals) {
        intervalCounter_ -= createTimeIntervals;
        createOne();
    }
}

void Cri_ContinuousPrefabGenerator::createOne() {
    if (createThese.empty()) return;
    Random& rnd = random();
    const ObjectTemplate& chosen =
        createThese[static_cast<std::size_t>(rnd.range(0, static_cast<int>(createThese.size())))];
    // An empty slot still uses up its interval.
    if (!chosen) return;
    GameObject& copy = world().instantiate(chosen, transform().position(), transform().rotation());
    Transform& t = copy.transform();
    const Vec3 offset{rnd.range(-x_rnd, x_rnd), rnd.range(-y_rnd, y_rnd), rnd.range(-z_rnd, z_rnd)};
    // Shifted before the random turn, so that turn does not tilt the scatter.
    t.setPosition(t.position() + t.rotation() * offset);
    const Vec3 turn{rnd.range(-x_rot_rnd, x_rot_rnd), rnd.range(-y_rot_rnd, y_rot_rnd),
                    rnd.range(-z_rot_rnd, z_rot_rnd)};
    t.setRotation(t.rotation() * Quat::fromEuler(turn));
    if (parentUnderCreator) copy.setParent(&gameObject(), true);
}

} // namespace wr
