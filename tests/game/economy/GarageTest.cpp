/*
 * Loads the animal selection scene into a test world and drives it with frames, button clicks and
 * direct calls on the manager singleton. Changing the animal takes simulated time, so a test opens
 * the scene, runs the clock to a chosen moment and then looks at the objects, the rider, the
 * buttons or the active scene. Preferences carry the mode, the chosen animal, unlocks and clothes
 * across scene loads within one test, which is why some cases clear them before opening the scene
 * again.
 */
#include "game/economy/AnimalSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Material.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "game/economy/ChangeSkin.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/VideoUnlockPanel.h"
#include "game/state/KeyPatterns.h"
#include "game/state/PrefsConstants.h"
#include "game/state/menu/MainMenuButtonHandler.h"
#include "kit/animal/Mountable.h"
#include "kit/animal/Rider.h"
#include "tests/game/economy/AdViewer.h"
#include "tests/game/state/menu/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;
using N = AnimalName;

// Long enough for any change: the old animal leaves, the pause, the new one walks in from
// the start point and the player climbs on.
constexpr double kChangeTime = 13;

// Holds one world for each test. The accessors below go through the manager's static Instance, so
// open() has to run before garage(), rider() or animal() is used. They look the manager up on
// every call and so still work after the scene is loaded again.
class Garage : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override {
        registerEconomyScenes(m.world);
        // The neighbouring scenes are registered with empty builders, which is enough for a test
        // to see which one became active.
        for (const char* name : {P::MODE_SELECTION_SCENE_NAME, P::MAIN_MENU_SCENE_NAME, P::WEAPON_SELECTION_SCENE_NAME})
            m.world.registerScene(name, [](World&) {});
        // The flag is static and outlives the world, so it is cleared before and after every test.
        // Otherwise the showcase test could change the label and the way back in another one.
        MainMenuButtonHandler::isAnimalShowcase = false;
    }
    void TearDown() override { MainMenuButtonHandler::isAnimalShowcase = false; }
    // mode 0 is level mode (horses only).
    void open(int mode) {
        // Saved before the load, because the roster the scene lists depends on it.
        m.world.prefs().setInt(P::SELECTED_MODE, mode);
        ASSERT_TRUE(m.world.loadSceneNow(P::ANIMAL_SELECTION_SCENE_NAME));
        // This one frame starts the change to the first animal. Its index is saved by then, but
        // the animal itself is still hidden.
        m.world.frame(kFrame);
    }
    AnimalSelectionManager& garage() { return *AnimalSelectionManager::Instance.get(); }
    Rider& rider() { return *garage().player.get(); }
    // The index is a place in the current roster, not an AnimalName value: place 0 is Horse1 in
    // mode 0 and Lion in mode 1.
    GameObject* animal(int index) { return garage().animalsInOrder[static_cast<std::size_t>(index)].animal.get(); }
    // The default of -1 keeps "never saved" apart from a saved 0.
    int savedAnimal() { return m.world.prefs().getInt(P::SELECTED_ANIMAL_INDEX, -1); }
    bool canAct(const char* path) { return m.at(path).getComponent<Button>()->canAct(); }
    // Tests call this right after open(), so the request arrives while the opening change is still
    // waiting for its pause. The index must differ from the one already shown, or the call is
    // ignored.
    void showAndMount(int index) {
        garage().showSelectedAnimal(index);
        m.run(kChangeTime);
    }
};

TEST_F(Garage, LevelModeShowsTheHorsesAndSavesTheFirstBeforeItComesIn) {
    struct Case {
        int mode;
        N first;
        const char* shownPanel;
        const char* hiddenPanel;
        std::size_t count;
    };
    for (auto c : {Case{0, N::Horse1, "Canvas/HorsePanel", "Canvas/AnimalPanel", 5},
                   Case{1, N::Lion, "Canvas/AnimalPanel", "Canvas/HorsePanel", 15},
                   Case{2, N::Lion, "Canvas/AnimalPanel", "Canvas/HorsePanel", 15}}) {
        // Clears what the previous case saved, the clothes and the animal included. It has to come
        // before open(), which writes the mode.
        m.world.prefs().deleteAll();
        open(c.mode);
        EXPECT_EQ(garage().showHorsesOnly, c.mode == 0);
        ASSERT_EQ(garage().animalsInOrder.size(), c.count) << c.mode;
        EXPECT_EQ(savedAnimal(), static_cast<int>(c.first)) << "saved when the change starts";
        EXPECT_FALSE(animal(0)->activeSelf()) << "not shown before the first pause";
        EXPECT_TRUE(m.active(c.shownPanel));
        EXPECT_FALSE(m.active(c.hiddenPanel));
        EXPECT_EQ(garage().scrollViewButtons.size(), c.count);
        // Long enough for the first pause to end and far too short for the walk, so the animal is
        // visible and still on its way.
        m.run(0.2);
        EXPECT_TRUE(animal(0)->activeSelf()) << c.mode;
        EXPECT_TRUE(garage().isNewAnimalComingTowardsPlayer);
        // With nothing saved the clothes are picked at random, so only the range can be checked.
        // The default of -1 fails the lower bound if no choice was stored.
        const int clothes = m.world.prefs().getInt(P::PLAYER_CLOTHES_INDEX, -1);
        EXPECT_GE(clothes, 0);
        EXPECT_LT(clothes, static_cast<int>(garage().playerClothesTexture.size()));
    }
}

