#include "app/ZooScene.h"

#include "engine/core/World.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LabelLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/visual/Camera.h"
#include "engine/visual/Light.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/Terrain.h"
#include "engine/visual/TerrainCache.h"
#include "game/gameplay/SavannaScenery.h"
#include "kit/animal/AnimalKinds.h"
#include "kit/animal/AnimalTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace wr {

namespace {

constexpr const char* kClips[] = {"Idle",  "Walk", "Trot",   "Run", "Jump", "Eat",
                                  "Drink", "Swim", "Attack", "Hit", "Death"};
constexpr float kSecondsPerClip = 3.0f;
constexpr int kNameFont = 18;
// Metres between neighbours in a row.
constexpr float kGap = 1.4f;
// Metres: the far row's line, the space from it to the next, and how much less that is
// each row nearer (farther rows are spaced wider, so all stand as far apart on screen).
constexpr float kFirstRowZ = 18;
constexpr float kRowSpacing = 10;
constexpr float kSpacingShrink = 1.5f;
// The view the stage is framed for: degrees up and down, on a screen this much wider than high.
constexpr float kFramedFieldOfView = 50;
constexpr float kFramedAspect = 16.0f / 9;
// Pairs in each row, the far row first.
constexpr std::size_t kRowSizes[] = {4, 5, 6, 6};
constexpr float kNameHeight = 22;
// Pixels kept between neighbouring pairs' names.
constexpr float kNamePadding = 24;

// Plays each clip on every animal in turn and keeps each name under its animal.
class ZooDirector final : public Component {
public:
    WR_COMPONENT_TYPE

    std::vector<Ref<SkinnedMeshRenderer>> looks;
    struct Exhibit {
        Ref<RectTransform> name; // the names of a parent and its young
        Vec3 labelAt;
    };
    // Nearest the camera first: their names keep their places, farther ones make way.
    std::vector<Exhibit> exhibits;
    Ref<Text> caption;
    Ref<Camera> camera;
    Ref<CanvasScaler> canvas;

private:
    void update() override {
        elapsed_ += world().time().deltaTime();
        const auto count = static_cast<int>(std::size(kClips));
        const int index = static_cast<int>(elapsed_ / kSecondsPerClip) % count;
        const float into = std::fmod(elapsed_, kSecondsPerClip);
        const std::string clip = kClips[index];
        if (Text* t = caption.get()) t->setText("Zoo: " + clip);
        for (const Ref<SkinnedMeshRenderer>& look : looks)
            if (SkinnedMeshRenderer* r = look.get()) {
                if (r->playback.clip != clip) {
                    r->playback.fadeFrom = r->playback.clip;
                    r->playback.fadeFromTime = r->playback.clipTime;
                    r->playback.fade = 0;
                    r->playback.clip = clip;
                }
                r->playback.clipTime = into;
                r->playback.fadeFromTime += world().time().deltaTime();
                r->playback.fade = std::min(1.0f, r->playback.fade + world().time().deltaTime() / 0.25f);
            }
        placeNames();
    }

    // Each name sits on the screen by its animal, moved aside where it would cover another.
    void placeNames() {
        Camera* cam = camera.get();
        if (!cam) return;
        const Vec2 screen = world().module<Screen>().size();
        // A squarer screen than the stage was framed for sees as wide, so no pair is cut off.
        const float aspect = screen.x / std::max(screen.y, 1.0f);
        cam->fieldOfView =
            aspect >= kFramedAspect
                ? kFramedFieldOfView
                : 2 * std::atan(std::tan(kFramedFieldOfView * 0.5f * kDegToRad) * kFramedAspect / aspect) / kDegToRad;
        const Quat inverse = cam->transform().rotation().inverse();
        const Vec3 eye = cam->transform().position();
        const float f = 1.0f / std::tan(cam->fieldOfView * 0.5f * kDegToRad);
        // Pixels a canvas unit: the names shrink with the stage on a narrower screen.
        const CanvasScaler* scaler = canvas.get();
        const float units = scaler ? scaler->scaleFactorFor(screen) : 1.0f;
        std::vector<Rect> wanted;
        std::vector<RectTransform*> shown;
        for (Exhibit& e : exhibits) {
            RectTransform* rt = e.name.get();
            if (!rt) continue;
            const Vec3 p = inverse * (e.labelAt - eye);
            if (p.z <= 0.1f) continue;
            const Vec2 at = Vec2{((p.x / p.z) * f * (screen.y / screen.x) * 0.5f + 0.5f) * screen.x,
                                 ((p.y / p.z) * f * 0.5f + 0.5f) * screen.y} *
                            (1 / units);
            const Vec2 size = rt->sizeDelta;
            wanted.push_back({at.x - size.x / 2, at.y - size.y, size.x, size.y});
            shown.push_back(rt);
        }
        const std::vector<Rect> placed = separateLabels(wanted, kNameHeight);
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i]->anchoredPosition = {placed[i].x + placed[i].width / 2, placed[i].y + placed[i].height};
    }

