#pragma once

#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace wr {

// Something a canvas draws in its object's rectangle. While its object is active and the
// component enabled it is drawn and, if raycastTarget, can be hit by the pointer; hits are
// by rectangle, so a transparent graphic still catches the pointer.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

} // namespace wr