TEST_F(Garage, TheAnimalWalksInThePlayerMountsAndTheButtonsAreBackOnlyThen) {
    open(0);
    m.world.frame(kFrame);
    EXPECT_FALSE(canAct("Canvas/NextButton")) << "off from the first frame of a change";
    m.run(kChangeTime);
    EXPECT_TRUE(garage().isPlayerRided);
    EXPECT_FALSE(garage().isNewAnimalComingTowardsPlayer);
    EXPECT_TRUE(rider().isMounted());
    EXPECT_EQ(rider().getMount(), animal(0)->getComponent<Mountable>());
    // One entry of the scroll list is checked along with the arrows, since choosing from the list
    // would also start a change.
    for (const char* path : {"Canvas/NextButton", "Canvas/PreviousButton", "Canvas/NextSceneButton",
                             "Canvas/BackButton", "Canvas/HorsePanel/Frame/ScrollView/Horse3"})
        EXPECT_TRUE(canAct(path)) << path;

    // Just one frame follows the click, which separates what happens at once (getting off, hiding,
    // saving, blocking the buttons) from what waits for a pause.
    m.click("Canvas/NextButton");
    m.world.frame(kFrame);
    EXPECT_FALSE(rider().isMounted()) << "the player gets off at once";
    EXPECT_FALSE(animal(0)->activeSelf()) << "the old animal vanishes at once";
    EXPECT_FALSE(canAct("Canvas/NextButton"));
    EXPECT_FALSE(canAct("Canvas/HorsePanel/Frame/ScrollView/Horse3"));
    EXPECT_EQ(savedAnimal(), static_cast<int>(N::Horse2));
    // This moment lies between two steps: the old animal's mount is usable again, while the new
    // animal has not appeared yet.
    m.run(3.5);
    EXPECT_TRUE(animal(0)->getComponent<Mountable>()->active) << "its mount is given back after the particle";
    EXPECT_FALSE(animal(1)->activeSelf()) << "the new one waits for its pause";
    m.run(kChangeTime);
    EXPECT_TRUE(rider().isMounted());
    EXPECT_EQ(rider().getMount(), animal(1)->getComponent<Mountable>());
    EXPECT_TRUE(canAct("Canvas/NextButton"));
}

// Calls the arrival handler directly instead of waiting for the walk. The accepted distance ends
// somewhere between 0.6 and 0.7 metres, and a player who already rides is refused even at distance
// 0.
TEST_F(Garage, OnlyAnArrivalAtTheReachingPointWhileOnFootStartsTheMount) {
    struct Case {
        float offset; // metres from the reaching point
        bool alreadyRiding;
        bool mounts;
    };
    for (auto c : {Case{0, false, true}, Case{0.6f, false, true}, Case{0.7f, false, false}, Case{0, true, false}}) {
        open(0);
        // Gets past the first pause, so an animal is on its way but has not arrived by itself.
        m.run(0.3);
        // Set by hand without a real mount, so the last case tests this flag alone.
        garage().isPlayerRided = c.alreadyRiding;
        const Vec3 reach = garage().animalReachingTransform->transform().position();
        garage().animalTargetPositionArrived(reach + Vec3{c.offset, 0, 0});
        // Climbing on takes time, so the check is for a mount in progress, not a finished one. The
        // same call clears the "coming" flag when it accepts the arrival and leaves it set when it
        // does not.
        EXPECT_EQ(rider().isMounting(), c.mounts) << c.offset;
        EXPECT_EQ(garage().isNewAnimalComingTowardsPlayer, !c.mounts) << c.offset;
    }
}

