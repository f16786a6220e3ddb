/*
 * Renders small scenes in an offscreen GL context and checks the pixels read back, once on desktop
 * GL and once on GL ES. The fixture opens the window and then the renderer, and draw() renders a
 * scene with its UI and returns the picture that the tests sample through rgb(). UI rectangles
 * count y up from the bottom while picture rows count down from the top, so UI height y is row
 * kHeight - 1 - y. Most colours are checked against bounds, not exact values.
 */
#include "engine/render/GlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/RenderWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

// Shared by the window, the projection's aspect, the rendering and the read-back, so that they all
// agree.
constexpr int kWidth = 160, kHeight = 120;

// A real GL context on SDL's offscreen driver, OpenGL 3.3 core or ES 3.0; the tests are
// skipped where the machine has no GL at all.
class GlRendererTest : public ::testing::TestWithParam<bool> {
protected:
    Log log;
    test::LogCapture logged{log};
    std::unique_ptr<RenderWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    test::TempFolder dir{"gl"};

    void SetUp() override {
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.gles = GetParam();
        settings.offscreen = true;
        std::string problem;
        window = RenderWindow::open(settings, problem);
        // No window means a skip, but a renderer that fails inside an open window is a failure.
        // TearDown still runs after a skip, where resetting the empty pointers does nothing.
        if (!window) GTEST_SKIP() << problem;
        renderer = GlRenderer::create(log, dir.path(), GetParam());
        ASSERT_NE(renderer, nullptr) << (logged.lines.empty() ? "" : logged.lines.back());
    }
    void TearDown() override {
        // The renderer goes first, while the window it draws in still exists.
        renderer.reset();
        window.reset();
    }

    // Looking along +z from 5 m back, at a 2 m box at the origin under a sun from behind.
    SceneView boxScene(Color color, std::shared_ptr<const Texture> texture = nullptr) {
        SceneView scene;
        scene.view.eye = {0, 0, -5};
        scene.view.view = Mat4::view(scene.view.eye, Quat::identity());
        // Without the cast the aspect would be the integer 160 / 120 = 1 and not 1.33.
        scene.view.projection = Mat4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 100);
        scene.view.background = {0, 0, 0, 1};
        // All three sky colours are the same, so a sky pixel's expected colour does not depend on
        // its height.
        scene.view.sky = SkyGradient{{0.1f, 0.2f, 0.9f, 1}, {0.1f, 0.2f, 0.9f, 1}, {0.1f, 0.2f, 0.9f, 1}};
        scene.light.direction = {0, 0, 1};
        // Sun and ambient add up to 1, so the face turned to the camera shows about the full
        // material colour.
        scene.light.color = {0.8f, 0.8f, 0.8f, 1};
        scene.light.ambient = {0.2f, 0.2f, 0.2f, 1};
        MeshItem box;
        box.shape = PrimitiveShape::Box;
        box.model = Mat4::scaling({2, 2, 2});
        box.color = color;
        box.texture = std::move(texture);
        scene.meshes.push_back(box);
        return scene;
    }

    RgbaImage draw(const SceneView& scene, const std::vector<UiItem>& ui = {}) {
        renderer->render(scene, {}, ui, {kWidth, kHeight});
        return renderer->readPixels({kWidth, kHeight});
    }
};

// Pixels are given from the top-left, as in the saved picture.
std::array<int, 3> rgb(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

TEST_P(GlRendererTest, DrawsTheLitMeshOverTheSky) {
    const RgbaImage image = draw(boxScene({1, 0, 0, 1}));
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    const auto centre = rgb(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 200) << "the box, fully lit";
    EXPECT_LT(centre[1], 30);
    const auto corner = rgb(image, 2, 2);
    EXPECT_GT(corner[2], 200) << "the sky around it";
    EXPECT_LT(corner[0], 50);
    EXPECT_EQ(image.at(5, 5)[3], 255);
}

TEST_P(GlRendererTest, UiDrawsOverTheSceneWhereItsPixelsSay) {
    std::vector<UiItem> ui(1);
    ui[0].color = {0, 1, 0, 1};
    // Covers picture rows 110 to 119: the sample at row kHeight - 3 is 2 pixels up and inside it,
    // while kHeight - 20 is 19 up and clear of it.
    appendQuad(ui[0].triangles, {0, 0, 20, 10}); // bottom-left corner, y up
    UiItem label;
    label.kind = UiItem::Kind::Text;
    label.text = "WWWW";
    label.pixelSize = 40;
    label.rect = {0, 60, kWidth, 60}; // the top half
    label.alignment = TextAnchor::UpperLeft;
    label.color = {1, 1, 0, 1};
    ui.push_back(label);
    const RgbaImage image = draw(boxScene({1, 0, 0, 1}), ui);
    const auto quad = rgb(image, 5, kHeight - 3);
    EXPECT_GT(quad[1], 200);
    EXPECT_LT(quad[0], 30);
    EXPECT_GT(rgb(image, 5, kHeight - 20)[2], 200) << "above the quad the sky shows";
    // Glyph shapes depend on the font, so yellow pixels are counted over the top 40 rows and no
    // single one is named.
    int yellow = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto c = rgb(image, x, y);
            yellow += c[0] > 200 && c[1] > 200 && c[2] < 80;
        }
    EXPECT_GT(yellow, 100) << "the text's glyphs, tinted yellow, near the top";
}

