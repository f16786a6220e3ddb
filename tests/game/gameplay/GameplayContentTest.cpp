/*
 * Checks how loadGameplayContent turns the JSON under levels/ into GameplayContent, from two
 * sides. The PackagedContent tests share one read of the real content folder and hold it to rules
 * such as a level being winnable. The WrittenContent tests use files of their own, or none, in a
 * temporary folder, and compare both what was kept and what was logged. Both go through
 * ReadContent, which pairs the content with the log lines of its reading. The log matters as much
 * as the values, since a bad entry is dropped or defaulted without stopping the read.
 */
#include "game/gameplay/GameplayContent.h"
#include "engine/base/Log.h"
#include "engine/res/Resources.h"
#include "kit/animal/AnimalKinds.h"
#include "tests/game/gameplay/GameplayTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace wr {
namespace {

using namespace gameplaytest;

// Reads in its constructor, so a test only looks at results. log must stay declared before logged,
// which is built from it, because members are initialised in declaration order. Resources ends
// with the constructor; content and the logged lines outlast it.
struct ReadContent {
    Log log;
    test::LogCapture logged{log};
    GameplayContent content;

    explicit ReadContent(const std::filesystem::path& dir) {
        Resources resources(dir, log);
        content = loadGameplayContent(resources, log);
    }
};

// The packaged levels are authored data: these are the promises the scene and the game
// controller rely on, checked here rather than met at run time.
class PackagedContent : public ::testing::Test {
protected:
    // gtest runs this once before the suite's first test and the teardown once after its last. The
    // tests share the one result, so none of them may change it.
    static void SetUpTestSuite() { read = new ReadContent(contentDir()); }
    static void TearDownTestSuite() {
        delete read;
        read = nullptr;
    }
    static ReadContent* read;
    const GameplayContent& content() const { return read->content; }
    bool isPlayerAnimal(AnimalName kind) const {
        for (const auto& p : content().playerAnimals)
            if (p.animal == kind) return true;
        return false;
    }
    template <typename List>
    static bool contains(const List& list, AnimalName kind) {
        return std::find(list.begin(), list.end(), kind) != list.end();
    }
};
ReadContent* PackagedContent::read = nullptr;

TEST_F(PackagedContent, ReadsWithoutAComplaint) {
    // front() must not be called on an empty list. It is not, because gtest evaluates the streamed
    // message only on failure, when there is a line to show.
    EXPECT_TRUE(read->logged.lines.empty()) << read->logged.lines.front();
}

TEST_F(PackagedContent, HasTheTenLevelsThatTheSavedTotalAssumes) { EXPECT_EQ(content().levels.size(), 10u); }

TEST_F(PackagedContent, HasRoamingStartsEveryOneWithAPlaceForTheYoungAnimal) {
    ASSERT_GE(content().roamingStarts.size(), 4u);
    for (const auto& start : content().roamingStarts) EXPECT_TRUE(start.animalChild.has_value());
    EXPECT_FALSE(content().roamingObjectiveKey.empty());
    EXPECT_FALSE(content().freeObjectiveKey.empty());
}

TEST_F(PackagedContent, EveryTimedLevelHasAWholeNumberOfAtLeastOneMinute) {
    for (std::size_t i = 0; i < content().levels.size(); ++i) {
        const auto& level = content().levels[i];
        if (!level.hasTime) continue;
        EXPECT_GE(level.timeInMinutes, 1.0f) << "level " << i;
        // A fraction fails here: 2.5 floors to 2 and differs, while 2 equals its floor.
        EXPECT_EQ(level.timeInMinutes, std::floor(level.timeInMinutes))
            << "level " << i << ": the timer ends only at 0 : 00";
    }
}

TEST_F(PackagedContent, EveryLevelCanBeWon) {
    for (std::size_t i = 0; i < content().levels.size(); ++i) {
        const auto& level = content().levels[i];
        EXPECT_TRUE(isPlayerAnimal(level.playerAnimal)) << "level " << i;
        EXPECT_FALSE(level.animalsToKill.empty() && level.actions.empty() && level.destinations.empty())
            << "level " << i << " would be met at once";
        for (const auto& target : level.animalsToKill) {
            // Each spawn of the target's kind adds 1, as a bool counts as 0 or 1. For a target of
            // two zebras, spawns of zebra, zebra and lion give 2 and pass; a single zebra gives 1
            // and fails.
            int spawned = 0;
            for (const auto& spawn : level.spawns) spawned += spawn.animal == target.animalType;
            EXPECT_GE(spawned, target.countOfAnimalsToKill) << "level " << i << ": " << toString(target.animalType);
        }
        for (const auto& spawn : level.spawns)
            EXPECT_TRUE(contains(content().opponents, spawn.animal)) << "level " << i << ": " << toString(spawn.animal);
        for (const auto& action : level.actions) EXPECT_TRUE(action.zone.has_value()) << "level " << i;
        if (level.hasPlayerAnimalChild) {
            EXPECT_TRUE(level.animalChild.has_value()) << "level " << i;
            EXPECT_TRUE(contains(content().youngAnimals, level.playerAnimal)) << "level " << i;
        }
        if (level.levelAnimal == LevelAnimal::AnimalInCurrentLevel::Horse) {
            EXPECT_TRUE(level.animalsToKill.empty())
                << "level " << i << ": kills count only on the level's own kind, not a chosen horse";
        }
    }
}

TEST_F(PackagedContent, NamesOnlySkiesAndSceneryThatExist) {
    std::set<std::string> skies, scenery;
    for (const auto& s : content().skies) skies.insert(s.name);
    for (const auto& s : content().scenery) scenery.insert(s.name);
    for (std::size_t i = 0; i < content().levels.size(); ++i) {
        const auto& level = content().levels[i];
        if (!level.sky.empty()) {
            EXPECT_TRUE(skies.count(level.sky)) << "level " << i << ": " << level.sky;
        }
        for (const auto& name : level.objectsToEnable)
            EXPECT_TRUE(scenery.count(name)) << "level " << i << ": " << name;
    }
    EXPECT_GE(content().skies.size(), 2u);
    EXPECT_GE(content().clothes.size(), 2u);
}

TEST_F(PackagedContent, LevelsDifferInWhatTheyAsk) {
    int timed = 0, horseChoice = 0, destinations = 0, actions = 0, young = 0;
    std::set<std::string> objectives;
    std::set<AnimalName> animals;
    for (const auto& level : content().levels) {
        timed += level.hasTime;
        horseChoice += level.levelAnimal == LevelAnimal::AnimalInCurrentLevel::Horse;
        destinations += !level.destinations.empty();
        actions += !level.actions.empty();
        young += level.hasPlayerAnimalChild;
        objectives.insert(level.objectiveKey);
        animals.insert(level.playerAnimal);
    }
    EXPECT_GE(timed, 2);
    EXPECT_GE(horseChoice, 2);
    EXPECT_GE(destinations, 2);
    EXPECT_GE(actions, 2);
    EXPECT_GE(young, 1);
    // A set drops repeats, so the sizes match only when no two levels share a key: ten levels with
    // one key used twice would give 9.
    EXPECT_EQ(objectives.size(), content().levels.size()) << "every level has its own objective";
    EXPECT_GE(animals.size(), 5u);
}

TEST_F(PackagedContent, EveryChoosableAnimalHasAYoungOne) {
    for (const auto& p : content().playerAnimals)
        EXPECT_TRUE(contains(content().youngAnimals, p.animal)) << toString(p.animal);
}

// Each test gets a fresh folder, as gtest builds a new fixture object per test. folder must stay
// declared before dir, which is taken from it.
class WrittenContent : public ::testing::Test {
protected:
    test::TempFolder folder{"content"};
    const std::filesystem::path& dir = folder.path();

