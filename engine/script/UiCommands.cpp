/*
 * Gives a script runner commands that press, toggle and drag controls and check the text an object
 * shows, and adds label texts to tree dumps. The acting commands find their control with the
 * runner's select(), then pass it, or a point on the screen, to the world's EventSystem; the text
 * check reads the Text component directly. A handler returns at the first problem, so nothing is
 * pressed before the words and the selector have been checked.
 */
#include "engine/script/UiCommands.h"

#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace wr {

void addUiCommands(ScriptRunner& runner) {
    // The form fixes the count at one word, so a[0] needs no check of its own. The answer of
    // pressControl() becomes the result of the step.
    runner.addCommand("click", {"click SEL", 1, 1}, [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        std::string error;
        GameObject* control = r.select(a[0].text, error);
        if (!control) return error;
        return r.world().module<EventSystem>().pressControl(*control);
    });
    runner.addCommand("toggle", {"toggle SEL on|off", 2, 2},
                      [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
                          // Checked first because the call below tests only for "on"; without
                          // this, a misspelt word would switch the control off.
                          if (a[1].text != "on" && a[1].text != "off") return "usage: toggle SEL on|off";
                          std::string error;
                          GameObject* control = r.select(a[0].text, error);
                          if (!control) return error;
                          return r.world().module<EventSystem>().setToggle(*control, a[1].text == "on");
                      });
    // A finger put down at the control's centre, moved by (DX, DY) screen pixels in a few
    // steps, and lifted: what a joystick or a drag lesson needs.
    runner.addCommand("drag", {"drag SEL DX DY", 3, 3},
                      [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
                          std::string error;
                          GameObject* control = r.select(a[0].text, error);
                          if (!control) return error;
                          // The pointer calls below take only a point, not the control, so the
                          // state of the control has to be tested here.
                          if (!control->activeInHierarchy()) return control->path() + " is inactive";
                          const auto* rect = control->getComponent<RectTransform>();
                          if (!rect) return control->path() + " has no RectTransform";
                          const auto dx = parseScriptNumber(a[1]);
                          const auto dy = parseScriptNumber(a[2]);
                          if (!dx || !dy) return "usage: drag SEL DX DY (pixels)";
                          EventSystem& events = r.world().module<EventSystem>();
                          // Copied before the finger goes down, so every move is measured from the
                          // starting centre even if the control follows the finger.
                          const Vec2 from = rect->screenRect().center();
                          constexpr int kSteps = 4;
                          events.pointerDown(from);
                          // With DX 100 the moves land 25, 50, 75 and 100 pixels from the start.
                          // The float factor comes first, so the division by kSteps keeps its
                          // fraction.
                          for (int i = 1; i <= kSteps; ++i)
                              events.pointerMove({from.x + static_cast<float>(*dx) * i / kSteps,
                                                  from.y + static_cast<float>(*dy) * i / kSteps});
                          events.pointerUp({from.x + static_cast<float>(*dx), from.y + static_cast<float>(*dy)});
                          return {};
                      });
    constexpr std::string_view textForm = "expect text SEL == \"TEXT\" | expect text SEL contains \"TEXT\"";
    runner.addCommand("expect text", {std::string(textForm), 3, 3},
                      [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
                          // The expected text must be quoted, so a bare word gets the usage line
                          // instead of a comparison.
                          if ((a[1].text != "==" && a[1].text != "contains") || !a[2].quoted)
                              return "usage: expect text SEL == \"TEXT\" | expect text SEL contains \"TEXT\"";
                          std::string error;
                          GameObject* object = r.select(a[0].text, error);
                          if (!object) return error;
                          const Text* label = object->getComponent<Text>();
                          if (!label) return fmt::format("{} has no Text", object->path());
                          const bool exact = a[1].text == "==";
                          if (exact ? label->text == a[2].text : label->text.find(a[2].text) != std::string::npos)
                              return {};
                          return fmt::format("expected {} {} \"{}\", found \"{}\"", object->path(),
                                             exact ? "to show" : "to contain", a[2].text, label->text);
                      });
    // The quotes keep a label with empty text, shown as "", apart from an object without a label,
    // which adds nothing.
    runner.addDescriber([](const GameObject& object) -> std::string {
        const Text* label = object.getComponent<Text>();
        return label ? "\"" + label->text + "\"" : std::string{};
    });
}

} // namespace wr
