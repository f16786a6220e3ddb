/*
 * Runs the help manager's queue of control lessons on simulated time. The fixture loads a scene
 * with two buttons that each carry a lesson; a test then asks for the next lesson, lets seconds
 * pass, sends pointer events to the lifted control and checks what is on screen, where the control
 * hangs in the hierarchy and what the preferences remember. build() has to come before the other
 * helpers, because it sets the manager pointer they use. Preferences that should affect
 * registration are written before build().
 */
#include "game/help/HelpManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "game/help/ShowHelpOnEnable.h"
#include "game/ui/GameUi.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

constexpr double kFrame = 1.0 / 60;

// A canvas of two controls with lessons and the help screen, as the gameplay scene has them.
class LessonQueue : public ::testing::Test {
protected:
    World world;
    // Not owned: it points at the component made by the latest build(), so it is null before the
    // first call and changes with each reload.
    HelpManager* help = nullptr;

    void build(PriorityManager first, PriorityManager second, TriggerTypes trigger = TriggerTypes::click) {
        // The arguments are captured by value, so the builder holds its own copies whenever the
        // world runs it; help is reached through this.
        world.registerScene("Help", [=, this](World& w) {
            GameObject& canvas = makeCanvas(w, "Canvas");
            GameObject& screen = makeCover(w, canvas, "HelpScreen", Color::clear());
            help = &w.createObject("HelpManager").addComponent<HelpManager>();
            help->helpScreen.reset(&screen);
            help->helpTextOkButton.reset(&makeButton(w, screen, "OkButton", "OK", {0, 0}, [] {}).gameObject());
            // Switched off by itself and not merely through its parent, so that opening the screen
            // does not bring the button up with every lesson.
            help->helpTextOkButton->setActive(false);
            screen.setActive(false);
            // The two controls differ in name and priority alone. The names matter: the preference
            // keys checked below end in them, as in IsStartHelpShown_First.
            for (auto [name, priority] : {std::pair{"First", first}, std::pair{"Second", second}}) {
                Button& control = makeButton(w, canvas, name, name, {0, 0}, [] {});
                auto& lesson = control.gameObject().addComponent<ShowHelpOnEnable>();
                lesson.helpObject.priority = priority;
                lesson.helpObject.triggerTypes = trigger;
            }
        });
        ASSERT_TRUE(world.loadSceneNow("Help"));
        world.frame(kFrame);
    }
    void run(double seconds) { test::runFor(world, seconds, kFrame); }
    std::string shown() const {
        GameObject* control = help->shownControl();
        return control ? control->name : "";
    }
    // Looks the control up under the help screen, so it works only while that control's lesson is
    // open; otherwise the assertion ends this helper. A begin-drag goes to the first child, where
    // that kind of lesson listens.
    void use(const char* name, EventTriggerType type = EventTriggerType::PointerClick) {
        GameObject* control = world.find(std::string("Canvas/HelpScreen/") + name);
        ASSERT_NE(control, nullptr) << name;
        if (type == EventTriggerType::BeginDrag) control = control->child(0);
        control->getComponent<EventTrigger>()->onPointerEvent(type, PointerEventData{});
    }
};

TEST_F(LessonQueue, HigherPriorityFirstThenTheNextAfterTheDelay) {
    build(PriorityManager::Low, PriorityManager::High);
    EXPECT_EQ(help->waitingCount(), 2u);
    help->showHelpOfPriorityQueueItem();
    run(1.05);
    EXPECT_EQ(shown(), "Second") << "High before Low";
    EXPECT_TRUE(world.find("Canvas/HelpScreen/Second")) << "lifted onto the help screen";
    help->showHelpOfPriorityQueueItem();
    EXPECT_EQ(help->waitingCount(), 1u) << "nothing is taken while a lesson is on screen";
    use("Second");
    // The touch closes the lesson two seconds later, so 2.05 s lands just past the closing.
    run(2.05);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(world.find("Canvas/Second")) << "put back where it was";
    EXPECT_EQ(world.prefs().getInt("IsStartHelpShown_Second", 0), 1);
    // About 3.05 s after the touch the next lesson has been taken but is still in its one-second
    // opening delay; the further 1.1 s reach 4.15 s, past that delay.
    run(1.0);
    EXPECT_EQ(shown(), "") << "the next is taken a second later and opens after its own delay";
    run(1.1);
    EXPECT_EQ(shown(), "First");
}

