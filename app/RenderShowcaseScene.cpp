/*
 * Builds a fixed test scene in code: a row of primitive shapes, a translucent sphere, a particle
 * fountain and a screen canvas with sample controls. The 3D part is made first, because the canvas
 * needs the fountain for its jump button. Canvas parts go through small helpers that create an
 * object, place its rectangle and add a graphic. Most of it stands still; the jump button alone
 * has a listener attached here, which counts presses and fires the fountain.
 */
#include "app/RenderShowcaseScene.h"

#include "engine/core/World.h"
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
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/RenderSettings.h"

#include <fmt/format.h>

#include <string>

namespace wr {

namespace {

// Anchored at `anchor` of the parent (and pivoted there), offset by `offset`, in canvas units.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
    // Both anchors are the same point, so `size` is the real size and does not stretch with the
    // parent. Offsets run right and up: anchor {1, 0} with offset {-40, 40} puts the lower right
    // corner 40 units in from the right and 40 up.
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return rt;
}

// The label's object is named after its parent, so "JumpButton" gets "JumpButtonLabel".
Text& label(World& world, GameObject& parent, const std::string& text, int size, Color color) {
    Text& t = addLabel(world, parent, parent.name + "Label", text, size);
    t.color = color;
    return t;
}

Image& panel(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
             Color color) {
    GameObject& o = world.createObject(name, &parent);
    place(o, anchor, offset, size);
    auto& image = o.addComponent<Image>();
    image.color = color;
    return image;
}

void buildCanvas(World& world, ParticleSystem& fountain) {
    GameObject& canvas = createScreenCanvas(world, "Canvas", 1);

    Image& banner = panel(world, canvas, "Title", {0.5f, 1}, {0, -20}, {640, 64}, {0, 0, 0, 0.45f});
    label(world, banner.gameObject(), "wildride render showcase", 34, Color::white());

    Image& bar = panel(world, canvas, "StaminaBar", {0, 1}, {24, -24}, {300, 28}, {0.1f, 0.1f, 0.1f, 0.6f});
    Image& fill = panel(world, bar.gameObject(), "Fill", {0, 0}, {0, 0}, {300, 28}, {0.95f, 0.75f, 0.15f, 1});
    // A filled image draws the part given by its fill amount, here 0.6, so a renderer that ignores
    // the amount shows a full bar.
    fill.imageType = ImageType::Filled;
    fill.setFillAmount(0.6f);

    // The bar above ends 24 + 28 = 52 units below the top edge, which leaves a gap of 18 before
    // the dial.
    Image& dial = panel(world, canvas, "Dial", {0, 1}, {24, -70}, {90, 90}, {0.3f, 0.8f, 1, 0.9f});
    dial.imageType = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    // Three quarters of a turn: 270 of 360 degrees are drawn.
    dial.setFillAmount(0.75f);

    Image& jump = panel(world, canvas, "JumpButton", {1, 0}, {-40, 40}, {200, 90}, {0.2f, 0.55f, 0.25f, 1});
    auto& jumpButton = jump.gameObject().addComponent<Button>();
    jumpButton.targetGraphic = &jump;
    Text& jumpLabel = label(world, jump.gameObject(), "Jump", 30, Color::white());
    // The label and the fountain are held through Ref and tested on each press, as either may be
    // gone by then. The count lives inside the handler, which is why the lambda is mutable: the
    // first press shows "Jumps: 1" and adds 40 particles to the steady flow.
    jumpButton.onClick.add(
        [&world, text = Ref<Text>(&jumpLabel), effect = Ref<ParticleSystem>(&fountain), jumps = 0]() mutable {
            ++jumps;
            if (text) text->setText(fmt::format("Jumps: {}", jumps));
            if (effect) effect->emit(40);
            world.log().write(fmt::format("Showcase: jump {}", jumps));
        });

    // The jump button covers 40 to 240 units from the right edge and this one 260 to 460, so 20
    // units stay free between them.
    Image& locked = panel(world, canvas, "LockedButton", {1, 0}, {-260, 40}, {200, 90}, {0.55f, 0.2f, 0.2f, 1});
    auto& lockedButton = locked.gameObject().addComponent<Button>();
    lockedButton.targetGraphic = &locked;
    // Has no click handler; it is here to show how a button that cannot be pressed looks.
    lockedButton.interactable = false;
    label(world, locked.gameObject(), "Locked", 30, Color::white());

    // The box is the toggle's background and the smaller check inside it is the mark that shows
    // its state.
    Image& box = panel(world, canvas, "StaminaToggle", {0, 0}, {40, 40}, {64, 64}, {0.95f, 0.95f, 0.95f, 1});
    Image& check = panel(world, box.gameObject(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {40, 40}, {0.15f, 0.5f, 0.2f, 1});
    auto& toggle = box.gameObject().addComponent<Toggle>();
    toggle.targetGraphic = &box;
    toggle.graphic = &check;
    // A sibling of the box, not its child. The box ends at 40 + 64 = 104, so the text starts 16
    // units further right, and the equal height of 64 keeps the two level.
    GameObject& caption = world.createObject("RunCaption", &canvas);
    place(caption, {0, 0}, {120, 40}, {200, 64});
    auto& captionText = caption.addComponent<Text>();
    captionText.text = "Run (R)";
    captionText.fontSize = 28;
    captionText.alignment = TextAnchor::MiddleLeft;
}

} // namespace

void buildRenderShowcaseScene(World& world) {
    world.module<RenderSettings>().skybox = makeMaterial("Sky", {0.3f, 0.55f, 0.9f, 1});

    GameObject& camera = world.createObject("Main Camera");
    camera.tag = std::string(Camera::kMainCameraTag);
    // Two units of drop over a distance of eight tilt the view down by about 14 degrees.
    camera.transform().setLocalPosition({0, 3, -8});
    camera.transform().lookAt({0, 1, 0});
    camera.addComponent<Camera>();

    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -30, 0});
    sun.addComponent<Light>().intensity = 1.1f;

    createPrimitive(world, "Ground", PrimitiveShape::Plane, {0, 0, 4}, {3, 1, 3}, {0.35f, 0.6f, 0.3f, 1});
    // The four solid shapes stand 2 units apart, from x = -3.2 to 2.8. This box is 1.2 high with
    // its centre at 0.6, so it rests on the ground.
    createPrimitive(world, "Box", PrimitiveShape::Box, {-3.2f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, {0.85f, 0.15f, 0.1f, 1});
    createPrimitive(world, "Sphere", PrimitiveShape::Sphere, {-1.2f, 0.6f, 0}, {1.2f, 1.2f, 1.2f},
                    {0.2f, 0.35f, 0.9f, 1});
    createPrimitive(world, "Capsule", PrimitiveShape::Capsule, {0.8f, 1, 0}, {1, 1, 1}, {0.95f, 0.8f, 0.2f, 1});
    createPrimitive(world, "Cylinder", PrimitiveShape::Cylinder, {2.8f, 1, 0}, {1, 1, 1}, {0.9f, 0.9f, 0.9f, 1});
    // An alpha of 0.4 and a place nearer the camera than the row let it test blending over what
    // lies behind.
    createPrimitive(world, "Glass", PrimitiveShape::Sphere, {1.8f, 0.5f, -2}, {1, 1, 1}, {0.6f, 0.9f, 1, 0.4f});

    GameObject& fountainObject = world.createObject("Fountain");
    fountainObject.transform().setLocalPosition({4.6f, 0.1f, 1});
    auto& fountain = fountainObject.addComponent<ParticleSystem>();
    // At 40 particles a second, each living 1.4 seconds, about 56 are in the air once the flow is
    // steady.
    fountain.rateOverTime = 40;
    fountain.startLifetime = 1.4f;

    buildCanvas(world, fountain);
}

} // namespace wr
