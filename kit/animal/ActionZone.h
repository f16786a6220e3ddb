#pragma once

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kit/animal/AnimalKinds.h"

#include <vector>

namespace wr {

class AnimalController;
class Collider;

// A place where an animal eats, drinks or swims: put it beside a trigger collider. Any
// live AnimalController whose colliders enter the trigger is in the zone (the player's
// animal in practice, as only the player's action button sets the action input). While
// no action runs here, the first animal inside with its action input set gets the
// zone's action: the zone plays it on the controller (which takes the input), turns the
// animal to the zone's facing over alignTime and raises actionStarted. The action is over
// when the animal stops it (moving, death) or leaves.
//
// The game extends a zone by connecting to actionStarted, from a class derived from it
// (its fields then follow the zone's own) or from a component beside it; it later calls
// invokeActionEvent, which raises the zone's own actionEvent, and may remove the zone with
// removeZone. Only the zone raises its events.
class ActionZone : public Component {
public:
    WR_COMPONENT_TYPE

    ActionKind action = ActionKind::Eat;
    // Seconds between the start of the action and the zone's own action event; waited by
    // whatever extends the zone (the zone itself only carries it).
    float actionDelay = 0;
    bool alignAnimal = true;
    float alignTime = 0.3f; // seconds of scaled time; 0 turns the animal at once

    // The action listener: the zone has started its action for this animal.
    OwnedSignal<ActionZone, AnimalController&> actionStarted;
    // The zone's own action event, raised by invokeActionEvent.
    OwnedSignal<ActionZone, AnimalController&> actionEvent;

    // The animal whose action runs here, else the first that entered and is still inside;
    // null when the zone is empty.
    AnimalController* animalInZone() const;
    bool isActionRunning() const { return static_cast<bool>(acting_); }
    void invokeActionEvent(AnimalController& animal);
    // Destroys the zone's object `delaySeconds` of scaled time from now (at the end of
    // this frame for 0).
    void removeZone(float delaySeconds);

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

protected:
    void update() override;

private:
    struct Visitor {
        Ref<AnimalController> animal;
        int touching = 0; // colliders of the animal inside the trigger
    };

    void startAction(AnimalController& animal);
    void align(AnimalController& animal, float deltaTime);
    void forget(const AnimalController* animal);

    std::vector<Visitor> inside_;
    Ref<AnimalController> acting_;
    float alignLeft_ = 0; // seconds of the turn still to go
};

} // namespace wr
