/*
 * Steps through the list by comparing its own timer with the current clip's length.
 */
#include "game/control/Fgt_LegacyAnimSequencePlayer.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace wr {

WR_DEFINE_COMPONENT(Fgt_LegacyAnimSequencePlayer)

void Fgt_LegacyAnimSequencePlayer::awake() { animation_.reset(gameObject().getComponent<LegacyAnimation>()); }

void Fgt_LegacyAnimSequencePlayer::update() {
    LegacyAnimation* animation = animation_.get();
    if (!animation || anims.empty()) return;
    // The list is public and may have shrunk since the last frame.
    if (current_ >= anims.size()) current_ = 0;
    const std::string& clip = anims[current_];
    // A clip that stopped early is started again and timed from zero.
    if (!animation->isPlaying(clip)) {
        animation->play(clip);
        timer_ = 0;
    }
    timer_ += time().deltaTime();
    if (timer_ > animation->clipLength(clip)) {
        // With three clips, index 2 goes back to 0.
        current_ = (current_ + 1) % anims.size();
        timer_ = 0;
    }
}

} // namespace wr
