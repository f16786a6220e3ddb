/*
 * Builds common UI pieces by creating objects, adding their components and filling in the fields.
 * createPanel and addLabel make a child and hand it to placeRect or stretchRect, which add the
 * RectTransform themselves, so those two are meant for objects that don't have one yet. The
 * returned references let the caller adjust the result further.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wr {

GameObject& createScreenCanvas(World& world, const std::string& name, float matchWidthOrHeight, int sortOrder) {
    GameObject& canvas = world.createObject(name);
    canvas.addComponent<Canvas>().sortOrder = sortOrder;
    canvas.addComponent<RectTransform>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = matchWidthOrHeight;
    return canvas;
}

RectTransform& placeRect(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rect = object.addComponent<RectTransform>();
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the whole
    // size.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& stretchRect(GameObject& object) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The anchors already span the parent, so a zero sizeDelta leaves no margin.
    rect.sizeDelta = {0, 0};
    return rect;
}

GameObject& createPanel(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                        Vec2 size, Color color) {
    GameObject& panel = world.createObject(name, &parent);
    placeRect(panel, anchor, position, size);
    panel.addComponent<Image>().color = color;
    return panel;
}

Text& addLabel(World& world, GameObject& parent, const std::string& name, const std::string& words, int fontSize) {
    GameObject& o = world.createObject(name, &parent);
    stretchRect(o);
    auto& text = o.addComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    // The label is drawn over its parent and covers it, so as a raycast target it would take the
    // parent's hits.
    text.raycastTarget = false;
    return text;
}

} // namespace wr