TEST_F(Garage, ChangesWrapRoundAndTheShownOrAMissingAnimalIsIgnored) {
    enum class Step { Next, Previous, Select };
    struct Case {
        int from;
        Step step;
        int argument;
        int expect;
        bool changes;
    };
    // Level mode has five horses, places 0 to 4. Next from 4 gives 0 and Previous from 0 gives 4.
    // Selecting 2 while 2 is shown, or 5 or -1, which are outside the row, leaves everything as it
    // was.
    for (auto c :
         {Case{4, Step::Next, 0, 0, true}, Case{0, Step::Previous, 0, 4, true}, Case{1, Step::Next, 0, 2, true},
          Case{2, Step::Select, 2, 2, false}, Case{2, Step::Select, 5, 2, false}, Case{2, Step::Select, -1, 2, false},
          Case{2, Step::Select, 0, 0, true}}) {
        open(0);
        // Written while the opening change still waits for its pause, so the animal that then
        // appears is the one at this place. The assertion below confirms it before the step is
        // tried.
        garage().currentAnimalIndex = c.from;
        m.run(0.3);
        ASSERT_TRUE(animal(c.from)->activeSelf());
        if (c.step == Step::Next) garage().showNextAnimal();
        if (c.step == Step::Previous) garage().showPreviousAnimal();
        if (c.step == Step::Select) garage().showSelectedAnimal(c.argument);
        EXPECT_EQ(garage().currentAnimalIndex, c.expect) << c.from << " " << c.argument;
        EXPECT_EQ(animal(c.from)->activeSelf(), !c.changes) << c.from << " " << c.argument;
        if (c.changes) {
            // The preference holds the animal's enum number rather than its place in the row, so
            // the expected value is looked up in the roster.
            EXPECT_EQ(savedAnimal(),
                      static_cast<int>(garage().animalsInOrder[static_cast<std::size_t>(c.expect)].animalName));
        }
    }
}

TEST_F(Garage, TheCameraStandsWhereTheSizeSaysAndAMissingSizeUsesTheFirstSettings) {
    open(1);
    const int elephant = 12; // in the packaged roster, a Huge animal
    // Guards the fixed place 12: if the roster is reordered, the test stops here instead of
    // checking the camera for another animal.
    ASSERT_EQ(garage().animalsInOrder[elephant].animalName, N::Elephant);
    garage().showSelectedAnimal(elephant);
    // The pause is read from the manager with a small margin, so the test follows a changed
    // setting.
    m.run(garage().newAnimalIntanstiatingTime + 0.1);
    EXPECT_EQ(garage().currentSetting.animalSize, AnimalSize::Huge);
    EXPECT_TRUE(
        approxEqual(garage().cameraObj->transform().position(), m.at("CameraSpots/Huge").transform().position()));

    // A copy, so that the comparison does not depend on the vector being changed on the next line.
    const SettingsForAnimalSize first = garage().settingsForAnimalSize.front();
    // Removes the Huge entry. Looking up Huge then falls back to the first settings, while Big is
    // still found by its own size.
    garage().settingsForAnimalSize.erase(garage().settingsForAnimalSize.begin() + 3);
    EXPECT_EQ(garage().settingsFor(AnimalSize::Huge)->cameraTransform.get(), first.cameraTransform.get());
    EXPECT_EQ(garage().settingsFor(AnimalSize::Big)->animalSize, AnimalSize::Big);
}

TEST_F(Garage, ALockedAnimalStaysUntilItIsUnlockedAndAFreeOneAlwaysGoesOn) {
    open(0);
    m.run(0.3);
    EXPECT_FALSE(m.active("Canvas/UnlockHorse1")) << "free animals never show their unlock button";
    // Horse1 is shown and no unlock was ever saved for it, yet the way on is open.
    garage().moveToWeaponSelection();
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::WEAPON_SELECTION_SCENE_NAME);

    open(0);
    showAndMount(1);
    EXPECT_TRUE(m.active("Canvas/UnlockHorse2"));
    m.click("Canvas/NextSceneButton");
    m.world.frame(kFrame);
    EXPECT_TRUE(m.active("Canvas/UnlockDialog"));
    EXPECT_EQ(m.world.activeScene(), P::ANIMAL_SELECTION_SCENE_NAME);

    // Capturing starts just before the grant, so the count below covers only lines logged from
    // here on.
    test::LogCapture log(m.world);
    garage().grantSelectedAnimalUnlock();
    EXPECT_EQ(m.world.prefs().getInt(animalUnlockedKey(N::Horse2), 0), 1);
    EXPECT_FALSE(m.active("Canvas/UnlockHorse2"));
    EXPECT_EQ(log.countExactly("aanimals----AnimalUnlockedIndex_Horse2"), 1);
    m.click("Canvas/NextSceneButton");
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::WEAPON_SELECTION_SCENE_NAME);
}

