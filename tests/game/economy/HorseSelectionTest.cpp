/*
 * Builds a small scene of twenty horses by hand and checks the carousel that steps through them,
 * narrows the row by the saved mode and hands the choice on through preferences. The wallet, the
 * dialogs and the arrows are wired to the carousel while the scene is built, and the tests then
 * call its methods directly. Loading the scene runs the builder again, so every visit starts with
 * the full row before the mode cuts it down.
 */
#include "game/economy/HorseSelectionScript.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrentCash.h"
#include "game/state/PrefsConstants.h"
#include "tests/game/state/menu/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace wr {
namespace {

using namespace menutest;
using P = PrefsConstants;

// Twenty covers the three narrowed rows exactly: H0 to H8, H9 to H13 and H14 to H19 make 9 + 5 +
// 6.
constexpr int kHorses = 20;
// Horse 1 costs coins; the rest are free.
constexpr int kLockedHorse = 1;
// The wallet must report this same amount as required when the locked horse is played.
constexpr int kPrice = 700;

// A row of twenty horse models ("Stage/H0"...), each with a panel holding its item button
// and an unlock button, the arrows, and a wallet whose dialog opens on a locked horse.
void buildRow(World& world) {
    GameObject& camera = world.createObject("Main Camera");
    auto& carousel = camera.addComponent<HorseSelectionScript>();
    GameObject& walletObject = world.createObject("Wallet");
    auto& wallet = walletObject.addComponent<CurrentCash>();
    GameObject& dialog = world.createObject("Dialog");
    GameObject& confirm = world.createObject("Confirm", &dialog);
    dialog.setActive(false);
    wallet.UnlockDialogue.reset(&dialog);
    wallet.Unlocked_.reset(&confirm);
    carousel.UnlockDialogue.reset(&dialog);

    GameObject& stage = world.createObject("Stage");
    for (int i = 0; i < kHorses; ++i) {
        const std::string n = std::to_string(i);
        GameObject& model = world.createObject("H" + n, &stage);
        // Only the first model and its panel start visible, matching a carousel that stands at
        // index 0.
        model.setActive(i == 0);
        carousel.All_Items.emplace_back(&model);
        GameObject& panel = world.createObject("Panel" + n);
        GameObject& button = world.createObject("Horse" + n, &panel);
        auto& item = button.addComponent<Items_>();
        item.Current_Cash_Instance.reset(&wallet);
        // The other items keep the default kind and cost, which makes them playable without
        // paying.
        if (i == kLockedHorse) {
            item.Items_Value = Item_to_Pick::coins;
            item.cost_ = kPrice;
        }
        carousel.Item_Buttons.emplace_back(&item);
        panel.setActive(i == 0);
        // The unlock buttons stand outside the panels, so hiding a panel does not hide them. The
        // carousel moves them instead, which is why they carry a RectTransform.
        GameObject& unlock = world.createObject("Unlock" + n);
        carousel.unlockButtons.emplace_back(&unlock.addComponent<RectTransform>());
    }
    carousel.Forward_Btn.reset(&world.createObject("Forward").addComponent<Button>());
    carousel.Reverse_Btn.reset(&world.createObject("Reverse").addComponent<Button>());
    GameObject& loading = world.createObject("Loading");
    loading.setActive(false);
    carousel.Loading_image.reset(&loading);
}

// Offers the row as a loadable scene. row() searches the world on every call, because open()
// replaces the carousel and a reference kept from before would no longer be valid.
class HorseRow : public ::testing::Test {
protected:
    MenuWorld m;

