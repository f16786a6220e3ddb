#include "game/ui/motion/MoveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace wr {

WR_DEFINE_COMPONENT(MoveAnimation)

void MoveAnimation::onEnable() {
    auto& tweens = world().module<Tweens>();
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) {
        transform().setLocalPosition(startPos);
        tweens.moveLocal(gameObject(), moveTo, animTime).setEase(Ease::Spring).setDelay(delay);
        return;
    }
    const Vec2 from{startPos.x, startPos.y};
    const Vec2 to{moveTo.x, moveTo.y};
    rect->anchoredPosition = from;
    // Owned by this object, so cancelling its tweens or destroying it ends the slide, and the
    // handle keeps the callback from writing to a rectangle that is gone.
    tweens
        .value(&gameObject(), 0, 1, animTime,
               [target = Ref<RectTransform>(rect), from, to](float progress) {
                   if (RectTransform* r = target.get()) r->anchoredPosition = from + (to - from) * progress;
               })
        .setEase(Ease::Spring)
        .setDelay(delay);
}

void MoveAnimation::onDisable() { world().module<Tweens>().cancel(gameObject()); }

} // namespace wr
