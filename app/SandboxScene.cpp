/*
 * Builds the sandbox scene in code: a ground to walk on, a rider with animals and a pond, a camera
 * and light, and a canvas of controls. The controller is created first because the canvas code
 * fills in its badge and label and points the buttons at it. The buttons hold no game logic of
 * their own; each passes its event on to the controller through a Ref.
 */
#include "app/SandboxScene.h"

#include "app/SandboxController.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/RenderSettings.h"
#include "kit/animal/ActionZone.h"
#include "kit/animal/AnimalTemplates.h"
#include "kit/animal/Rider.h"

namespace wr {

void buildSandboxScene(World& world) {
    GameObject& controllerObject = world.createObject("SandboxController");
    auto& controller = controllerObject.addComponent<SandboxController>();

    // Its top face is the walkable ground at height 0.
    createPrimitive(world, "Ground", PrimitiveShape::Box, {0, -0.5f, 0}, {50, 1, 50}, {0.35f, 0.55f, 0.25f, 1})
        .addComponent<NavMeshSource>();

    // A small riding corner: the rider, a horse to mount, a zebra, and a pond to drink at.
    GameObject& player = world.createObject("Player");
    player.tag = "Player";
    // The player stands at the origin, and the horse at {2, 0, 2} is under 3 units away.
    player.transform().setLocalPosition({0, 0, 0});
    player.addComponent<Rider>();
    GameObject& body =
        createPrimitive(world, "Body", PrimitiveShape::Box, {0, 0.9f, 0}, {0.5f, 0.9f, 0.5f}, {0.8f, 0.3f, 0.3f, 1});
    // Changes the drawn shape alone, after the object has been created as a box.
    body.getComponent<MeshRenderer>()->shape = PrimitiveShape::Capsule;
    // With false, the body's position counts as an offset from the player, so its centre stays 0.9
    // above the player's feet.
    body.setParent(&player, false);
    world.instantiate(playerAnimalTemplate(AnimalName::Horse1), {2, 0, 2});
    world.instantiate(animalTemplate(AnimalName::Zebra, AnimalRole::Wild), {10, 0, 16});
    GameObject& pond = world.createObject("Pond");
    pond.transform().setLocalPosition({0, 0, 14});
    auto& water = pond.addComponent<BoxCollider>();
    // A trigger notices what enters without blocking it, so an animal can walk into the pond. The
    // box reaches from x = -3 to 3 and from z = 11 to 17.
    water.setTrigger(true);
    water.setSize({6, 2, 6});
    pond.addComponent<ActionZone>().action = ActionKind::Drink;
    // The sheet is 0.04 thick with its centre at 0.02, so its top lies just above the ground and
    // is not lost in the same plane.
    GameObject& surface =
        createPrimitive(world, "Water", PrimitiveShape::Box, {0, 0.02f, 0}, {6, 0.04f, 6}, {0.2f, 0.4f, 0.8f, 1});
    // The position is again relative to the parent, which puts the water at z = 14 with the pond
    // and not at the origin.
    surface.setParent(&pond, false);
    // Rock and tree rest on the ground, each with its centre at half its height, and both leave
    // the straight line from the player to the pond open.
    createPrimitive(world, "Rock", PrimitiveShape::Box, {3, 0.75f, 6}, {2, 1.5f, 2}, {0.5f, 0.5f, 0.5f, 1});
    createPrimitive(world, "Tree", PrimitiveShape::Box, {-4, 2, 8}, {0.6f, 4, 0.6f}, {0.45f, 0.3f, 0.15f, 1});

    GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().setLocalPosition({0, 3, -8});
    // Tilted down 12 degrees from a height of 3, the view passes about 1.3 units above the ground
    // when it reaches the player 8 units ahead.
    cameraObject.transform().setLocalEulerAngles({12, 0, 0});
    cameraObject.addComponent<Camera>();
    world.module<RenderSettings>().skybox = makeMaterial("Sky", {0.45f, 0.65f, 0.9f, 1});
    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -30, 0});
    sun.addComponent<Light>();

    GameObject& canvas = createScreenCanvas(world, "Canvas");

    GameObject& badge = createPanel(world, canvas, "Badge", {0.5f, 1}, {0, -90}, {120, 120}, {0.95f, 0.75f, 0.2f, 1});
    // The badge is for show, so pointer hits pass through it to whatever lies beneath.
    badge.getComponent<Image>()->raycastTarget = false;
    controller.badge = &badge;

    GameObject& pulse = world.createObject("PulseButton", &canvas);
    // This button and the slow-motion toggle share an anchor and are 260 wide. Their offsets of
    // -150 and 150 put them 300 apart, so 40 units stay free between them.
    placeRect(pulse, {0.5f, 0}, {-150, 80}, {260, 70});
    auto& pulseImage = pulse.addComponent<Image>();
    pulseImage.color = {0.2f, 0.45f, 0.8f, 1};
    auto& pulseButton = pulse.addComponent<Button>();
    pulseButton.targetGraphic = &pulseImage;
    // Each handler keeps its own copy of this Ref and asks it at the moment of the click, so a
    // click after the controller is gone does nothing.
    const Ref<SandboxController> owner(&controller);
    pulseButton.onClick.add([owner] {
        if (auto* c = owner.get()) c->pulseBadge();
    });
    addLabel(world, pulse, "Label", "Pulse", 28);

    GameObject& slow = world.createObject("SlowMotion", &canvas);
    placeRect(slow, {0.5f, 0}, {150, 80}, {260, 70});
    auto& slowImage = slow.addComponent<Image>();
    slowImage.color = {0.3f, 0.3f, 0.35f, 1};
    auto& toggle = slow.addComponent<Toggle>();
    toggle.targetGraphic = &slowImage;
    GameObject& check = world.createObject("Check", &slow);
    placeRect(check, {0, 0.5f}, {30, 0}, {30, 30});
    auto& checkImage = check.addComponent<Image>();
    checkImage.color = {0.3f, 0.9f, 0.4f, 1};
    // The mark lies on top of the toggle, so it must not catch the pointer in the toggle's place.
    checkImage.raycastTarget = false;
    toggle.graphic = &checkImage;
    // Starts switched off, in step with normal time, without announcing a change. The mark is
    // assigned before this, so the toggle already knows it.
    toggle.setIsOnWithoutNotify(false);
    toggle.onValueChanged.add([owner](bool on) {
        if (auto* c = owner.get()) c->setSlowMotion(on);
    });
    addLabel(world, slow, "Label", "Slow motion", 28);

    GameObject& action = world.createObject("ActionButton", &canvas);
    // Anchored to the lower right corner, so it keeps its distance from that corner at any canvas
    // size.
    placeRect(action, {1, 0}, {-120, 80}, {180, 70});
    auto& actionImage = action.addComponent<Image>();
    actionImage.color = {0.8f, 0.5f, 0.2f, 1};
    auto& actionButton = action.addComponent<Button>();
    actionButton.targetGraphic = &actionImage;
    actionButton.onClick.add([owner] {
        if (auto* c = owner.get()) c->pressAction();
    });
    addLabel(world, action, "Label", "Action", 28);

    // The starting text has the same form as the one pulseBadge() writes, so the first pulse
    // changes just the number.
    controller.pulseLabel = &addLabel(world, canvas, "PulseCount", "Pulses: 0", 32);
    auto* countRect = controller.pulseLabel->gameObject().getComponent<RectTransform>();
    // Unequal anchors stretch the label with the canvas: the full width, and a band from 66 to 74
    // percent of the height. On a canvas 1000 units high, the anchors sit at 660 and 740.
    countRect->anchorMin = {0, 0.66f};
    countRect->anchorMax = {1, 0.74f};
}

} // namespace wr
