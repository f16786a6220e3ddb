/*
 * Registers the Text component and exposes setText as an operation.
 */
#include "engine/ui/Text.h"

namespace wr {

WR_DEFINE_COMPONENT(Text, op("setText", &Text::setText))

} // namespace wr
