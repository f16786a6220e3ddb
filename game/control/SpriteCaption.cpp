/*
 * Compares the picture's active sprite with the last one seen and rewrites the caption when it
 * changes.
 */
#include "game/control/SpriteCaption.h"

#include "engine/ui/Image.h"
#include "game/audio_text/LocalizedText.h"

namespace wr {

WR_DEFINE_COMPONENT(SpriteCaption)

void SpriteCaption::lateUpdate() {
    const Image* picture = image.get();
    LocalizedText* words = caption.get();
    if (!picture || !words) return;
    const Sprite* now = picture->activeSprite().get();
    if (now == shown_) return;
    // Noted before the search, so a sprite without a key is looked up once and the old words stay.
    shown_ = now;
    for (const auto& [sprite, key] : keys)
        if (sprite.get() == now) {
            words->key = key;
            words->updateLocalizedText();
            return;
        }
}

} // namespace wr