TEST_F(Garage, AWatchedVideoUnlocksTheNumberedAnimalAndTheOneShown) {
    struct Case {
        int item;
        bool unlocks;
    };
    // Item 12 stands for Horse2 and item 1 for Zebra. Items 0 and 16 stand for no animal, so the
    // video unlocks nothing, not even the horse on show.
    for (auto c : {Case{12, true}, Case{1, true}, Case{0, false}, Case{16, false}}) {
        m.world.prefs().deleteAll();
        open(0);
        showAndMount(2); // Horse3 shown
        m.click("Canvas/UnlockHorse3");
        ASSERT_TRUE(m.active("Canvas/WatchVideoPanel"));
        // Chosen after the panel opened for Horse3, so the numbered animal and the shown one
        // differ and both unlocks can be told apart.
        VideoUnlockPanel::Instance.get()->SelectItem(c.item);
        m.click("Canvas/WatchVideoPanel/Box/WatchButton");
        ASSERT_TRUE(finishVideo(m.world)) << "a video is ready by now";
        m.world.frame(kFrame);
        EXPECT_FALSE(m.active("Canvas/WatchVideoPanel")) << c.item;
        const auto numbered = VideoUnlockPanel::animalForItem(c.item);
        EXPECT_EQ(numbered.has_value(), c.unlocks);
        if (numbered) {
            EXPECT_EQ(m.world.prefs().getInt(animalUnlockedKey(*numbered), 0), 1) << c.item;
        }
        EXPECT_EQ(m.world.prefs().getInt(animalUnlockedKey(N::Horse3), 0), c.unlocks ? 1 : 0) << c.item;
        EXPECT_EQ(m.active("Canvas/UnlockHorse3"), !c.unlocks);
    }
    EXPECT_EQ(VideoUnlockPanel::animalForItem(12), N::Horse2);
    EXPECT_EQ(VideoUnlockPanel::itemForAnimal(N::Zebra), 1);
    EXPECT_EQ(VideoUnlockPanel::itemForAnimal(N::Lion), 0);
}

TEST_F(Garage, FromTheMenuShowcaseBackLeadsToTheMenuAndNextSaysQuestMode) {
    struct Case {
        bool showcase;
        const char* back;
    };
    for (auto c : {Case{true, P::MAIN_MENU_SCENE_NAME}, Case{false, P::MODE_SELECTION_SCENE_NAME}}) {
        // Set after SetUp cleared it and before the scene opens, since the label is read right
        // after loading.
        MainMenuButtonHandler::isAnimalShowcase = c.showcase;
        open(1);
        const std::string label = m.at("Canvas/NextSceneButton/Label").getComponent<Text>()->text;
        EXPECT_EQ(label == "Next", !c.showcase) << label;
        garage().backToModeSelection();
        // The loading image shows within the call itself; the scene changes during the next frame.
        EXPECT_TRUE(m.active("Canvas/LoadingImage"));
        m.world.frame(kFrame);
        EXPECT_EQ(m.world.activeScene(), c.back);
    }
}

// A swatch dresses the rider at once, is the clothes of the game that follows, and is worn
// again on the next visit instead of a surprise; each swatch names its own clothes.
TEST_F(Garage, AClothesSwatchDressesTheRiderForTheGameAndTheNextVisit) {
    for (int pick = 0; pick < 4; ++pick) {
        m.world.prefs().deleteAll();
        open(1);
        // The swatch object, the texture and the worn material share this name, so it serves as
        // the click path and as the expected result. It is copied because the scene is loaded
        // again below.
        const std::string name = garage().playerClothesTexture[static_cast<std::size_t>(pick)]->name;
        m.click("Canvas/ClothesSwatches/" + name);
        EXPECT_EQ(m.world.prefs().getInt(P::PLAYER_CLOTHES_INDEX, -1), pick) << name;
        EXPECT_EQ(m.world.prefs().getInt(ChangeSkin::SKIN_PLAYER_BODY, -1), pick) << name;
        // Finds the model anew on each call, so it also works for the rider of the second visit. A
        // missing material gives an empty string, which fails the comparison instead of crashing.
        const auto worn = [&] {
            const auto& materials = rider().gameObject().find("Model")->getComponent<SkinnedMeshRenderer>()->materials;
            return materials.empty() || !materials.front() ? std::string() : materials.front()->name;
        };
        EXPECT_EQ(worn(), name);

        m.world.prefs().setInt(P::PLAYER_CLOTHES_INDEX, -1); // the game used them up
        // The body skin preference still holds the pick here; only the clothes index was reset.
        open(1);
        EXPECT_EQ(m.world.prefs().getInt(P::PLAYER_CLOTHES_INDEX, -1), pick) << name << " again, not at random";
        EXPECT_EQ(worn(), name);
    }
}

} // namespace
} // namespace wr