    void SetUp() override { std::filesystem::create_directories(dir / "levels"); }
    // The name comes without its extension: "gameplay" is written to levels/gameplay.json, while
    // complaints call it levels/gameplay.
    void write(const std::string& name, const std::string& text) { folder.write("levels/" + name + ".json", text); }
};

TEST_F(WrittenContent, MissingFilesLeaveTheContentEmptyAndAreReportedByName) {
    ReadContent read(dir);
    EXPECT_TRUE(read.content.levels.empty());
    EXPECT_TRUE(read.content.roamingStarts.empty());
    // A count of exactly 1 fails on silence and also on the same file being reported twice.
    for (const char* name : {"levels/gameplay", "levels/levels", "levels/roaming"})
        EXPECT_EQ(read.logged.countContaining(name), 1) << name;
}

TEST_F(WrittenContent, MalformedEntriesAreLeftOutWithTheirPlace) {
    // Horse1, Zebra and Red are the entries that survive. An unknown kind, an object without an
    // animal, a number, a sky without a name and an empty string are each dropped.
    write("gameplay", R"({"playerAnimals": [{"animal": "Horse1"}, {"animal": "Unicorn"}, {}],
                         "opponents": ["Zebra", 7], "skies": [{"color": [1, 0, 0]}], "clothes": ["Red", ""]})");
    // An entry whose kind or action is unknown is dropped, but one with another bad field stays
    // with that field at its default. So "Zebar" and DANCE go, the spawn with a two-number
    // position stays at the origin, and the second level, which has no player, still counts as a
    // level.
    write("levels", R"({"levels": [
        {"player": {"position": [1, 2, 3], "rotation": [0, 90, 0]}, "animal": {"position": [4, 5, 6]},
         "hasTime": "yes", "timeInMinutes": 2,
         "animalsToKill": [{"animal": "Zebra", "count": 2}, {"animal": "Zebar"}],
         "spawns": [{"animal": "Zebra", "position": [1, 0]}],
         "actions": [{"action": "DANCE"}, {"action": "SWIM", "zone": {"position": [0, 1, 0], "size": [2, 2, 2]}}],
         "playerAnimal": "Lion"},
        {"animal": {"position": [0, 0, 0]}}]})");
    write("roaming", R"({"starts": "everywhere"})");
    ReadContent read(dir);
    const auto& c = read.content;

    ASSERT_EQ(c.playerAnimals.size(), 1u);
    EXPECT_EQ(c.playerAnimals[0].animal, AnimalName::Horse1);
    EXPECT_EQ(c.opponents, std::vector<AnimalName>{AnimalName::Zebra});
    EXPECT_TRUE(c.skies.empty());
    EXPECT_EQ(c.clothes, std::vector<std::string>{"Red"});

    ASSERT_EQ(c.levels.size(), 2u);
    const auto& level = c.levels[0];
    EXPECT_EQ(level.player.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(level.player.eulerAngles, (Vec3{0, 90, 0}));
    EXPECT_EQ(level.animal.position, (Vec3{4, 5, 6}));
    EXPECT_FALSE(level.hasTime) << "a wrong flag keeps its default";
    EXPECT_EQ(level.playerAnimal, AnimalName::Lion);
    ASSERT_EQ(level.animalsToKill.size(), 1u);
    EXPECT_EQ(level.animalsToKill[0].countOfAnimalsToKill, 2);
    ASSERT_EQ(level.spawns.size(), 1u);
    EXPECT_EQ(level.spawns[0].place.position, Vec3{}) << "a malformed position is the origin";
    ASSERT_EQ(level.actions.size(), 1u);
    EXPECT_EQ(level.actions[0].action, ActionsType::SWIM);
    ASSERT_TRUE(level.actions[0].zone.has_value());
    EXPECT_EQ(level.actions[0].zone->size, (Vec3{2, 2, 2}));
    EXPECT_TRUE(c.roamingStarts.empty());

    // The indices are those of the file, not of the resulting list: DANCE is reported as
    // actions[0], although SWIM holds index 0 once DANCE is dropped.
    for (const char* where : {"playerAnimals[1].animal", "playerAnimals[2]", "opponents[1]", "skies[0]", "clothes[1]",
                              "levels[0]: \"hasTime\"", "animalsToKill[1].animal", "spawns[0].position",
                              "actions[0]: \"action\"", "levels[1].player", "roaming: \"starts\""})
        EXPECT_EQ(read.logged.countContaining(where), 1) << where;
}