// The level can end while a lesson is on screen or one is about to open: neither may stay
// over the end screens, and the unused control is not counted as learnt.
TEST_F(LessonQueue, TheLevelsEndClosesTheLessonOnScreenAndOpensNoOther) {
    struct Case {
        const char* name;
        double openFor; // how long the first lesson has been opening when the level ends
    };
    // The opening delay is one second: 1.05 s is just past it, 0.5 s is halfway through.
    for (const Case& c : {Case{"on screen", 1.05}, Case{"still waiting its delay", 0.5}}) {
        SCOPED_TRACE(c.name);
        build(PriorityManager::High, PriorityManager::Low);
        help->isObjectiveShown = true;
        help->showHelpOfPriorityQueueItem();
        run(c.openFor);
        help->endLessons();
        // Far longer than the opening delay and the gap between lessons together, so a lesson that
        // outlived the call would have appeared by now.
        run(5);
        EXPECT_EQ(shown(), "");
        EXPECT_FALSE(help->helpScreen->activeSelf());
        EXPECT_TRUE(world.find("Canvas/First")) << "put back where it was";
        EXPECT_EQ(world.prefs().getInt("IsStartHelpShown_First", 0), 0) << "never used, so not learnt";
    }
}

TEST_F(LessonQueue, LessonsQueuedBeforeTheObjectiveWaitToBeAskedFor) {
    build(PriorityManager::Normal, PriorityManager::Normal);
    // Several times the opening delay, so an unchanged queue of two shows that waiting alone
    // starts nothing.
    run(5);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(help->waitingCount(), 2u);
}

TEST_F(LessonQueue, AFinishedControlNeverRegistersAgainAndADisabledOneLeavesTheQueue) {
    // Has to be stored before build(), because the lessons register while the scene comes up.
    world.prefs().setInt("IsStartHelpShown_First", 1);
    build(PriorityManager::High, PriorityManager::Low);
    EXPECT_EQ(help->waitingCount(), 1u) << "only the second registered";
    // No frame runs between this and the next check: disabling the control takes its lesson off
    // the queue at once.
    world.find("Canvas/Second")->setActive(false);
    EXPECT_EQ(help->waitingCount(), 0u);
    help->showHelpOfPriorityQueueItem();
    run(2);
    EXPECT_EQ(shown(), "");
}

TEST_F(LessonQueue, TheExtraOkButtonClosesAtOnceAndATouchTwoSecondsLater) {
    build(PriorityManager::High, PriorityManager::VeryLow, TriggerTypes::ExtraOkButton);
    help->showHelpOfPriorityQueueItem();
    run(1.05);
    ASSERT_EQ(shown(), "First");
    GameObject* ok = help->helpTextOkButton.get();
    ASSERT_TRUE(ok->activeSelf());
    ok->getComponent<Button>()->onClick();
    run(0.05);
    EXPECT_EQ(shown(), "") << "OK closes at once";
    // The second lesson needs a one-second gap plus its own one-second delay, so it is open after
    // 2.1 s.
    run(2.1);
    ASSERT_EQ(shown(), "Second");
    // With this trigger type a mere pointer enter counts as the touch. The checks at 1.9 s and 2.1
    // s enclose the two-second closing delay.
    use("Second", EventTriggerType::PointerEnter);
    run(1.9);
    EXPECT_EQ(shown(), "Second");
    run(0.2);
    EXPECT_EQ(shown(), "") << "a touch closes it two seconds on";
}

TEST_F(LessonQueue, ABeginDragLessonIsFinishedOnTheControlsFirstChild) {
    build(PriorityManager::High, PriorityManager::VeryLow, TriggerTypes::BeginDrag);
    help->showHelpOfPriorityQueueItem();
    run(1.05);
    ASSERT_EQ(shown(), "First");
    // The control itself gets no trigger for a drag lesson, which is why use() sends the event to
    // its first child.
    EXPECT_EQ(world.find("Canvas/HelpScreen/First")->getComponent<EventTrigger>(), nullptr);
    use("First", EventTriggerType::BeginDrag);
    run(2.05);
    EXPECT_EQ(shown(), "");
}

} // namespace
} // namespace wr
