/*
 * Builds the promotion dialog from code: a shade over the canvas, a box with a heading, one
 * clickable app row and a close button. The row's title, icon and button are collected in an
 * ItemView, which the run's Cross_Promo_Handler receives and fills when it picks an app. Both
 * buttons reach their targets through Refs that are resolved at the click.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/services/AdScreenHandler.h"
#include "game/services/Cross_Promo_Handler.h"

namespace wr {

namespace {
constexpr Color kPromoShade{0, 0, 0, 0.6f};
constexpr Color kBox{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kRow{0.2f, 0.45f, 0.8f, 1};

// Expects `o` to have its Image already, as the button takes that image for its target graphic.
Button& button(GameObject& o) {
    auto& b = o.addComponent<Button>();
    b.targetGraphic = o.getComponent<Image>();
    return b;
}
} // namespace

Cross_Promo_Handler& Cross_Promo_Handler::addTo(World& world, GameObject& canvas) {
    auto& dialogs = world.createObject("AdScreenHandler").addComponent<AdScreenHandler>();
    GameObject& dialog = world.createObject("CrossPromoDialog", &canvas);
    stretchRect(dialog);
    dialog.addComponent<Image>().color = kPromoShade;
    GameObject& frame = createPanel(world, dialog, "Box", {0.5f, 0.5f}, {0, 0}, {640, 420}, kBox);
    GameObject& heading = createPanel(world, frame, "Title", {0.5f, 1}, {0, -45}, {600, 60}, Color::clear());
    addLabel(world, heading, "Text", "More games from us", 34);

    ItemView view;
    GameObject& row = createPanel(world, frame, "AppButton", {0.5f, 0.5f}, {0, 0}, {560, 180}, kRow);
    Button& open = button(row);
    GameObject& icon = createPanel(world, row, "Icon", {0, 0.5f}, {95, 0}, {150, 150}, Color::white());
    // The icon lies over part of the row, so it leaves pointer hits there to the row's button.
    icon.getComponent<Image>()->raycastTarget = false;
    GameObject& name = world.createObject("AppTitle", &row);
    placeRect(name, {0, 0.5f}, {370, 0}, {370, 150});
    view.title.reset(&addLabel(world, name, "Text", "", 30));
    view.icon.reset(icon.getComponent<Image>());
    view.button.reset(&open);

    GameObject& close =
        createPanel(world, frame, "CloseButton", {0.5f, 0}, {0, 60}, {240, 64}, Color{0.35f, 0.35f, 0.4f, 1});
    addLabel(world, close, "Label", "Not now", 28);
    // The closure keeps a Ref, not a reference, so a click after the dialog handler is gone does
    // nothing.
    const Ref<AdScreenHandler> owner(&dialogs);
    button(close).onClick.add([owner] {
        if (AdScreenHandler* d = owner.get()) d->hideDialog();
    });
    // The promotion handler asks for dialog 0, and this is the first entry added to the new
    // AdScreenHandler.
    dialogs.dialogAnimator.emplace_back(&dialog);

    // The view is copied into the handler, so its three Refs must be set before this call.
    Cross_Promo_Handler& handler = ensureIn(world, view, &dialogs);
    const Ref<Cross_Promo_Handler> promo(&handler);
    open.onClick.add([promo] {
        if (Cross_Promo_Handler* h = promo.get()) h->_Cross_Promo_Button_Click();
    });
    return handler;
}

} // namespace wr
