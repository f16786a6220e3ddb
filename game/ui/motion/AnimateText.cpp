#include "game/ui/motion/AnimateText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace wr {

WR_DEFINE_COMPONENT(AnimateText)

void AnimateText::start() {
    txt.reset(gameObject().getComponent<Text>());
    old_AplhaValue = alphaValue;
    old_Position = currentPosition();
    remembered_ = true;
}

void AnimateText::update() {
    if (alphaValue <= 0) return;
    const float dt = time().deltaTime();
    // Layout reads a UI element's place only from its anchored position, and a rectangle's
    // rotation is not part of layout, so "up" is the anchored y there.
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->anchoredPosition.y += moveSpeed * dt;
    else
        transform().setPosition(transform().position() + transform().up() * (moveSpeed * dt));
    alphaValue -= dt;
    if (Text* text = txt.get()) text->color = Color{1, 1, 1, std::max(alphaValue, 0.0f)};
    // At most 0, as the early return above: frame times that sum exactly to the start
    // opacity land on 0, and the text would stay, invisible, for good.
    if (alphaValue <= 0) gameObject().setActive(false);
}

void AnimateText::onDisable() {
    // Disabled before it ever started, there is nothing remembered to go back to.
    if (!remembered_) return;
    alphaValue = old_AplhaValue;
    placeAt(old_Position);
}

Vec3 AnimateText::currentPosition() const {
    if (auto* rect = gameObject().getComponent<RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
    return transform().position();
}

void AnimateText::placeAt(Vec3 position) {
    if (auto* rect = gameObject().getComponent<RectTransform>())
        rect->anchoredPosition = {position.x, position.y};
    else
        transform().setPosition(position);
}

} // namespace wr
