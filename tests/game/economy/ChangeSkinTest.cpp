/*
 * Tests a skin chooser that matches a swatch object's name against a list of materials, dresses
 * three bodies from the matching index and saves it in the prefs. ChangeSkin_ does all of this and
 * closes the dialogs, while TempChangeSkin_ changes just the look. Each test loads the Showcase
 * scene through open(); loading it again builds the objects anew while the prefs stay, which tells
 * a saved choice from a preview.
 */
#include "game/economy/ChangeSkin.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "tests/game/state/menu/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

#include <memory>
#include <string>

namespace wr {
namespace {

using namespace menutest;

std::shared_ptr<Material> material(const std::string& name) { return std::make_shared<Material>(name); }

// A showcase: the body (two slots), the steering body (none) and the player (one slot), with
// the swatches Red, Blue and a second Red, and a dialog that a confirmed choice closes.
void buildShowcase(World& world) {
    auto& skin = world.createObject("Skins").addComponent<ChangeSkin>();
    GameObject& body = world.createObject("Body");
    body.addComponent<MeshRenderer>().material = material("Paint");
    GameObject& steer = world.createObject("Steer");
    steer.addComponent<MeshRenderer>();
    GameObject& player = world.createObject("Player");
    player.addComponent<SkinnedMeshRenderer>().materials = {material("Skin")};
    skin.bike_Body.reset(&body);
    skin.Steer_Body.reset(&steer);
    skin.Player_Body.reset(&player);
    // The two lists run in parallel: an index found by name in texts dresses the body from texts
    // and the player from texts2. Red sits at 0 and 2, and RedSkin against RedSkin2 shows which
    // match stayed.
    skin.texts = {material("Red"), material("Blue"), material("Red")};
    skin.texts2 = {material("RedSkin"), material("BlueSkin"), material("RedSkin2")};
    // Different names in the three lists let a look be traced to its source: Old1 on the steering
    // body can only come from mats1.
    skin.mats = {material("Old")};
    skin.mats1 = {material("Old1")};
    skin.mats2 = {material("Old2")};
    // Green has an object but no material in texts, which makes it the case without a match.
    for (const char* name : {"Red", "Blue", "Green"}) world.createObject(name);
    skin.Dialogues_.emplace_back(&world.createObject("Dialog"));
}

class Skins : public ::testing::Test {
protected:
    MenuWorld m;
    void SetUp() override { m.world.registerScene("Showcase", buildShowcase); }
    void open() {
        ASSERT_TRUE(m.world.loadSceneNow("Showcase"));
        m.world.frame(kFrame);
    }
    // Looked up on each call, since open() loads the scene anew and a reference kept from before
    // would belong to the old one.
    ChangeSkin& skin() { return *m.world.findObjectOfType<ChangeSkin>(); }
    std::string bodyLook() {
        const auto& mat = m.at("Body").getComponent<MeshRenderer>()->material;
        return mat ? mat->name : "";
    }
    std::string playerLook() { return m.at("Player").getComponent<SkinnedMeshRenderer>()->materials.at(0)->name; }
    // Indices start at 0, so -1 can stand for a key that was never stored.
    int saved(const char* key) { return m.world.prefs().getInt(key, -1); }
};

TEST_F(Skins, AChosenSwatchDressesTheBodiesSavesItsIndexAndClosesTheDialogs) {
    struct Case {
        const char* swatch;
        std::string body, player;
        int index;      // -1: nothing saved
        int steerIndex; // the steering body has no material until a first match gives it one
    };
    // Two swatches named Red: both are applied in turn, the later one stays.
    for (const auto& c : {Case{"Blue", "Blue", "BlueSkin", 1, -1}, Case{"Red", "Red", "RedSkin2", 2, 2},
                          Case{"Green", "Paint", "Skin", -1, -1}}) {
        // The cases share one world, and an index left by the case before would dress the newly
        // loaded scene and pass for a saved one.
        m.world.prefs().deleteAll();
        open();
        test::LogCapture log(m.world);
        skin().ChangeSkin_(&m.at(c.swatch));
        EXPECT_EQ(bodyLook(), c.body) << c.swatch;
        EXPECT_EQ(playerLook(), c.player) << c.swatch;
        EXPECT_EQ(saved(ChangeSkin::BIKE_BODY_INDEX), c.index) << c.swatch;
        EXPECT_EQ(saved(ChangeSkin::SKIN_PLAYER_BODY), c.index) << c.swatch;
        // Blue matches once, which gives the bare steering body a material but saves nothing for
        // it. Red matches at 0 and again at 2, and the second time the body has a material, so 2
        // is saved.
        EXPECT_EQ(saved(ChangeSkin::SKIN_COLOR_INDEX), c.steerIndex) << c.swatch;
        EXPECT_EQ(log.countExactly(std::to_string(c.index) + ".....player..."), c.index >= 0 ? 1 : 0);
        EXPECT_FALSE(m.active("Dialog")) << "closed even when nothing matched";
    }
}

TEST_F(Skins, ABodyWithoutMaterialsGetsTheSlotsAsTheyAre) {
    open();
    skin().ChangeSkin_(&m.at("Blue"));
    const auto& steer = m.at("Steer").getComponent<MeshRenderer>()->material;
    ASSERT_TRUE(steer);
    EXPECT_EQ(steer->name, "Old1");
}

TEST_F(Skins, APreviewChangesTheLookOnlyAndAChoiceComesBackWithTheScene) {
    open();
    skin().TempChangeSkin_(&m.at("Blue"));
    EXPECT_EQ(bodyLook(), "Blue");
    EXPECT_EQ(saved(ChangeSkin::BIKE_BODY_INDEX), -1);
    EXPECT_TRUE(m.active("Dialog"));
    open();
    EXPECT_EQ(bodyLook(), "Paint") << "a preview is forgotten";

    skin().ChangeSkin_(&m.at("Blue"));
    open();
    EXPECT_EQ(bodyLook(), "Blue");
    EXPECT_EQ(playerLook(), "BlueSkin");
    // The swatches end at index 2, so loading with 9 must leave the body its own paint instead of
    // reading past the list.
    m.world.prefs().setInt(ChangeSkin::BIKE_BODY_INDEX, 9); // names no swatch
    open();
    EXPECT_EQ(bodyLook(), "Paint");
}

} // namespace
} // namespace wr