// Panels (untextured whole rectangles) have rounded corners; images keep their texture's
// colour; any other shape is drawn flat, corners and all.
TEST_P(GlRendererTest, UiPanelsAreRoundedWhileImagesAndOtherShapesAreNot) {
    RgbaImage blue(4, 4);
    // Each pixel is four bytes, so this sets blue and alpha and leaves red and green as
    // constructed.
    for (std::size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i + 2] = 255, blue.pixels[i + 3] = 255;
    std::string problem;
    ASSERT_TRUE(writePng(blue, dir / "blue.png", problem)) << problem;
    std::vector<UiItem> ui(3);
    ui[0].color = {0, 1, 0, 1};
    appendQuad(ui[0].triangles, {10, 10, 60, 40}); // a panel, bottom-left
    ui[1].color = {1, 1, 1, 1};
    ui[1].texture = std::make_shared<Texture>(Texture{"blue", "blue.png", 4, 4});
    appendQuad(ui[1].triangles, {90, 10, 60, 40}); // an image, bottom-right
    ui[2].color = {1, 1, 0, 1};
    // The right angle is at (10, 110) and the texture coordinates reach its corners as a panel's
    // would, but the shape is no whole rectangle, so it must not be rounded.
    ui[2].triangles = {{{10, 110}, {0, 0}}, {{70, 110}, {1, 0}}, {{10, 70}, {0, 1}}}; // a triangle, top-left
    const RgbaImage image = draw(boxScene({1, 0, 0, 1}), ui);
    // Pixels from the top-left here, y up in the UI.
    EXPECT_GT(rgb(image, 40, kHeight - 30)[1], 240) << "the panel's middle";
    // Row kHeight - 11 is 10 pixels up, which makes this the panel's outermost corner pixel. The
    // image is sampled at its own matching corner below.
    EXPECT_LT(rgb(image, 10, kHeight - 11)[1], 200) << "the panel's corner is cut";
    const auto imageCorner = rgb(image, 90, kHeight - 11);
    EXPECT_GT(imageCorner[2], 240) << "the image's corner";
    EXPECT_LT(imageCorner[1], 20);
    const auto triangleCorner = rgb(image, 10, kHeight - 110);
    EXPECT_GT(triangleCorner[0], 240) << "the triangle's corner, flat yellow";
    EXPECT_GT(triangleCorner[1], 240);
}

TEST_P(GlRendererTest, TexturesAreReadFromTheContentFolderAndAMissingOneIsDrawnPlain) {
    RgbaImage blue(4, 4);
    for (std::size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i + 2] = 255, blue.pixels[i + 3] = 255;
    std::string problem;
    ASSERT_TRUE(writePng(blue, dir / "blue.png", problem)) << problem;
    auto texture = std::make_shared<Texture>(Texture{"blue", "blue.png", 4, 4});
    // A white material leaves the texture's colour unchanged, so the blue can only come from the
    // file.
    auto centre = rgb(draw(boxScene({1, 1, 1, 1}, texture)), kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[2], 200);
    EXPECT_LT(centre[0], 30);

    // This file is never written, so loading it has to fail.
    auto missing = std::make_shared<Texture>(Texture{"gone", "gone.png", 4, 4});
    centre = rgb(draw(boxScene({0, 1, 0, 1}, missing)), kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[1], 200) << "the material colour alone";
    // Drawn a second time to show that the failure is logged once and not once per frame.
    draw(boxScene({0, 1, 0, 1}, missing));
    EXPECT_EQ(logged.countContaining("gone"), 1);
}

// The sky above the horizon is its gradient; below it, its ground colour, and nothing past
// the haze's end is drawn over that (out there all is haze anyway).
TEST_P(GlRendererTest, BelowTheHorizonTheSkyIsItsGroundAndNothingBeyondTheHazeIsDrawn) {
    SceneView scene = boxScene({1, 1, 1, 1});
    scene.view.sky = SkyGradient{{0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    // The bar spans heights -6 to -2 and its near face is 44.5 m from the eye, well past a haze
    // end of 20. The row ten below the centre meets that distance about 4.5 m down, so it would
    // hit the bar if the bar were drawn.
    scene.meshes[0].model = Mat4::translation({0, -4, 40}) * Mat4::scaling({30, 4, 1});
    scene.light.fogStart = 5;
    scene.light.fogEnd = 20;
    scene.light.fogColor = {1, 0, 0, 1};
    const RgbaImage image = draw(scene);
    const auto top = rgb(image, kWidth / 2, 1), bottom = rgb(image, kWidth / 2, kHeight - 2);
    EXPECT_GT(top[2], 200) << "towards the zenith";
    EXPECT_LT(top[0], 160);
    // The camera looks level, so the horizon crosses the middle of the picture and this row is
    // just above it.
    EXPECT_GT(rgb(image, kWidth / 2, kHeight / 2 - 2)[0], 200) << "white at the horizon";
    EXPECT_EQ(bottom, (std::array<int, 3>{0, 255, 0})) << "the ground colour";
    EXPECT_EQ(rgb(image, kWidth / 2, kHeight / 2 + 10), (std::array<int, 3>{0, 255, 0}))
        << "the bar 40 m off, past the haze's end, is not drawn";
    scene.light.fogEnd = 200;
    // The white bar and the red haze both have full red and the ground has none, so red shows the
    // bar however much haze is mixed in.
    EXPECT_GT(rgb(draw(scene), kWidth / 2, kHeight / 2 + 10)[0], 200) << "within the haze it is";
}

// The flag picks the context in SetUp and is also passed to the renderer; false is desktop GL.
INSTANTIATE_TEST_SUITE_P(Contexts, GlRendererTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "GlCore33"; });

} // namespace
} // namespace wr
