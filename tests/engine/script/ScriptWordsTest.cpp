/*
 * Covers the words a script uses to read the game: field selectors, operation results, saved
 * numbers and remembered values, and distance, motion and facing. One scene holds a probe whose
 * bound fields point at a label, a button and panels, plus three objects placed along the z axis.
 * Most tests are tables of script and expected failure passed to expectCases, which reloads the
 * scene for each row. Stored prefs are not rebuilt with the scene, so rows that depend on which
 * keys exist clear or delete them first.
 */
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace wr {

// An enum result is compared by the text toString gives it, so scripts write Calm or Cross and
// failures quote those same words.
enum class ProbeMood { Calm, Cross };
constexpr std::string_view toString(ProbeMood mood) { return mood == ProbeMood::Calm ? "Calm" : "Cross"; }

// A manager whose labels and panels are known only by its fields, with operations that
// answer with each kind of value a script can read.
class WordsProbe final : public Component {
public:
    WR_COMPONENT_TYPE
    static SceneInstance<WordsProbe> Instance;

    // These pointers do not own their targets. They are filled by the scene builder and stay valid
    // only while that scene's objects live.
    Text* countText = nullptr;
    Button* callButton = nullptr;
    GameObject* panel = nullptr;
    // A Ref where the other fields are plain pointers: one test destroys its target and then reads
    // the field, which must come back as pointing at nothing.
    Ref<GameObject> spare;
    // Left null by the scene builder, for the selector that must report a field pointing at
    // nothing.
    GameObject* unset = nullptr;

    int total = 0;
    void add(int n) {
        total += n;
        // The label follows the total, so a script can see the effect of a call or a click through
        // expect text. Without a label the total still changes.
        if (countText) countText->text = std::to_string(total);
    }
    int count() const { return total; }
    int plus(int n) const { return total + n; }
    float half() const { return static_cast<float>(total) / 2; }
    bool empty() const { return total == 0; }
    // The limits are strict: a total of 2 is still "few" and 3 is "many".
    std::string word() const { return total > 2 ? "many" : "few"; }
    // A total of 5 is still Calm and 6 is Cross.
    ProbeMood mood() const { return total > 5 ? ProbeMood::Cross : ProbeMood::Calm; }

private:
    void awake() override { Instance.publish(this); }
};

SceneInstance<WordsProbe> WordsProbe::Instance;
// Operations and fields share one list. Unknown field names are answered with the fields in this
// order, so the expected string "countText, callButton, panel, spare, unset" depends on it.
WR_DEFINE_COMPONENT(WordsProbe, op("add", &WordsProbe::add), op("count", &WordsProbe::count),
                    op("plus", &WordsProbe::plus), op("half", &WordsProbe::half), op("empty", &WordsProbe::empty),
                    op("word", &WordsProbe::word), op("mood", &WordsProbe::mood),
                    bindField("countText", &WordsProbe::countText), bindField("callButton", &WordsProbe::callButton),
                    bindField("panel", &WordsProbe::panel), bindField("spare", &WordsProbe::spare),
                    bindField("unset", &WordsProbe::unset))

// Walks along +z at one metre per second of game time.
class Walker final : public Component {
public:
    WR_COMPONENT_TYPE

private:
    // Moves by the frame's own time step, so at 1/60 s it covers about 0.0167 m a frame, which is
    // a speed of 1 m/s. The motion rows below are built on these numbers.
    void update() override { transform().setPosition(transform().position() + Vec3{0, 0, time().deltaTime()}); }
};
WR_DEFINE_COMPONENT(Walker)

namespace {

class ScriptWordsTest : public ::testing::Test {
protected:
    ScriptWordsTest() {
        // The builder runs again for each scene load, so it creates all objects afresh and resets
        // what an earlier script changed.
        world.registerScene("Probe", [](World& w) {
            GameObject& root = w.createObject("Root");
            auto& probe = root.addComponent<WordsProbe>();
            GameObject& hud = w.createObject("Hud", &root);
            GameObject& count = w.createObject("Count", &hud);
            probe.countText = &count.addComponent<Text>();
            probe.countText->text = "0";
            // Reachable both as a path under Root/Hud and through the probe's field. It is
            // switched off so that expect inactive has something to find.
            probe.panel = &w.createObject("Panel", &hud);
            probe.panel->setActive(false);
            probe.spare = &w.createObject("Spare.Part"); // a name with a dot is still a path
            // A button on a canvas that no path in the script names.
            GameObject& canvas = w.createObject("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>();
            GameObject& call = w.createObject("Call", &canvas);
            auto& rect = call.addComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {10, 10};
            rect.sizeDelta = {120, 40};
            auto& button = call.addComponent<Button>();
            button.targetGraphic = &call.addComponent<Image>();
            // The capture refers to the component itself and not to the local name, so it still
            // holds after the builder returns, for as long as the probe lives.
            button.onClick.add([&probe] { probe.add(1); });
            probe.callButton = &button;
            // A walker at the origin facing +z, and a post 5 m ahead of it.
            w.createObject("Walker").addComponent<Walker>();
            w.createObject("Post").transform().setPosition({0, 0, 5});
            w.createObject("Behind").transform().setPosition({0, 0, -5});
        });
        // Replaces the runner's printing with nothing, since no test here looks at printed lines.
        runner.print = [](const std::string&) {};
    }

    // "" when the script passed, else the failure as printed.
    std::string run(std::string_view script) {
        if (runner.runText("scene Probe\n" + std::string(script), "words.wrs")) return "";
        return runner.failure()->describe();
    }

    struct Case {
        const char* script;
        const char* failure; // part of the failure report, "" for a passing script
    };
    // Each script starts from a freshly loaded scene.
    void expectCases(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            const std::string found = run(c.script);
            // An empty expectation needs an exact comparison, because an empty string is a part of
            // any failure text and HasSubstr would accept it.
            if (std::string_view(c.failure).empty())
                EXPECT_EQ(found, "") << c.script;
            else
                EXPECT_THAT(found, ::testing::HasSubstr(c.failure)) << c.script;
        }
    }

    // Has to be declared before runner, which is constructed from it.
    World world;
    ScriptRunner runner{world, 1.0 / 60};
};

TEST_F(ScriptWordsTest, FieldSelectorsNameWhatAComponentPointsAt) {
    // A selector starting with # goes through the published instance, and one starting with a path
    // uses the component on that object. Both click forms reach the same button, so the label
    // shows 2. A dot does not always start a field: Spare.Part is an object name. A selector that
    // resolves to the label is reported by the label's own path, Root/Hud/Count.
    expectCases(
        {{"expect text #WordsProbe.countText == \"0\"\ncall WordsProbe.add 3\nexpect text #WordsProbe.countText == "
          "\"3\"",
          ""},
         {"expect inactive #WordsProbe.panel", ""},
         {"click #WordsProbe.callButton\nclick Root.WordsProbe.callButton\nexpect text #WordsProbe.countText == \"2\"",
          ""},
         {"click #WordsProbe.countText", "Root/Hud/Count has no Button, Toggle or EventTrigger"},
         {"expect active Root.WordsProbe.spare", ""},
         {"expect active #WordsProbe/Hud/Count\nexpect active Root/Hud/Count", ""},
         {"expect active Spare.Part", ""},
         {"call #WordsProbe.countText WordsProbe.add 1", "Root/Hud/Count has no WordsProbe component"},
         {"expect text #WordsProbe.countText == \"9\"", "words.wrs:2: expect text #WordsProbe.countText == \"9\"\n  "
                                                        "expected Root/Hud/Count to show \"9\", found \"0\""},
         {"expect active #WordsProbe.score",
          "WordsProbe has no bound field score (fields: countText, callButton, panel, spare, unset)"},
         {"expect active #WordsProbe.unset", "WordsProbe.unset of Root points at nothing"},
         {"expect active Root/Hud.WordsProbe.panel", "Root/Hud has no WordsProbe component"},
         {"expect active #Nobody.panel", "no instance of Nobody"},
         {"expect active Root/Nope.WordsProbe.panel", "no object at \"Root/Nope\""}});
}

TEST_F(ScriptWordsTest, FieldsGoneWithTheirTargetReadAsUnset) {
    // This run also loads the scene, and ASSERT stops the test if it fails, so the lookup on the
    // next line has an object to return.
    ASSERT_EQ(run("expect active #WordsProbe.spare"), "");
    world.destroy(*world.find("Spare.Part"));
    world.frame(1.0 / 60);
    // runText is called directly because run would reload the scene and create a new Spare.Part.
    // The message is the same as for a field that was never set.
    EXPECT_THAT(runner.runText("expect active #WordsProbe.spare", "t.wrs") ? "" : runner.failure()->message,
                ::testing::HasSubstr("WordsProbe.spare of Root points at nothing"));
}

TEST_F(ScriptWordsTest, ResultsOfOperationsCompareByTheirKind) {
    // The kind of the result decides the comparison. Numbers take all the operators: after adding
    // 4, plus 3 gives 7 and plus -4 gives 0. Text, bool and enum rows use == and !=, and text may
    // be written with or without quotes. For a number the right side must be a number or a
    // remembered $NAME, so "many" is refused there. Words between the operation and the operator
    // are its arguments, which is why plus without one fails on the argument count.
    expectCases(
        {{"expect result WordsProbe.count == 0\ncall WordsProbe.add 4\nexpect result WordsProbe.count == 4", ""},
         {"call WordsProbe.add 4\nexpect result Root WordsProbe.count >= 4\nexpect result WordsProbe.count < 5", ""},
         {"call WordsProbe.add 4\nexpect result WordsProbe.plus 3 == 7\nexpect result WordsProbe.plus -4 <= 0", ""},
         {"call WordsProbe.add 3\nexpect result WordsProbe.half == 1.5\nexpect result WordsProbe.half > 1", ""},
         {"expect result WordsProbe.empty == true\ncall WordsProbe.add 1\nexpect result WordsProbe.empty != true", ""},
         {"expect result WordsProbe.word == \"few\"\nexpect result WordsProbe.word != many", ""},
         {"expect result WordsProbe.mood == Calm\ncall WordsProbe.add 9\nexpect result WordsProbe.mood == Cross", ""},
         {"expect result WordsProbe.count == 2", "words.wrs:2: expect result WordsProbe.count == 2\n  "
                                                 "expected WordsProbe.count == 2, found 0"},
         {"expect result WordsProbe.half > 0.5", "expected WordsProbe.half > 0.5, found 0"},
         {"expect result WordsProbe.mood == Cross", "expected WordsProbe.mood == \"Cross\", found \"Calm\""},
         {"expect result WordsProbe.empty == false", "expected WordsProbe.empty == false, found true"},
         {"expect result WordsProbe.empty == yes", "WordsProbe.empty is true or false, not yes"},
         {"expect result WordsProbe.word < \"x\"", "WordsProbe.word is a text; it takes == or != and one value"},
         {"expect result WordsProbe.add 1 == 1", "WordsProbe.add returns nothing a script can read"},
         {"expect result WordsProbe.plus == 1", "plus takes 1 argument(s), got 0"},
         {"expect result WordsProbe.count 3", "usage: expect result [SEL] Type.operation [ARG...] OP VALUE"},
         {"expect result == 3 4", "usage: expect result"},
         {"expect result WordsProbe.count ==", "expect result takes at least 3 words after it, got 2"},
         {"expect result WordsProbe.jump == 1", "WordsProbe has no operation jump"},
         {"expect result WordsProbe.count == many", "\"many\" is neither a number nor a remembered $NAME"}});
}

TEST_F(ScriptWordsTest, SavedProgressComparesWithNumbersAndRememberedValues) {
    // A remembered value keeps the number it had when it was taken: BEFORE stays 1500 after Coins
    // becomes 1750, so $BEFORE + 250 and 2 * $BEFORE - 1250 both give 1750. It can also serve as
    // an argument of an operation. prefs-count counts keys by their beginning, so Coins is left
    // out of the Unlock_ count, and a bare number there means ==. A stored text "7" is no number
    // and fails > 5.
    expectCases(
        {{"prefs set Coins int 1500\nexpect prefs Coins > 1000\nexpect prefs Coins <= 1500\nexpect prefs Coins != 7",
          ""},
         {"prefs set Coins int 1500\nremember BEFORE prefs Coins\nprefs set Coins int 1750\n"
          "expect prefs Coins == $BEFORE + 250\nexpect prefs Coins > $BEFORE\nexpect prefs Coins == 2 * $BEFORE - 1250",
          ""},
         {"prefs set Coins int 10\nremember C prefs Coins\ncall WordsProbe.add $C\nexpect result WordsProbe.count == "
          "10",
          ""},
         {"call WordsProbe.add 6\nremember N result WordsProbe.count\nexpect result WordsProbe.plus $N == 12", ""},
         {"prefs clear\nprefs set Unlock_Zebra int 1\nprefs set Unlock_Lion int 1\nprefs set Coins int 3\n"
          "expect prefs-count Unlock_ 2\nexpect prefs-count Unlock_ >= 1\nexpect prefs-count Nothing 0",
          ""},
         {"prefs set Name str \"Zebra\"\nexpect prefs Name != \"Lion\"", ""},
         {"prefs set Coins int 1500\nremember BEFORE prefs Coins\nprefs set Coins int 1600\n"
          "expect prefs Coins == $BEFORE + 250",
          "words.wrs:5: expect prefs Coins == $BEFORE + 250\n  expected Coins == $BEFORE + 250 (= 1750), found 1600"},
         {"prefs set Coins int 5\nexpect prefs Coins > 5", "expected Coins > 5, found 5"},
         {"prefs delete Coins\nexpect prefs Coins > 5", "expected Coins > 5, found no such key"},
         {"prefs set Name str \"7\"\nexpect prefs Name > 5", "expected Name > 5, found \"7\""},
         {"prefs set Coins int 1\nexpect prefs Coins == $NOTHING", "nothing is remembered as $NOTHING"},
         {"prefs set Coins int 1\nexpect prefs Coins == 1 +", "a value is missing after +"},
         {"prefs set Coins int 1\nexpect prefs Coins == 1 / 2", "\"/\" is no arithmetic (+, - or *)"},
         {"prefs set Coins int 1\nexpect prefs Coins is 1",
          "usage: expect prefs KEY missing | expect prefs KEY OP VALUE"},
         {"prefs clear\nprefs set Unlock_A int 1\nexpect prefs-count Unlock_ 2",
          "expected the count of keys starting with Unlock_ == 2, found 1"},
         {"expect prefs-count Unlock_", "expect prefs-count takes at least 2 words after it, got 1"},
         {"prefs delete Gone\nremember G prefs Gone", "Gone is not stored, so there is nothing to remember"},
         {"prefs set Name str \"x\"\nremember G prefs Name", "Name holds the text \"x\"; only integers are remembered"},
         {"remember $G prefs Coins", "\"$G\" is no name for a remembered value"},
         {"remember G result WordsProbe.word", "WordsProbe.word does not return an integer"},
         {"remember G coins Coins", "usage: remember NAME prefs KEY"}});
}

TEST_F(ScriptWordsTest, PlacesMotionAndFacingReadTheLastFrame) {
    // Motion and speed compare the last two frames, so a script must run a frame first or the step
    // fails. One frame moves the walker 0.0167 m, reported as 0.02 m, at a speed of 1. It starts 5
    // m from Post, and a wait of 1 s brings it to about 4 m. Facing needs two different spots:
    // Post lies straight ahead at 0°, Behind at 180°, and the walker against itself has no
    // direction.
    expectCases(
        {{"frames 1\nexpect moving Walker\nexpect still Post\nexpect speed Walker > 0.9\nexpect speed Walker < 1.1",
          ""},
         {"expect distance Walker Post == 5\nexpect distance Walker Post < 5.5\nwait 1\nexpect distance Walker Post < "
          "4.1",
          ""},
         {"expect facing Walker Post", ""},
         {"frames 1\nexpect speed Post == 0", ""},
         {"expect moving Walker", "Walker has not lived through a whole frame of this script yet"},
         {"frames 1\nexpect still Walker", "expected Walker still over the last frame, found it moved 0.02 m"},
         {"frames 1\nexpect moving Post", "expected Post moving over the last frame, found it moved 0 m"},
         {"frames 1\nexpect speed Walker > 2", "expected the speed of Walker (m/s) > 2, found 1"},
         {"expect distance Walker Post > 6", "expected the distance from Walker to Post > 6, found 5"},
         {"expect distance Walker Nope < 1", "no object at \"Nope\""},
         {"expect distance Walker Post 6", "expect distance takes 4 words after it, got 3"},
         {"expect distance Walker Post about 6", "\"about\" is no comparison"},
         {"expect facing Walker Behind", "expected Walker to face Behind (within 45°), found it turned 180° away"},
         {"expect facing Walker Walker", "they stand at the same spot"}});
}

} // namespace
} // namespace wr
