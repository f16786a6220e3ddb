#pragma once

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace wr {

// PointerEnter comes first: it is what a new event-trigger entry listens to until told.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

// The pointer as the handlers see it; positions in screen pixels, origin bottom-left.
struct PointerEventData {
    Vec2 position{};
    Vec2 pressPosition{};
    Vec2 delta{};                 // since the previous pointer event
    Ref<GameObject> hit;          // the topmost raycast target under the pointer
    Ref<GameObject> pointerPress; // the object that took the press
    Ref<GameObject> pointerDrag;  // the object that takes drags of this press
    bool dragging = false;
};

} // namespace wr
