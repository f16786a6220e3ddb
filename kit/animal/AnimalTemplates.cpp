/*
 * Builds complete animals in code from one constant table of kinds. A template pairs an object
 * name with a builder; running it looks up the kind's row, shrinks the body for a young animal,
 * then assembles the root object with its model, pose, controller, animator, collider, agent and
 * health bar. The role decides the tag, the nature, and whether AI or riding parts are added. The
 * body comes first, because its layout places the collider, the bar and the seat. Nothing is kept
 * between builds here; the table is read-only and animator controllers come from a module of the
 * world.
 */
#include "kit/animal/AnimalTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Billboard.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "kit/animal/AnimalAI.h"
#include "kit/animal/AnimalController.h"
#include "kit/animal/AnimalPose.h"
#include "kit/animal/ControllerInput.h"
#include "kit/animal/MountAI.h"
#include "kit/animal/Mountable.h"

#include <array>
#include <cassert>
#include <string>

namespace wr {

namespace {

using N = AnimalName;
using Nature = AnimalNature;

constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1}; }

// Sizes in metres (body width, height, length; legs; neck; head), speeds in metres per
// second (walk, trot, run). Big cats and horses jump; the giraffe stands tallest, the
// elephant is the bulkiest, the spider fits under a hoof.
// clang-format off
// name, nature, very fearful, {body size, legs, leg count, neck, head, body primitive, colour, cart},
// walk, trot, run, health, attack damage, can jump
constexpr std::array<AnimalKindInfo, kAnimalNameCount> kKinds = {{
    {N::Horse1,   Nature::Calmful, false, {{0.7f, 0.8f, 1.8f},   1.0f,  4, 0.7f,  0.45f, PrimitiveShape::Box,    rgb(0.45f, 0.3f, 0.15f)},  2.0f, 5.0f, 10.0f, 100, 10, true},
    {N::Gazelle,  Nature::Fearful, true,  {{0.35f, 0.4f, 0.9f},  0.6f,  4, 0.35f, 0.25f, PrimitiveShape::Box,    rgb(0.8f, 0.6f, 0.35f)},   2.0f, 6.0f, 12.0f, 40,  3,  true},
    {N::Gorilla,  Nature::Harmful, false, {{0.9f, 1.0f, 0.8f},   0.5f,  4, 0.0f,  0.45f, PrimitiveShape::Box,    rgb(0.2f, 0.2f, 0.22f)},   1.5f, 3.5f, 6.0f,  180, 25, false},
    {N::Cougar,   Nature::Harmful, false, {{0.4f, 0.45f, 1.2f},  0.45f, 4, 0.1f,  0.3f,  PrimitiveShape::Box,    rgb(0.75f, 0.6f, 0.4f)},   1.8f, 5.0f, 11.0f, 90,  15, true},
    {N::Leopard,  Nature::Harmful, false, {{0.4f, 0.45f, 1.2f},  0.5f,  4, 0.1f,  0.3f,  PrimitiveShape::Box,    rgb(0.85f, 0.7f, 0.3f)},   1.8f, 5.5f, 12.0f, 90,  16, true},
    {N::Buffalo,  Nature::Harmful, false, {{1.0f, 1.0f, 2.2f},   0.7f,  4, 0.0f,  0.6f,  PrimitiveShape::Box,    rgb(0.25f, 0.2f, 0.18f)},  1.5f, 4.0f, 8.0f,  250, 25, false},
    {N::SingleHorseCart, Nature::Calmful, false, {{0.7f, 0.8f, 1.8f}, 1.0f, 4, 0.7f, 0.45f, PrimitiveShape::Box, rgb(0.5f, 0.35f, 0.2f), true}, 1.8f, 4.0f, 7.0f, 150, 5, false},
    {N::Tiger,    Nature::Harmful, false, {{0.55f, 0.6f, 1.7f},  0.6f,  4, 0.1f,  0.4f,  PrimitiveShape::Box,    rgb(0.9f, 0.5f, 0.1f)},    2.0f, 5.5f, 12.0f, 150, 22, true},
    {N::Giraffe,  Nature::Fearful, false, {{0.8f, 0.9f, 1.6f},   1.8f,  4, 2.0f,  0.4f,  PrimitiveShape::Box,    rgb(0.85f, 0.7f, 0.35f)},  1.5f, 4.0f, 8.0f,  180, 10, false},
    {N::Zebra,    Nature::Fearful, true,  {{0.6f, 0.7f, 1.6f},   0.9f,  4, 0.6f,  0.4f,  PrimitiveShape::Box,    rgb(0.9f, 0.9f, 0.9f)},    2.0f, 5.0f, 10.0f, 80,  6,  false},
    {N::Hyena,    Nature::Harmful, false, {{0.4f, 0.5f, 1.1f},   0.55f, 4, 0.2f,  0.3f,  PrimitiveShape::Box,    rgb(0.6f, 0.5f, 0.35f)},   1.8f, 5.0f, 10.0f, 70,  12, false},
    {N::Elephant, Nature::Calmful, false, {{1.8f, 1.8f, 3.2f},   1.4f,  4, 0.0f,  1.0f,  PrimitiveShape::Box,    rgb(0.5f, 0.5f, 0.52f)},   1.2f, 3.0f, 6.0f,  400, 35, false},
    {N::Crocodile, Nature::Harmful, false, {{0.6f, 0.35f, 2.6f}, 0.25f, 4, 0.0f,  0.35f, PrimitiveShape::Box,    rgb(0.25f, 0.35f, 0.15f)}, 1.0f, 2.5f, 5.0f,  160, 25, false},
    {N::Lion,     Nature::Harmful, false, {{0.6f, 0.65f, 1.7f},  0.6f,  4, 0.15f, 0.5f,  PrimitiveShape::Box,    rgb(0.8f, 0.6f, 0.3f)},    2.0f, 5.5f, 12.0f, 160, 24, true},
    {N::Lioness,  Nature::Harmful, false, {{0.5f, 0.55f, 1.5f},  0.6f,  4, 0.15f, 0.38f, PrimitiveShape::Box,    rgb(0.85f, 0.68f, 0.4f)},  2.0f, 6.0f, 13.0f, 130, 20, true},
    {N::Spider,   Nature::Harmful, false, {{0.35f, 0.25f, 0.4f}, 0.15f, 8, 0.0f,  0.15f, PrimitiveShape::Sphere, rgb(0.1f, 0.1f, 0.1f)},    0.8f, 2.0f, 4.0f,  20,  4,  false},
    {N::Rhino,    Nature::Harmful, false, {{1.2f, 1.2f, 2.6f},   0.7f,  4, 0.0f,  0.7f,  PrimitiveShape::Box,    rgb(0.45f, 0.45f, 0.45f)}, 1.5f, 4.0f, 9.0f,  300, 30, false},
    {N::Horse2,   Nature::Calmful, false, {{0.7f, 0.8f, 1.8f},   1.0f,  4, 0.7f,  0.45f, PrimitiveShape::Box,    rgb(0.12f, 0.1f, 0.1f)},   2.0f, 5.0f, 10.0f, 100, 10, true},
    {N::Horse3,   Nature::Calmful, false, {{0.7f, 0.8f, 1.8f},   1.0f,  4, 0.7f,  0.45f, PrimitiveShape::Box,    rgb(0.92f, 0.9f, 0.85f)},  2.0f, 5.0f, 10.0f, 100, 10, true},
    {N::Horse4,   Nature::Calmful, false, {{0.7f, 0.8f, 1.8f},   1.0f,  4, 0.7f,  0.45f, PrimitiveShape::Box,    rgb(0.6f, 0.3f, 0.12f)},   2.0f, 5.0f, 10.0f, 100, 10, true},
    {N::Horse5,   Nature::Calmful, false, {{0.7f, 0.8f, 1.8f},   1.0f,  4, 0.7f,  0.45f, PrimitiveShape::Box,    rgb(0.55f, 0.55f, 0.55f)}, 2.0f, 5.0f, 10.0f, 100, 10, true},
}};
// clang-format on