    void SetUp() override {
        m.world.registerScene("Horses", buildRow);
        for (const char* name : {P::WEAPON_SELECTION_SCENE_NAME, P::LEVEL_SELECTION_SCENE_NAME})
            m.world.registerScene(name, [](World&) {});
        m.world.prefs().setInt(CurrentCash::FIRST_TIME_CASH, 1);
    }
    void open() {
        ASSERT_TRUE(m.world.loadSceneNow("Horses"));
        m.world.frame(kFrame);
    }
    HorseSelectionScript& row() { return *m.world.findObjectOfType<HorseSelectionScript>(); }
    std::string firstModel() { return row().All_Items.front()->name; }
    Vec2 unlockAt(int i) { return m.at("Unlock" + std::to_string(i)).getComponent<RectTransform>()->anchoredPosition; }
};

TEST_F(HorseRow, TheSavedModeNarrowsTheRowAndGroundModeIsSetOnce) {
    struct Case {
        int mode; // -1: never saved
        std::size_t count;
        const char* first;
        int lastHidden; // the last model switched off before the subset; -1: none
    };
    // No saved mode, 0 and the unknown 7 keep all twenty. Mode 1 keeps H9 to H13 and mode 3 keeps
    // H14 to H19, so the hidden neighbour checked is the one before the first. Mode 2 keeps H0 to
    // H8, so there it is H9, just past the end.
    for (auto c : {Case{-1, 20, "H0", -1}, Case{0, 20, "H0", -1}, Case{1, 5, "H9", 8}, Case{2, 9, "H0", 9},
                   Case{3, 6, "H14", 13}, Case{7, 20, "H0", -1}}) {
        // Removed for each case, so that each load has to set it to 1 again.
        m.world.prefs().deleteKey(HorseSelectionScript::GROUND_MODE);
        // Nothing deletes the mode between cases, so the case without one works only because it
        // comes first.
        if (c.mode >= 0) m.world.prefs().setInt(HorseSelectionScript::MODE, c.mode);
        open();
        EXPECT_EQ(m.world.prefs().getInt(HorseSelectionScript::GROUND_MODE, 0), 1);
        EXPECT_EQ(row().All_Items.size(), c.count) << c.mode;
        EXPECT_EQ(row().Item_Buttons.size(), c.count) << c.mode;
        EXPECT_EQ(firstModel(), c.first) << c.mode;
        EXPECT_TRUE(m.active(std::string("Stage/") + c.first));
        EXPECT_TRUE(row().Item_Buttons.front()->gameObject().parent()->activeSelf());
        if (c.lastHidden >= 0) {
            EXPECT_FALSE(m.active("Stage/H" + std::to_string(c.lastHidden))) << c.mode;
        }
        EXPECT_FALSE(m.active("Reverse"));
    }
    // A value other than 1 shows that loading the scene leaves an existing setting alone.
    m.world.prefs().setInt(HorseSelectionScript::GROUND_MODE, 4);
    open();
    EXPECT_EQ(m.world.prefs().getInt(HorseSelectionScript::GROUND_MODE, 0), 4) << "only an unset value is changed";
}

TEST_F(HorseRow, TheArrowsStepTheModelsAndPanelsAndRestForHalfASecond) {
    m.world.prefs().setInt(HorseSelectionScript::MODE, 1); // five horses, H9 to H13
    open();
    row().SelectNext();
    EXPECT_EQ(row().Current_Item_Index, 1);
    EXPECT_FALSE(m.active("Stage/H9"));
    EXPECT_TRUE(m.active("Stage/H10"));
    EXPECT_FALSE(m.active("Panel9"));
    EXPECT_TRUE(m.active("Panel10"));
    EXPECT_TRUE(m.active("Reverse"));
    EXPECT_FALSE(m.at("Forward").getComponent<Button>()->canAct()) << "resting";
    // H10 is now at index 1, so the button at that index sits in view and the one left behind is
    // parked far to the side.
    EXPECT_EQ(unlockAt(1), (Vec2{0, 34}));
    EXPECT_EQ(unlockAt(0), (Vec2{-1000, 0}));
    // Just over the half second for which the arrows rest after a step.
    m.run(0.55);
    EXPECT_TRUE(m.at("Forward").getComponent<Button>()->canAct());
    // From index 1 the first three calls reach 4 and the last two do nothing. No time passes
    // between them, so the rest blocks the arrow buttons, not the method.
    for (int i = 0; i < 5; ++i) row().SelectNext();
    EXPECT_EQ(row().Current_Item_Index, 4) << "the end of the narrowed row";
    EXPECT_FALSE(m.active("Forward"));
    row().SelectPrev();
    EXPECT_EQ(row().Current_Item_Index, 3);
    EXPECT_TRUE(m.active("Stage/H12"));
    EXPECT_FALSE(m.active("Stage/H13"));
    EXPECT_TRUE(m.active("Forward"));
}

TEST_F(HorseRow, PlaySavesAnOwnedHorseAndOpensTheWalletForALockedOne) {
    open();
    row().SelectNext(); // the horse that costs coins
    // Starts after the step, so only what playing the locked horse logs is counted.
    test::LogCapture log(m.world);
    row().PlayBtn();
    m.world.frame(kFrame);
    EXPECT_EQ(log.countExactly("Not Availabe"), 1);
    EXPECT_TRUE(m.active("Dialog/Confirm"));
    EXPECT_EQ(m.world.findObjectOfType<CurrentCash>()->RequiredAmount, kPrice);
    EXPECT_EQ(m.world.activeScene(), "Horses");
    // The default of -1 shows that refusing the locked horse saved nothing.
    EXPECT_EQ(m.world.prefs().getInt(P::SELECTED_HORSE, -1), -1);

    m.run(0.55);
    row().SelectNext();
    EXPECT_FALSE(m.active("Dialog")) << "an arrow closes the dialogs";
    row().PlayBtn();
    // No mode is saved in this test, so the row is complete and index 2 is H2.
    EXPECT_EQ(m.world.prefs().getInt(P::SELECTED_HORSE, -1), 2);
    EXPECT_TRUE(m.active("Loading"));
    EXPECT_FALSE(m.active("Stage")) << "the models' holder goes with the screen";
    // Saving, the loading image and hiding the stage happen within the call; the scene follows one
    // frame later.
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::WEAPON_SELECTION_SCENE_NAME);

    // The previous part left for the weapons scene, so the row is loaded again to try the way
    // back.
    open();
    row().Back_Btn();
    m.world.frame(kFrame);
    EXPECT_EQ(m.world.activeScene(), P::LEVEL_SELECTION_SCENE_NAME);
}

} // namespace
} // namespace wr