// Numbers past what their field can hold are reported where they stand and the field keeps
// its default; a value quoted in a complaint is quoted short.
TEST_F(WrittenContent, NumbersOutOfRangeAndHugeValuesAreReportedShort) {
    // These numbers all fit a double, so the file parses and the refusal comes field by field:
    // 1e10 is past a 32-bit int, 2.5 is not whole, and 1e39 is past a float's limit of about
    // 3.4e38. The brackets make 40 nested arrays where an animal name belongs; the outermost holds
    // one element, hence "an array of 1".
    write("levels",
          R"({"levels": [{"animalsToKill": [{"animal": "Zebra", "count": 1e10}, {"animal": "Zebra", "count": 2.5},
                                                       {"animal": )" +
              std::string(40, '[') + std::string(40, ']') +
              R"(}], "timeInMinutes": 1e39, "player": {"position": [1e39, 0, 0]}}]})");
    write("gameplay", R"({"playerAnimals": [{"animal": ")" + std::string(100'000, 'x') + R"("}]})");
    ReadContent read(dir);
    ASSERT_EQ(read.content.levels.size(), 1u);
    const auto& level = read.content.levels[0];
    // A bad count leaves its entry in place with the default of 1, while the bad animal drops the
    // third entry.
    ASSERT_EQ(level.animalsToKill.size(), 2u);
    EXPECT_EQ(level.animalsToKill[0].countOfAnimalsToKill, 1);
    EXPECT_EQ(level.animalsToKill[1].countOfAnimalsToKill, 1);
    EXPECT_EQ(level.timeInMinutes, 0);
    EXPECT_EQ(level.player.position, Vec3{});
    for (const char* where :
         {"levels/levels: levels.levels[0].animalsToKill[0].count: 10000000000.0 is out of range",
          "animalsToKill[1].count: expected a whole number", "animalsToKill[2].animal: an array of 1",
          "levels[0].timeInMinutes: 1e+39 is out of range", "player.position[0]: 1e+39 is out of range"})
        EXPECT_EQ(read.logged.countContaining(where), 1) << where;
    // The name of 100,000 characters would break this limit if quoted whole. The failure message
    // is cut to 300 characters as well.
    for (const auto& line : read.logged.lines) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_TRUE(read.content.playerAnimals.empty());
}

// A whole file that is no content (too deep, a number past a double) is refused and named.
TEST_F(WrittenContent, UnreadableFilesAreRefusedWithTheirName) {
    write("levels", std::string(100'000, '[') + std::string(100'000, ']'));
    // 1e999 is past even a double's limit of about 1.8e308, so unlike 1e39 it fails in parsing and
    // costs the whole file. The text also ends unfinished, but the number comes first and is what
    // the complaint names.
    write("roaming", R"({"starts": [{"player": {"position": [1e999, 0, 0]}}], )");
    ReadContent read(dir);
    EXPECT_TRUE(read.content.levels.empty());
    EXPECT_TRUE(read.content.roamingStarts.empty());
    EXPECT_EQ(read.logged.countContaining("levels/levels: at byte"), 1);
    EXPECT_EQ(read.logged.countContaining("levels/roaming: "), 1);
    EXPECT_EQ(read.logged.countContaining("number overflow"), 1);
}

} // namespace
} // namespace wr