constexpr bool rowsInValueOrder() {
    // Two swapped rows are enough to fail: with Gazelle's row first, index 0 would hold value 1.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].name) != i) return false;
    return true;
}
static_assert(rowsInValueOrder(), "animalKindInfo() indexes the table by AnimalName value");

// Metres an attack reaches beyond the front of the animal's body.
constexpr float kBiteReach = 1.0f;

// Makes two nested objects: a frame that hangs over the animal and turns as a billboard, and a
// coloured fill inside it that follows both. The height counts from the root's origin.
void addHealthBar(World& world, GameObject& root, AnimalController& controller, float height, float width) {
    GameObject& frame = world.createObject("HealthBar", &root);
    frame.transform().setLocalPosition({0, height, 0});
    frame.addComponent<Billboard>();
    GameObject& fill = world.createObject("Fill", &frame);
    auto& renderer = fill.addComponent<MeshRenderer>();
    renderer.shape = PrimitiveShape::Box;
    renderer.material = makeMaterial("HealthBar fill", rgb(0.2f, 0.85f, 0.25f));
    // The fill is scaled on x by the health share, so its own size sits on the frame.
    frame.transform().setLocalScale({width, 0.12f, 0.05f});
    // The handle names the fill, not the frame: the controller scales this object's x and reaches
    // the whole bar through its parent. With a frame 0.84 wide and 40 of 100 health, the fill's x
    // scale is 0.4 and the visible width 0.336.
    controller.healthBar.reset(&fill);
}

} // namespace

