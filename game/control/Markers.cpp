/*
 * Holds just the component definitions of three classes, with no method bodies.
 */
#include "game/control/CommonOnScreenControl.h"
#include "game/control/PartnerChildrenManager.h"
#include "game/control/PlayAnimalResp.h"

namespace wr {

WR_DEFINE_COMPONENT(CommonOnScreenControl)
WR_DEFINE_COMPONENT(PartnerChildrenManager)
WR_DEFINE_COMPONENT(PlayAnimalResp)

} // namespace wr
