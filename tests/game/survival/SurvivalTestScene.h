#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PrefsConstants.h"
#include "game/state/SharedEnums.h"
#include "game/survival/SnakeUpgradationProperties.h"
#include "game/survival/SurvivalEvents.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace wr::survivaltest {

// 20 frames a second: every delay the tests use is a whole number of frames.
inline constexpr double kFrame = 0.05;

// A scene holding only what a survival bar needs: its fill and count, the shared settings
// (every rate 1 unless a test changes it), and ears on the bars' notices.
class BarScene {
public:
    World world;
    std::shared_ptr<SnakeUpgradationProperties> settings = std::make_shared<SnakeUpgradationProperties>();
    int failures = 0;
    std::vector<float> healing;
    std::vector<bool> speeds;
    test::LogCapture logged{world};

    explicit BarScene(GameMode mode = GameMode::RoamingMode) {
        world.prefs().setInt(PrefsConstants::SELECTED_MODE, static_cast<int>(mode));
        SurvivalEvents& events = world.module<SurvivalEvents>();
        failed_ = events.needRanOut.connect([this] { ++failures; });
        healed_ = events.healthRestored.connect([this](float amount) { healing.push_back(amount); });
        speed_ = events.runWalkChanged.connect([this](bool run) { speeds.push_back(run); });
    }

    // A manager with its bar and count, built and started; its fields are set by `author`
    // before it wakes.
    template <typename Bar, typename Author>
    Bar& add(Author author) {
        world.beginBuild();
        GameObject& ui = world.createObject(std::string(Bar::staticType().name()) + "Ui");
        ui.addComponent<RectTransform>();
        fill_ = &world.createObject("Fill", &ui).addComponent<RectTransform>();
        GameObject& count = world.createObject("Count", &ui);
        count.addComponent<RectTransform>();
        text_ = &count.addComponent<Text>();
        Bar& bar = world.createObject(std::string(Bar::staticType().name())).addComponent<Bar>();
        bar.barProperties = settings;
        author(bar, *fill_, *text_);
        world.endBuild();
        world.frame(kFrame); // starts it
        return bar;
    }

    void run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        test::runFrames(world, frames, kFrame);
    }

    std::string shown() const { return text_->text; }
    float fillWidth() const { return fill_->transform().localScale().x; }

private:
    RectTransform* fill_ = nullptr;
    Text* text_ = nullptr;
    Connection failed_, healed_, speed_;
};

} // namespace wr::survivaltest