// Player and Wild both give the bare name, so the result does not tell those two roles apart; a
// zebra gives "Zebra", "Zebra Opponent" or "Zebra Young".
std::string animalObjectName(AnimalName kind, AnimalRole role) {
    std::string name(toString(kind));
    if (role == AnimalRole::Opponent) name += " Opponent";
    if (role == AnimalRole::Young) name += " Young";
    return name;
}

// Unlike the object name there is no space ("ZebraYoung"), and an opponent shares the model name
// of the other grown roles.
std::string animalModelName(AnimalName kind, AnimalRole role) {
    std::string name(toString(kind));
    if (role == AnimalRole::Young) name += "Young";
    return name;
}

namespace {

GameObject& buildAnimal(World& world, AnimalName kind, AnimalRole role) {
    const AnimalKindInfo& info = animalKindInfo(kind);
    const bool young = role == AnimalRole::Young;
    AnimalBodyShape shape = info.body;
    if (young) {
        // Works on a copy of the row's body. All four lengths take the same factor, so the
        // proportions hold; the speeds are left alone, so a young animal can keep pace with a
        // grown one of its kind.
        shape.bodySize *= kYoungAnimalScale;
        shape.legLength *= kYoungAnimalScale;
        shape.neckLength *= kYoungAnimalScale;
        shape.headSize *= kYoungAnimalScale;
    }

    // Paired with endBuild at the bottom; an early return added in between would skip the closing
    // call.
    world.beginBuild();
    GameObject& root = world.createObject(animalObjectName(kind, role));
    switch (role) {
    case AnimalRole::Player:
        root.tag = std::string(kPlayerAnimalTag);
        break;
    case AnimalRole::Opponent:
        root.tag = std::string(kEnemyAnimalTag);
        break;
    case AnimalRole::Young:
        root.tag = std::string(kPlayerAnimalChildTag);
        break;
    case AnimalRole::Wild:
        break;
    }
    const AnimalBodyLayout layout =
        buildAnimalBody(world, root, shape, animalModelName(kind, role), young ? kYoungAnimalScale : 1.0f);
    auto& pose = root.addComponent<AnimalPose>();
    // Needs the "Model" child to exist already, since the result of find is dereferenced at once.
    pose.look.reset(root.find("Model")->getComponent<SkinnedMeshRenderer>());
    // Pose and controller get the same three speeds, so clips match the gait being moved at.
    // Horse1 (2, 5, 10) shows walk below 3.5, trot below 7.5 and run from there.
    pose.walkSpeed = info.walkSpeed;
    pose.trotSpeed = info.trotSpeed;
    pose.runSpeed = info.runSpeed;

    auto& controller = root.addComponent<AnimalController>();
    controller.animalName = kind;
    // The player's animal is calm whatever its row says, even a lion; a young one follows its
    // parent; only wild animals and opponents keep the table's nature.
    controller.animalNature = role == AnimalRole::Player ? AnimalNature::Calmful
                              : young                    ? AnimalNature::PartnerParentFollower
                                                         : info.nature;
    controller.veryFearFullAnimal =
        role == AnimalRole::Wild || role == AnimalRole::Opponent ? info.veryFearFull : false;
    // Both fields are set together so that the bar starts full. A young zebra gets 80 * 0.4 = 32.
    controller.totalHealth = controller.health = young ? info.health * 0.4f : info.health;
    controller.walkSpeed = info.walkSpeed;
    controller.trotSpeed = info.trotSpeed;
    controller.runSpeed = info.runSpeed;
    controller.attackDamage = young ? info.attackDamage * 0.3f : info.attackDamage;
    // Range is measured from the animal's position, so half the body length is added first: Horse1
    // reaches 0.9 + 1.0 = 1.9 metres. The scaled shape gives a young animal less.
    controller.attackRange = shape.bodySize.z * 0.5f + kBiteReach;

    root.addComponent<Animator>().setController(animalAnimatorController(world, info.canJump));

    auto& collider = root.addComponent<BoxCollider>();
    // The box runs from the tail at -tail to the layout's front at frontZ, and from the root's
    // height up to the back. As the two ends differ, the centre shifts: with tail 0.9 and frontZ
    // 1.5 it lies at z 0.3 with length 2.4.
    const float tail = shape.bodySize.z * 0.5f;
    collider.setCenter({0, layout.backHeight * 0.5f, (layout.frontZ - tail) * 0.5f});
    collider.setSize({shape.bodySize.x, layout.backHeight, layout.frontZ + tail});
    auto& body = root.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;

    auto& agent = root.addComponent<NavMeshAgent>();
    agent.speed = info.walkSpeed;
    agent.angularSpeed = 240;

    // The minimum keeps the bar readable on narrow animals: a gazelle's 0.35 * 1.2 = 0.42 becomes
    // 0.6, while an elephant gets 2.16.
    addHealthBar(world, root, controller, layout.topHeight + 0.4f, std::max(0.6f, shape.bodySize.x * 1.2f));
    // Every animal but the player's own decides for itself by its nature: wanders, goes for
    // the player, flees, or follows its parent.
    if (role != AnimalRole::Player) root.addComponent<AnimalAI>();

    // Any grown horse can be ridden, also one that stands about in a scene.
    const bool rideable = role == AnimalRole::Player ||
                          (role == AnimalRole::Wild && (isHorse(kind) || kind == AnimalName::SingleHorseCart));
    // The player's animal is rideable whatever its kind; opponents and young never are, even
    // horses. A wild horse therefore carries both AnimalAI and MountAI.
    if (rideable) {
        GameObject& seat = world.createObject("MountPoint", &root);
        seat.transform().setLocalPosition({0, layout.backHeight, 0});
        auto& mount = root.addComponent<Mountable>();
        mount.mountPoint.reset(&seat);
        root.addComponent<MountAI>();
        // Starts disabled, so the joystick does not steer an animal merely because it was built.
        root.addComponent<ControllerInput>().setEnabled(false);
    }
    world.endBuild();
    return root;
}

} // namespace

const AnimalKindInfo& animalKindInfo(AnimalName kind) {
    const auto i = static_cast<std::size_t>(kind);
    assert(i < kKinds.size());
    // With asserts compiled out, a value outside the enumeration falls back to row 0, Horse1. A
    // negative value becomes a huge index and is caught by the same test.
    return kKinds[i < kKinds.size() ? i : 0];
}

// Nothing is built until the function is called, and each call builds another animal. Kind and
// role are captured by value, so the template may outlive this call. The explicit reference return
// type matters: without it the lambda would return the object by value.
ObjectTemplate animalTemplate(AnimalName kind, AnimalRole role) {
    return {animalObjectName(kind, role),
            [kind, role](World& world) -> GameObject& { return buildAnimal(world, kind, role); }};
}

std::shared_ptr<const AnimatorController> animalAnimatorController(World& world, bool canJump) {
    return world.module<AnimatorControllers>().load(canJump ? kAnimalWithJumpController : kAnimalController);
}

} // namespace wr
