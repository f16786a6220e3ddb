/*
 * Follows the player's experience from a kill to the next level: the points and the bar, the
 * upgrade dialog with its delayed OK button, and the new level's target. The fixture starts the
 * shared roaming scene and then puts in small point values and targets of 100 and 120. Stored
 * points or levels are written to the preferences before start().
 */
#include "game/roaming/RoamingXpManager.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/motion/AnimateText.h"
#include "tests/game/roaming/RoamingTestScene.h"

namespace wr {
namespace {

using namespace roamingtest;
using P = PrefsConstants;

class Experience : public ::testing::Test {
protected:
    RoamingScene scene;

    void start(int mode = 1) {
        scene.start(mode);
        // Free mode has no experience manager, so there is nothing to fill in, and the helpers
        // below must not be used there.
        if (RoamingXpManager* xp = RoamingXpManager::Instance.get()) {
            // Put in after the scene has started, so what is on screen before the first change
            // still comes from the packaged values.
            xp->xpStats = {{AnimalNature::Harmful, 25}, {AnimalNature::Calmful, 10}};
            xp->roamingLevelInfo = {{100}, {120}};
        }
    }
    RoamingXpManager& xp() { return *RoamingXpManager::Instance.get(); }
    std::string count() { return xp().xpCountText->text; }
    // The bar is filled by scaling it along x, from 0 for empty to 1 for full.
    float fill() { return xp().xpBar->gameObject().transform().localScale().x; }
    bool dialog() { return xp().levelUpgradedDialog->activeSelf(); }
    bool okShown() { return xp().levelUpgraded_OkButton->activeSelf(); }
};

TEST_F(Experience, AFreshStoreStartsAtLevelOneWithAnEmptyBar) {
    start();
    EXPECT_EQ(xp().currentPlayerLevelText->text, "1");
    EXPECT_EQ(count(), "0 / 100") << "the packaged first level's target";
    EXPECT_FLOAT_EQ(fill(), 0);
}

TEST_F(Experience, ReachingTheTargetHoldsThePointsThereAndOpensTheDialogASecondLater) {
    scene.world.prefs().setInt(P::CURRENT_XP, 90);
    start();
    // 90 + 25 would be 115; the total is held at the target of 100, on screen and in the
    // preferences, while the flash text still names the full 25.
    xp().changeXp(AnimalNature::Harmful);
    EXPECT_EQ(count(), "100 / 100") << "the 15 over the target are lost";
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_EQ(xp().xpFlashAnimatedText->gameObject().getComponent<Text>()->text, "+ 25");
    EXPECT_EQ(scene.world.prefs().getInt(P::CURRENT_XP, 0), 100);
    // The dialog opens between 0.9 s and 1.1 s; its OK button follows half a second later and is
    // there by 1.7 s.
    scene.run(0.9);
    EXPECT_FALSE(dialog());
    scene.run(0.2);
    EXPECT_TRUE(dialog());
    EXPECT_FALSE(okShown()) << "the OK waits half a second";
    EXPECT_EQ(scene.logged.countExactly("completed-quest-level"), 1);
    scene.run(0.6);
    EXPECT_TRUE(okShown());

    xp().levelUpgradationOkButton();
    EXPECT_FALSE(dialog());
    // The level changes two seconds after the OK, so 1.9 s still shows the old one and 2.1 s the
    // new one, with the points back at 0.
    scene.run(1.9);
    EXPECT_EQ(xp().currentPlayerLevelText->text, "1");
    scene.run(0.2);
    EXPECT_EQ(xp().currentPlayerLevelText->text, "2");
    EXPECT_EQ(count(), "0 / 120");
    EXPECT_FLOAT_EQ(fill(), 0);
    EXPECT_EQ(scene.world.prefs().getInt(P::CURRENT_ROAMING_LEVEL, 0), 2);
}

TEST_F(Experience, ANatureWithoutStatsGivesNothing) {
    scene.world.prefs().setInt(P::CURRENT_XP, 40);
    start();
    // Fearful is missing from xpStats. It counts as 0 points, and the flash text is still written.
    xp().changeXp(AnimalNature::Fearful);
    EXPECT_EQ(xp().xpFlashAnimatedText->gameObject().getComponent<Text>()->text, "+ 0");
    EXPECT_EQ(count(), "40 / 100");
}

TEST_F(Experience, PastTheLastLevelTheLastTargetStays) {
    // The table has two levels, so level 7 takes the last target, 120.
    scene.world.prefs().setInt(P::CURRENT_ROAMING_LEVEL, 7);
    start();
    EXPECT_EQ(xp().currentTarget(), 120);
    xp().changeXp(AnimalNature::Calmful);
    EXPECT_EQ(count(), "10 / 120");
}

TEST_F(Experience, TheExperienceIsShownInRoamingModeOnly) {
    start(2);
    EXPECT_EQ(RoamingXpManager::Instance.get(), nullptr) << "free mode has no experience";
    EXPECT_FALSE(scene.world.find("Canvas/XpPanel")->activeSelf());
}

} // namespace
} // namespace wr
