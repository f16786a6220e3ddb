/*
 * Tests the on-screen console that copies log messages into a text box. Messages are written to
 * the world's log, reach the console while it is enabled and not paused, and are appended with a
 * line break; the box is then cut from the front to 5000 characters. The last message is also kept
 * in a field of its own, with or without a box. Pausing, disabling, hiding and destroying the
 * console are checked by writing a line that must not arrive.
 */
#include "game/ui/debug/UpdateLogInText.h"

#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

class UpdateLogInTextTest : public ::testing::Test {
protected:
    // Declared before the references, which are initialised from objects it creates.
    World world;
    Text& box = world.createObject("Box").addComponent<Text>();
    Text& pauseLabel = world.createObject("PauseButton").addComponent<Text>();
    GameObject& consoleObject = world.createObject("Console");
    UpdateLogInText& console = consoleObject.addComponent<UpdateLogInText>();

    UpdateLogInTextTest() { console.textBox = &box; }
};

TEST_F(UpdateLogInTextTest, MirrorsEachLogLineWithALineBreak) {
    world.log().write("first");
    console.LogSomehtig("second");
    EXPECT_EQ(box.text, "first\nsecond\n");
    EXPECT_EQ(console.output, "second");
    EXPECT_EQ(console.stack, "");
}

TEST_F(UpdateLogInTextTest, KeepsExactlyTheLastFiveThousandCharacters) {
    struct Case {
        std::size_t held;
        std::size_t message;
        std::size_t expectedSize;
    };
    // The line break counts towards the limit. 4990 + 20 + 1 is 5011, so eleven old characters go;
    // 4000 + 999 + 1 is exactly 5000 and nothing is cut; a message of 6000 loses its own
    // beginning.
    for (auto c : {Case{4990, 20, 5000}, Case{4000, 999, 5000}, Case{4000, 998, 4999}, Case{0, 6000, 5000}}) {
        box.text = std::string(c.held, 'o');
        const std::string message(c.message, 'n');
        world.log().write(message);
        ASSERT_EQ(box.text.size(), c.expectedSize) << c.held << "+" << c.message;
        EXPECT_EQ(box.text.back(), '\n');
        const std::size_t newPart = std::min(c.message + 1, c.expectedSize);
        // When the message alone is too long, the offset skips its lost start: 6001 less 5000 is
        // 1001.
        EXPECT_EQ(box.text.substr(box.text.size() - newPart), (message + "\n").substr(c.message + 1 - newPart));
        // The index of the first character that is not old filler equals the number of old ones
        // kept, 4979 in the first case.
        EXPECT_EQ(box.text.find_first_not_of('o'), c.expectedSize - newPart);
    }
}

TEST_F(UpdateLogInTextTest, TrimmingNeverSplitsACharacter) {
    // One character in three UTF-8 bytes. The limit counts characters: 4999 plus the three of "ab"
    // and its break make 5002, so two whole signs are dropped and 4997 remain. Counting bytes
    // would cut far more and could leave half a sign.
    const std::string euro = "\xE2\x82\xAC";
    box.text.clear();
    for (int i = 0; i < 4999; ++i) box.text += euro;
    world.log().write("ab");
    std::string expected;
    for (int i = 0; i < 4997; ++i) expected += euro;
    EXPECT_EQ(box.text, expected + "ab\n");
}

TEST_F(UpdateLogInTextTest, PausingDropsMessagesUntilPausedAgain) {
    world.log().write("kept");
    // The label names what the next press will do, so it reads Resume while paused.
    console.PauseLog(&pauseLabel);
    EXPECT_EQ(pauseLabel.text, "Resume");
    world.log().write("dropped");
    EXPECT_EQ(box.text, "kept\n");
    EXPECT_EQ(console.output, "kept");
    console.PauseLog(&pauseLabel);
    EXPECT_EQ(pauseLabel.text, "Pause");
    world.log().write("back");
    EXPECT_EQ(box.text, "kept\nback\n");

    // ResumeLog flips the state just as PauseLog does, so this call made on a running console
    // pauses it.
    console.ResumeLog();
    world.log().write("dropped again");
    console.ResumeLog();
    world.log().write("last");
    EXPECT_EQ(box.text, "kept\nback\nlast\n");
}

TEST_F(UpdateLogInTextTest, ListensOnlyWhileEnabled) {
    console.setEnabled(false);
    world.log().write("while disabled");
    EXPECT_EQ(box.text, "");
    console.setEnabled(true);
    world.log().write("enabled");
    // Hiding the whole object must stop the listening as well, although the component's own
    // enabled flag stays on.
    consoleObject.setActive(false);
    world.log().write("while hidden");
    consoleObject.setActive(true);
    EXPECT_EQ(box.text, "enabled\n");
    world.destroyImmediate(consoleObject);
    world.log().write("after destruction"); // must not reach a destroyed listener
    EXPECT_EQ(box.text, "enabled\n");
}

TEST_F(UpdateLogInTextTest, ButtonsReachItsOperationsByName) {
    world.log().write("line");
    // The argument is the label's game object, not its Text, so the call by name has to find the
    // Text component on it.
    const std::vector<Value> label{Ref<GameObject>(&pauseLabel.gameObject())};
    ASSERT_TRUE(consoleObject.sendMessage("PauseLog", label));
    EXPECT_EQ(pauseLabel.text, "Resume");
    ASSERT_TRUE(consoleObject.sendMessage("clearAllLog"));
    EXPECT_EQ(box.text, "");
    EXPECT_TRUE(consoleObject.sendMessage("HideLogger"));
    EXPECT_TRUE(consoleObject.sendMessage("ShowLogger"));
}

TEST(UpdateLogInTextBare, WithoutATextBoxItStillKeepsTheLastMessage) {
    World world;
    auto& console = world.createObject("Console").addComponent<UpdateLogInText>();
    world.log().write("hello");
    EXPECT_EQ(console.output, "hello");
    // Neither call has a box to work on, and both must return without touching one.
    console.clearAllLog();
    console.clearFromTop();
}

} // namespace
} // namespace wr
