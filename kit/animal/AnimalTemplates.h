#pragma once

#include "engine/core/ObjectTemplate.h"
#include "kit/animal/AnimalBody.h"
#include "kit/animal/AnimalKinds.h"

#include <memory>
#include <string>
#include <string_view>

namespace wr {

struct AnimatorController;
class World;

// Tags the game tells animals apart by: opponents are what the aim fires at; the player's
// animal and its young are not counted as kills.
inline constexpr std::string_view kEnemyAnimalTag = "EnemyAnimal";
inline constexpr std::string_view kPlayerAnimalTag = "PlayerAnimal";
inline constexpr std::string_view kPlayerAnimalChildTag = "PlayerAnimalChild";

// What a template of an animal is for.
// - Player: the animal the player rides or plays: Calmful, mountable (Mountable with a
//   "MountPoint", MountAI, a ControllerInput left disabled), tagged PlayerAnimal.
// - Wild: scenery and traffic animals, with the kind's own nature; horses and the cart
//   are mountable as for Player, untagged.
// - Opponent: the same, tagged EnemyAnimal.
// - Young: half-size, PartnerParentFollower, tagged PlayerAnimalChild.
enum class AnimalRole { Player, Wild, Opponent, Young };

// One kind's authored values, one row per AnimalName in value order.
struct AnimalKindInfo {
    AnimalName name;
    AnimalNature nature; // as a wild animal or opponent
    bool veryFearFull;
    AnimalBodyShape body;
    float walkSpeed, trotSpeed, runSpeed; // metres per second
    float health;
    float attackDamage;
    bool canJump; // its animator has the "_Jump" parameter, which shows the jump button
};

const AnimalKindInfo& animalKindInfo(AnimalName kind);

// Each build makes a fresh root named after the kind ("Zebra"; "Zebra Opponent",
// "Zebra Young") with: the primitive body, an AnimalController filled from the kind's
// row, an Animator with the shared animal controller, a box collider round the body, a
// kinematic Rigidbody, a NavMeshAgent at walking speed, a "HealthBar" whose "Fill" is
// the controller's health bar, and (all but the player's) an AnimalAI.
ObjectTemplate animalTemplate(AnimalName kind, AnimalRole role = AnimalRole::Wild);

// The name a built animal's root carries: "Zebra", "Zebra Opponent", "Zebra Young".
std::string animalObjectName(AnimalName kind, AnimalRole role);
// Every length of a young animal against its parent's.
inline constexpr float kYoungAnimalScale = 0.5f;

// The model an animal of this kind and role draws: the young have their own ("ZebraYoung",
// rounder, with a bigger head and shorter legs), everyone else the kind's.
std::string animalModelName(AnimalName kind, AnimalRole role);
inline ObjectTemplate playerAnimalTemplate(AnimalName kind) { return animalTemplate(kind, AnimalRole::Player); }
inline ObjectTemplate opponentTemplate(AnimalName kind) { return animalTemplate(kind, AnimalRole::Opponent); }
inline ObjectTemplate youngAnimalTemplate(AnimalName kind) { return animalTemplate(kind, AnimalRole::Young); }

// The state names of the shared animal controller, for behaviours placed on them.
struct AnimalStates {
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kLocomotion = "Locomotion";
    static constexpr std::string_view kJump = "Jump";
    static constexpr std::string_view kAttack = "Attack";
    static constexpr std::string_view kEat = "Eat";
    static constexpr std::string_view kDrink = "Drink";
    static constexpr std::string_view kSwim = "Swim";
    static constexpr std::string_view kDamaged = "Damaged";
    static constexpr std::string_view kDeath = "Death";
};

// The packaged controllers (content/anim) of the animals that cannot jump and of those that
// can: the states Idle, Locomotion, Jump (with "_Jump" only), Attack, Eat, Drink, Swim,
// Damaged and Death over the AnimalController's parameters.
inline constexpr std::string_view kAnimalController = "Animal";
inline constexpr std::string_view kAnimalWithJumpController = "AnimalWithJump";

// One of the two, read once per world and shared by its animals; nothing (logged by the
// world's AnimatorControllers) when the content lacks it.
std::shared_ptr<const AnimatorController> animalAnimatorController(World& world, bool canJump);

} // namespace wr
