#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace wr {

class AudioClip;
class AudioSource;
class GameObject;
class Mountable;
class NavMeshAgent;

// The player character's riding. On foot it walks with the Joystick (stick up forward,
// sideways turns). Mounting walks it to the mount, climbs on, sits it on the mount point,
// hands the Joystick to the animal's ControllerInput and sets the mount's state; the
// game hears "mounting ended" (AnimalEvents::mountingEnded) last. Dismounting undoes it
// in reverse order. Being hurt is
// the game's: its health component on this object implements Damageable.
class Rider final : public Component {
public:
    WR_COMPONENT_TYPE

    // Metres: the farthest a mount may stand for startMounting() to walk to it.
    float mountReach = 4.0f;
    // Metres per second of scaled time, on foot and on the way to a mount.
    float walkSpeed = 2.0f;
    float turnSpeed = 180.0f; // degrees per second at full steering, on foot
    // Metres from the mount at which the walk ends and the climb begins.
    float climbDistance = 1.0f;
    // Seconds of scaled time the climb onto the mount point takes.
    float climbDuration = 0.5f;
    // Metres to the mount's left where a dismounted rider stands.
    float dismountOffset = 1.2f;
    bool walkOnFoot = true;
    // The rider's voice, and the call that brings the partner animal.
    Ref<AudioSource> audioSource;
    std::shared_ptr<const AudioClip> callAnimalClip;

    // Mounts the nearest mount within mountReach that can be mounted; false when there
    // is none, or the rider is mounted or already mounting.
    bool startMounting();
    bool startMounting(Mountable& mount);
    // The same calls in the same order, without the walk and the climb (scripts, scene set-up).
    bool mountAtOnce(Mountable& mount);
    // Climbs off at once; nothing when not mounted. A mounting under way is abandoned.
    void dismount();

    bool isMounted() const { return mounted_; }
    bool isMounting() const { return static_cast<bool>(mounting_); }
    // The mount ridden now; null on foot.
    Mountable* getMount() const;
    // The mount ridden now or, on foot, the one ridden last.
    Mountable* lastMount() const { return lastMount_.get(); }
    // Plays callAnimalClip once on audioSource; nothing when either is missing.
    void playCallAnimalClip();

private:
    void start() override;
    void update() override;
    void onDisable() override;

    Routine mountRoutine(Ref<Mountable> mount);
    void beginMounting(Mountable& mount);
    void finishMounting(Mountable& mount);
    void abandonMounting();
    bool stillMountable(const Mountable& mount) const;
    bool keepMounting(Mountable* mount);
    void holdOwnWalking();
    void releaseOwnWalking();
    void walkWithJoystick(float deltaTime);

    Ref<Mountable> mount_; // being mounted or ridden
    Ref<Mountable> lastMount_;
    Ref<GameObject> footParent_; // the rider's parent before mounting, given back after
    Ref<NavMeshAgent> ownAgent_;
    bool agentHeld_ = false;
    bool agentWasEnabled_ = false;
    bool mounted_ = false;
    RoutineHandle mounting_;
};

} // namespace wr
