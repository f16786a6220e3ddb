/*
 * Checks widget components through the names that scripts use and through Image's own accessors.
 * The first test adds each listed widget to a new object and compares the type name it reports.
 * The second sends messages by name to one object with several widgets and reads the result back
 * through the C++ accessors, so name lookup, argument passing and the widget are tested together.
 * The last one covers the limits of the fill amount and the choice between two sprites.
 */
#include "engine/core/Value.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include "UiTestScene.h"

#include <functional>

namespace wr {
namespace {

// Scripts and bindings name the widgets by these; they are a stored format.
TEST(WidgetTypes, AreNamedAsScriptsAndBindingsSpellThem) {
    struct Case {
        const char* expected;
        std::function<Component&(GameObject&)> add;
    };
    // The lambdas spell out Component& because a deduced return type would drop the reference and
    // return a copy.
    const Case cases[] = {
        {"RectTransform", [](GameObject& o) -> Component& { return o.addComponent<RectTransform>(); }},
        {"Canvas", [](GameObject& o) -> Component& { return o.addComponent<Canvas>(); }},
        {"CanvasScaler", [](GameObject& o) -> Component& { return o.addComponent<CanvasScaler>(); }},
        {"Text", [](GameObject& o) -> Component& { return o.addComponent<Text>(); }},
        {"Image", [](GameObject& o) -> Component& { return o.addComponent<Image>(); }},
        {"Button", [](GameObject& o) -> Component& { return o.addComponent<Button>(); }},
        {"Toggle", [](GameObject& o) -> Component& { return o.addComponent<Toggle>(); }},
        {"ToggleGroup", [](GameObject& o) -> Component& { return o.addComponent<ToggleGroup>(); }},
        {"Slider", [](GameObject& o) -> Component& { return o.addComponent<Slider>(); }},
        {"ScrollRect", [](GameObject& o) -> Component& { return o.addComponent<ScrollRect>(); }},
        {"EventTrigger", [](GameObject& o) -> Component& { return o.addComponent<EventTrigger>(); }},
    };
    World world;
    for (const Case& c : cases) {
        GameObject& o = world.createObject(c.expected);
        EXPECT_EQ(c.add(o).type().name(), c.expected);
    }
}

TEST(WidgetTypes, BoundOperationsReachTheWidgets) {
    test::UiScene ui;
    // One object carries all four widgets, so each message has to reach the one that binds its
    // name.
    GameObject& o = ui.world.createObject("Widget");
    auto& text = o.addComponent<Text>();
    auto& toggle = o.addComponent<Toggle>();
    auto& slider = o.addComponent<Slider>();
    auto& image = o.addComponent<Image>();
    // Switched off first, so that isOn() below can be true only because of the message.
    toggle.setIsOnWithoutNotify(false);
    // The values are named variables because each span points at its argument, which must outlive
    // the call.
    const Value on = true, label = std::string("Go"), half = 0.5f, tooMuch = 4.0f;
    EXPECT_TRUE(o.sendMessage("setText", std::span(&label, 1)));
    EXPECT_TRUE(o.sendMessage("setIsOn", std::span(&on, 1)));
    EXPECT_TRUE(o.sendMessage("setValue", std::span(&half, 1)));
    EXPECT_TRUE(o.sendMessage("setFillAmount", std::span(&tooMuch, 1)));
    EXPECT_EQ(text.text, "Go");
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1) << "clamped";
}

TEST(ImageTest, FillAmountIsClampedAndTheOverrideSpriteWins) {
    test::UiScene ui;
    auto& image = ui.world.createObject("Image").addComponent<Image>();
    // Each pair is the amount set and the amount read back: 0.3 passes unchanged, -1 becomes 0 and
    // 1.5 becomes 1.
    for (auto [set, expected] : {std::pair{0.3f, 0.3f}, std::pair{-1.0f, 0.0f}, std::pair{1.5f, 1.0f}}) {
        image.setFillAmount(set);
        EXPECT_FLOAT_EQ(image.fillAmount(), expected);
    }
    // The checks below compare shared pointers, so it is the sprite object that counts, not its
    // name.
    auto own = std::make_shared<const Sprite>(Sprite{"own", nullptr});
    auto closed = std::make_shared<const Sprite>(Sprite{"closed", nullptr});
    image.sprite = own;
    EXPECT_EQ(image.activeSprite(), own);
    // The override hides the own sprite without overwriting it, so setting it to null brings the
    // own one back.
    image.overrideSprite = closed;
    EXPECT_EQ(image.activeSprite(), closed);
    image.overrideSprite = nullptr;
    EXPECT_EQ(image.activeSprite(), own) << "the own sprite was kept";
}

} // namespace
} // namespace wr