    float elapsed_ = 0;
};

WR_DEFINE_COMPONENT(ZooDirector)

// Keeps the herd walking.
class HerdDirector final : public Component {
public:
    WR_COMPONENT_TYPE
    std::vector<Ref<SkinnedMeshRenderer>> looks;

private:
    void update() override {
        const float dt = world().time().deltaTime();
        for (auto& ref : looks)
            if (SkinnedMeshRenderer* r = ref.get()) r->playback.clipTime += dt;
    }
};

WR_DEFINE_COMPONENT(HerdDirector)

// The savanna's land under a show: gently rolling, flat enough that every exhibit stands
// level, with grass, bushes and trees about it, none inside `stage` (metres, x and z about
// the origin) where the animals stand.
const Heightfield& openGround(World& world, Vec2 stage) {
    auto sky = std::make_shared<Material>("Sky_Noon");
    sky->color = {0.45f, 0.65f, 0.95f, 1};
    world.module<RenderSettings>().skybox = sky;
    GameObject& sun = world.createObject("Sun");
    sun.transform().setLocalEulerAngles({45, -35, 0});
    sun.addComponent<Light>().intensity = 1.0f;
    TerrainRecipe recipe;
    recipe.seed = 11;
    recipe.playSide = 120;
    recipe.margin = 100;
    recipe.roll = 0.5f;
    const std::shared_ptr<const Heightfield> field = world.module<TerrainCache>().land(recipe).field;
    world.module<Terrain>().field = field;
    GameObject& ground = world.createObject("Ground");
    ground.addComponent<TerrainCollider>().setField(field);
    auto& drawn = ground.addComponent<TerrainRenderer>();
    drawn.field = field;
    drawn.material = std::make_shared<Material>("Ground");
    drawn.material->color = {0.36f, 0.55f, 0.25f, 1};
    drawn.material->setMainTexture(std::make_shared<Texture>(Texture{"Ground", "textures/Ground.png", 0, 0}));
    const float across = std::max(stage.x, stage.y);
    scatterSavanna(world, *field, recipe.playSide, recipe.seed, {},
                   {{{0, -stage.y / 2}, {0, stage.y / 2}, across / 2}});
    return *field;
}

// `p` lifted onto the land.
Vec3 standing(const Heightfield& land, Vec3 p) { return {p.x, land.heightAt(p.x, p.z), p.z}; }

} // namespace

void buildHerdScene(World& world) {
    const Heightfield& land = openGround(world, {70, 110});
    GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.tag = std::string(Camera::kMainCameraTag);
    cameraObject.transform().setLocalPosition({0, 22, -34});
    cameraObject.transform().lookAt({0, 0, 12});
    cameraObject.addComponent<Camera>().fieldOfView = 60;
    auto& director = world.createObject("Herd").addComponent<HerdDirector>();
    const auto kinds = allAnimalNames();
    const int columns = 20;
    for (int i = 0; i < kHerdSize; ++i) {
        const AnimalName kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        const std::string name(toString(kind));
        GameObject& animal = world.createObject(name);
        const int column = i % columns - columns / 2, row = i / columns;
        animal.transform().setLocalPosition(
            standing(land, {static_cast<float>(column) * 3.2f, 0, static_cast<float>(row) * 3.4f}));
        auto& look = animal.addComponent<SkinnedMeshRenderer>();
        look.model = name;
        look.materials.push_back(std::make_shared<Material>(name + " coat"));
        look.playback.clip = "Walk";
        look.playback.clipTime = static_cast<float>(i % 7) * 0.13f;
        director.looks.emplace_back(&look);
    }
}

