#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace wr {

class LegacyAnimation;

// Plays the object's legacy clips one after another, round and round.
class Fgt_LegacyAnimSequencePlayer final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<std::string> anims;

    std::size_t currentIndex() const { return current_; }

private:
    void awake() override;
    void update() override;

    Ref<LegacyAnimation> animation_;
    std::size_t current_ = 0;
    float timer_ = 0;
};

} // namespace wr
