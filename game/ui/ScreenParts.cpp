/*
 * Supplies the pieces that screens share: a plain camera, the text and sound managers, a loading
 * cover and a dialog frame. The overlay and the dialog are built complete but inactive, and the
 * caller keeps the returned object to show it later.
 */
#include "game/ui/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Camera.h"
#include "game/audio_text/LocalizationKeys.h"
#include "game/audio_text/LocalizationManager.h"
#include "game/audio_text/SoundsManager.h"
#include "game/ui/GameUi.h"

namespace wr {

namespace {
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kDialogColor{0.08f, 0.1f, 0.14f, 0.94f};
constexpr float kHeadingHeight = 90;
} // namespace

GameObject& addScreenCamera(World& world, Color background) {
    GameObject& view = world.createObject("Main Camera");
    // The tag marks this as the main camera for code that looks it up by tag.
    view.tag = std::string(Camera::kMainCameraTag);
    auto& camera = view.addComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    return view;
}

void addTextAndSounds(World& world) {
    world.createObject("LocalizationManager").addComponent<LocalizationManager>();
    world.createObject("SoundsManager").addComponent<SoundsManager>().loadStandardClips();
}

GameObject& makeLoadingOverlay(World& world, GameObject& canvas, Color color) {
    GameObject& overlay = makeCover(world, canvas, "LoadingImage", color);
    makeLabel(world, overlay, "Text", "Loading...", 48, LocalizationKeys::LOADING);
    overlay.setActive(false);
    return overlay;
}

RectTransform& resizeControl(GameObject& control, Vec2 anchor, Vec2 position, Vec2 size) {
    // The control must have a RectTransform, because the result is dereferenced without a check.
    auto& rect = *control.getComponent<RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the control's full size and not an offset
    // from a stretched parent.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

GameObject& makeDialog(World& world, GameObject& canvas, const std::string& name, const std::string& heading,
                       const std::string& key, Vec2 boxSize) {
    GameObject& cover = makeCover(world, canvas, name, kShade);
    GameObject& box = makePanel(world, cover, "Box", {0.5f, 0.5f}, {0, 0}, boxSize, kDialogColor);
    // Puts the heading 20 below the box's top: the centre lies 90 / 2 + 20 = 65 down, so it covers
    // 20 to 110, and content should start lower. The width leaves 20 on each side, so a box 600
    // wide gets a heading of 560.
    GameObject& title = makePanel(world, box, "Heading", {0.5f, 1}, {0, -kHeadingHeight * 0.5f - 20},
                                  {boxSize.x - 40, kHeadingHeight}, Color::clear());
    makeLabel(world, title, "Text", heading, 36, key);
    // Hiding the cover hides the box and heading with it; show the dialog by activating the
    // returned cover, not the box.
    cover.setActive(false);
    return cover;
}

} // namespace wr