void buildZooScene(World& world) {
    const Heightfield& land = openGround(world, {50, 36});

    GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.tag = std::string(Camera::kMainCameraTag);
    cameraObject.transform().setLocalPosition({0, 19, -25});
    cameraObject.transform().lookAt({0, 0, 3.5f});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.fieldOfView = kFramedFieldOfView;

    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    GameObject& title = world.createObject("Caption", &canvas);
    auto& titleRect = title.addComponent<RectTransform>();
    titleRect.anchorMin = titleRect.anchorMax = titleRect.pivot = {0.5f, 1};
    titleRect.anchoredPosition = {0, -16};
    titleRect.sizeDelta = {600, 48};
    auto& director = world.createObject("Zoo").addComponent<ZooDirector>();
    director.camera.reset(&camera);
    director.canvas.reset(&scaler);
    Text& caption = addLabel(world, title, "CaptionText", "Zoo", 34);
    director.caption.reset(&caption);

    const Vec3 eye = camera.transform().position();
    // Rows of animals side on, facing right, spaced by their lengths, each with its young
    // at its shoulder on the camera's side and the pair's two names under them.
    const auto kinds = allAnimalNames();
    std::size_t placed = 0;
    for (std::size_t row = 0; placed < kinds.size(); ++row) {
        // The far rows are the narrow ones on screen: fewer pairs there, so their names fit.
        const std::size_t count = std::min(kinds.size() - placed, kRowSizes[std::min(row, std::size(kRowSizes) - 1)]);
        const auto first = kinds.begin() + static_cast<std::ptrdiff_t>(placed);
        const std::vector<AnimalName> members(first, first + static_cast<std::ptrdiff_t>(count));
        placed += count;
        const float r = static_cast<float>(row);
        const float z = kFirstRowZ - r * kRowSpacing + kSpacingShrink * r * (r - 1) / 2;
        // Metres a pixel of a 720-high screen covers at the row: each pair's place is as wide
        // as its names there, or its own length if that is more.
        const float metresPerPixel =
            (Vec3{0, 0, z} - eye).length() * std::tan(camera.fieldOfView * 0.5f * kDegToRad) / 360;
        float width = 0;
        std::vector<float> lengths, places;
        for (AnimalName kind : members) {
            lengths.push_back(animalBodyLayout(animalKindInfo(kind).body).length);
            const float names = estimatedTextWidth(animalObjectName(kind, AnimalRole::Young), kNameFont) + kNamePadding;
            places.push_back(std::max(lengths.back() + kGap, names * metresPerPixel));
            width += places.back();
        }
        float x = -width * 0.5f;
        for (std::size_t i = 0; i < members.size(); ++i) {
            x += places[i] * 0.5f;
            const float across = animalKindInfo(members[i]).body.bodySize.x;
            const Vec3 youngAt{x + lengths[i] * 0.2f, 0, z - across * (0.5f + 0.5f * kYoungAnimalScale) - 0.5f};
            std::vector<std::string> names;
            for (const AnimalRole role : {AnimalRole::Wild, AnimalRole::Young}) {
                const bool young = role == AnimalRole::Young;
                GameObject& animal = world.createObject(animalObjectName(members[i], role));
                animal.transform().setLocalPosition(standing(land, young ? youngAt : Vec3{x, 0, z}));
                animal.transform().setLocalRotation(Quat::angleAxis(90, Vec3::up()));
                if (young) animal.transform().setLocalScale(Vec3::one() * kYoungAnimalScale);
                auto& look = animal.addComponent<SkinnedMeshRenderer>();
                look.model = animalModelName(members[i], role);
                look.materials.push_back(std::make_shared<Material>(std::string(toString(members[i])) + " coat"));
                look.playback.clip = "Idle";
                names.push_back(animalObjectName(members[i], role));
                director.looks.emplace_back(&look);
            }
            // One box for the pair, the parent's name over the young's.
            const std::string id(toString(members[i]));
            GameObject& label = world.createObject(id + "Name", &canvas);
            auto& rect = label.addComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.pivot = {0.5f, 1};
            rect.sizeDelta = {estimatedTextWidth(names[1], kNameFont) + 8, 2 * kNameHeight};
            for (std::size_t line = 0; line < names.size(); ++line) {
                GameObject& half = world.createObject(line ? id + "YoungLine" : id + "Line", &label);
                auto& place = half.addComponent<RectTransform>();
                place.anchorMin = {0, line ? 0.0f : 0.5f};
                place.anchorMax = {1, line ? 0.5f : 1.0f};
                addLabel(world, half, line ? id + "YoungText" : id + "Text", names[line], kNameFont);
            }
            director.exhibits.push_back({&rect, standing(land, youngAt) - Vec3{0, 0.15f, 0}});
            x += places[i] * 0.5f;
        }
    }
    std::stable_sort(director.exhibits.begin(), director.exhibits.end(), [eye](const auto& a, const auto& b) {
        return (a.labelAt - eye).length() < (b.labelAt - eye).length();
    });
}

} // namespace wr
