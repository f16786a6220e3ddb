/*
 * Wraps the engine's UI builders with the game's own sizes, colours and language keys. The
 * builders stack on one another: a button is a panel with a click target and a label, so a change
 * to makePanel or makeLabel reaches the buttons too.
 */
#include "game/ui/GameUi.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/audio_text/LocalizedText.h"

namespace wr {

namespace {
constexpr Vec2 kButtonSize{300, 70};
constexpr Color kButtonColor{0.2f, 0.45f, 0.8f, 1};
} // namespace

GameObject& makeCanvas(World& world, const std::string& name, int sortOrder) {
    return createScreenCanvas(world, name, 0.5f, sortOrder);
}

GameObject& makePanel(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                      Color color) {
    return createPanel(world, parent, name, anchor, position, size, color);
}

GameObject& makeCover(World& world, GameObject& parent, const std::string& name, Color color) {
    GameObject& cover = world.createObject(name, &parent);
    // Stretched rather than sized, so the cover follows its parent at any screen shape.
    stretchRect(cover);
    cover.addComponent<Image>().color = color;
    return cover;
}

Text& makeLabel(World& world, GameObject& parent, const std::string& name, const std::string& words, int fontSize,
                const std::string& key) {
    Text& text = addLabel(world, parent, name, words, fontSize);
    // Without a key the label gets no LocalizedText and simply keeps its words.
    if (!key.empty()) text.gameObject().addComponent<LocalizedText>().key = key;
    return text;
}

Button& makeButton(World& world, GameObject& parent, const std::string& name, const std::string& words, Vec2 position,
                   std::function<void()> onClick, const std::string& key) {
    GameObject& o = makePanel(world, parent, name, {0.5f, 0.5f}, position, kButtonSize, kButtonColor);
    auto& button = o.addComponent<Button>();
    // Reuses the image that came with the panel, so the panel has to be built before this step.
    button.targetGraphic = o.getComponent<Image>();
    button.onClick.add(std::move(onClick));
    makeLabel(world, o, "Label", words, 28, key);
    return button;
}

void setActiveIfSet(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
void setActiveIfSet(const Ref<Button>& button, bool active) {
    // Switches the whole object, so the label goes with the button.
    if (Button* b = button.get()) b->gameObject().setActive(active);
}

} // namespace wr
