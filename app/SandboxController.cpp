/*
 * Carries out the sandbox scene's operations and writes their results to the log. The macro below
 * registers the public methods by name as operations, and the scene's buttons call some of the
 * same methods directly. Event connections follow the component's life: they are made when it is
 * enabled or started and released when it is disabled. Tweens and routines finish later, so a
 * method can return well before its report appears.
 */
#include "app/SandboxController.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "kit/animal/ActionZone.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalEvents.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"

#include <fmt/format.h>

namespace wr {

SceneInstance<SandboxController> SandboxController::Instance;

WR_DEFINE_COMPONENT(SandboxController, op("countSeconds", &SandboxController::countSeconds),
                    op("announceLater", &SandboxController::announceLater),
                    op("announce", &SandboxController::announce), op("setTimeScale", &SandboxController::setTimeScale),
                    op("savePoints", &SandboxController::savePoints),
                    op("reloadScene", &SandboxController::reloadScene),
                    op("pulseBadge", &SandboxController::pulseBadge),
                    op("setSlowMotion", &SandboxController::setSlowMotion),
                    op("pressAction", &SandboxController::pressAction))

void SandboxController::awake() { Instance.publish(this); }

// A new count replaces one still running, so two never log side by side. ticksCounted is not reset
// and keeps the total over all counts.
void SandboxController::countSeconds(int count) {
    stopRoutine(counting_);
    counting_ = startRoutine(countRoutine(count));
}

Routine SandboxController::countRoutine(int count) {
    // The wait comes before the report: a count of 3 logs 1, 2 and 3 after one, two and three
    // seconds. Zero or less ends at once with no report.
    for (int i = 1; i <= count; ++i) {
        co_await WaitSeconds{1};
        ++ticksCounted;
        log().write(fmt::format("Counted {}", i));
    }
}

void SandboxController::announceLater(float delay) { invoke(&SandboxController::announce, delay); }

void SandboxController::announce() { log().write("Announcement"); }

void SandboxController::setTimeScale(float scale) { time().setTimeScale(scale); }

void SandboxController::savePoints(int points) {
    // Adds to the stored total: with 10 saved, 5 more gives 15.
    prefs().setInt("SandboxPoints", prefs().getInt("SandboxPoints", 0) + points);
}

void SandboxController::reloadScene() { world().loadScene(world().activeScene()); }

} // namespace wr

namespace wr {

void SandboxController::pulseBadge() {
    GameObject* target = badge.get();
    if (!target) return;
    auto& tweens = world().module<Tweens>();
    // A press in the middle of a pulse would otherwise start from a half-grown badge, so the
    // running tween is cancelled and the scale put back to 1 first.
    tweens.cancel(*target);
    target->transform().setLocalScale(Vec3::one());
    // Half a second up to 1.5 and one ping-pong leg of half a second back.
    tweens.scale(*target, {1.5f, 1.5f, 1.5f}, 0.5f).setPingPong(1).setOnComplete([this] {
        ++pulses_;
        if (Text* label = pulseLabel.get()) label->text = fmt::format("Pulses: {}", pulses_);
        log().write("Pulse finished");
    });
}

// Off means a scale of 1, not whatever scale was set before.
void SandboxController::setSlowMotion(bool on) { time().setTimeScale(on ? 0.25f : 1.0f); }

// The sandbox stands in for the game: it hears the kit's notifications and reports them.
void SandboxController::onEnable() {
    animalDied_ = world().module<AnimalEvents>().animalDied.connect(
        [this](AnimalController& animal) { log().write(fmt::format("{} is down", toString(animal.animalName))); });
    // On the first enable start() has yet to run and will do this itself. It does not run again
    // after a disable, so later enables must connect the zones here.
    if (started_) listenToZones();
}

void SandboxController::start() {
    started_ = true;
    listenToZones();
}

void SandboxController::onDisable() {
    animalDied_.disconnect();
    zoneActions_.clear();
}

// The zones are the scene's, so they are looked up once it has started.
void SandboxController::listenToZones() {
    // Dropping the old connections first keeps an action from being reported twice.
    zoneActions_.clear();
    for (ActionZone* zone : world().findObjectsOfType<ActionZone>())
        zoneActions_.push_back(
            zone->actionStarted.connect([this, name = zone->gameObject().name](AnimalController& animal) {
                log().write(fmt::format("{} started its action at {}", toString(animal.animalName), name));
            }));
}

// Goes from the rider to its mount to the mount's controller and does nothing if a link is
// missing. It just raises the animal's flag.
void SandboxController::pressAction() {
    Rider* rider = world().findObjectOfType<Rider>();
    Mountable* mount = rider ? rider->getMount() : nullptr;
    if (auto* animal = mount ? mount->gameObject().getComponent<AnimalController>() : nullptr) animal->action = true;
}

} // namespace wr
