#include "game/services/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "kit/ads/StandInAdNetwork.h"

#include <cmath>

namespace wr {

namespace {
using Kind = StandInAdNetwork::Kind;

constexpr Color kShade{0.02f, 0.02f, 0.05f, 0.94f};
constexpr Color kFrame{0.16f, 0.16f, 0.2f, 1};
constexpr Color kBanner{0.95f, 0.8f, 0.2f, 1};
constexpr Color kButton{0.85f, 0.25f, 0.2f, 1};
constexpr Color kNotice{1, 0.8f, 0.2f, 1};
constexpr const char* kStandIn = "STAND-IN AD - not a real advertisement";

// The anchor, position and box belong to a holder object, and the text is added beneath it. The
// Text is returned so that callers can colour it or keep it for later changes.
Text& label(World& world, GameObject& parent, const std::string& name, const std::string& words, int size, Vec2 anchor,
            Vec2 position, Vec2 box) {
    GameObject& holder = world.createObject(name, &parent);
    placeRect(holder, anchor, position, box);
    return addLabel(world, holder, "Text", words, size);
}
} // namespace

WR_DEFINE_COMPONENT(AdOverlay, op("closeShownAd", &AdOverlay::closeShownAd))

SceneInstance<AdOverlay> AdOverlay::Instance;

void AdOverlay::ensureIn(World& world) {
    if (Instance.get()) return;
    GameObject& root = world.createObject("AdOverlay");
    root.addComponent<Canvas>().sortOrder = kSortOrder;
    root.addComponent<RectTransform>();
    auto& scaler = root.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The sizes and positions used in the build methods are in units of this 1280 by 720 screen.
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 0.5f;
    // Added last, so the canvas, rect and scaler are already on the object when awake builds the
    // panels under it.
    root.addComponent<AdOverlay>();
}

void AdOverlay::awake() {
    Instance.publish(this);
    world().dontDestroyOnLoad(gameObject());
    build();
}

void AdOverlay::build() {
    // Banners first, so a full-screen ad covers them.
    topBanner_.reset(&buildBanner("TopBanner", true, "Stand-in banner (first network)"));
    bottomBanner_.reset(&buildBanner("BottomBanner", false, "Stand-in banner (mediation network)"));
    video_ = buildScreen("Video");
    interstitial_ = buildScreen("Interstitial");
    offerWall_ = buildScreen("OfferWall");
}

AdOverlay::Screen AdOverlay::buildScreen(const std::string& name) {
    World& w = world();
    GameObject& root = w.createObject(name, &gameObject());
    stretchRect(root);
    // The shade covers the whole screen, while the frame is a smaller panel in the middle of it.
    root.addComponent<Image>().color = kShade; // also keeps clicks from the game below
    GameObject& frame = createPanel(w, root, "Frame", {0.5f, 0.5f}, {0, 20}, {900, 440}, kFrame);
    label(w, frame, "StandIn", kStandIn, 30, {0.5f, 1}, {0, -50}, {860, 60}).color = kNotice;
    Screen screen;
    screen.title.reset(&label(w, frame, "Title", name, 40, {0.5f, 0.5f}, {0, 50}, {860, 80}));
    screen.countdown.reset(&label(w, frame, "Countdown", "", 36, {0.5f, 0.5f}, {0, -40}, {860, 60}));

    // The button hangs from the panel's root, not the frame, at 260 below the centre; being under
    // the root, it is hidden and shown with the rest of the panel.
    GameObject& close = w.createObject("CloseButton", &root);
    placeRect(close, {0.5f, 0.5f}, {0, -260}, {420, 80});
    auto& image = close.addComponent<Image>();
    image.color = kButton;
    auto& button = close.addComponent<Button>();
    button.targetGraphic = &image;
    // The click handler holds a Ref and checks it when clicked, instead of relying on a bare
    // pointer to the overlay.
    const Ref<AdOverlay> self(this);
    button.onClick.add([self] {
        if (AdOverlay* overlay = self.get()) overlay->closeShownAd();
    });
    screen.closeLabel.reset(&addLabel(w, close, "Label", "Close", 30));
    screen.root.reset(&root);
    root.setActive(false);
    return screen;
}

// The strip is anchored to the middle of the top or bottom edge and moved 50 inwards, half its
// height of 100. It starts hidden, and update shows it once its network reports a banner.
GameObject& AdOverlay::buildBanner(const std::string& name, bool top, const std::string& words) {
    World& w = world();
    GameObject& strip = w.createObject(name, &gameObject());
    // The standard 320 by 50 banner, at the reference screen's scale.
    placeRect(strip, {0.5f, top ? 1.0f : 0.0f}, {0, top ? -50.0f : 50.0f}, {640, 100});
    auto& image = strip.addComponent<Image>();
    image.color = kBanner;
    addLabel(w, strip, "Text", words, 26).color = Color{0.1f, 0.1f, 0.1f, 1};
    strip.setActive(false);
    return strip;
}

// Brings one panel in line with its network. The object is switched only when its state differs,
// and the countdown texts are rewritten only when the whole second changes, although update calls
// this every frame.
void AdOverlay::refresh(Screen& screen, bool shown, const char* network, float secondsLeft, const std::string& running,
                        const std::string& over, const std::string& closeRunning, const std::string& closeOver) {
    GameObject* root = screen.root.get();
    if (!root) return;
    if (root->activeSelf() != shown) root->setActive(shown);
    if (!shown) {
        // No countdown gives -1 here, so the next ad writes its texts even if it starts at the
        // second where the last one stopped.
        screen.shownSeconds = -1;
        return;
    }
    if (Text* t = screen.title.get()) t->text = network;
    // Rounded up, so 4.2 seconds left reads as 5 and the closing words appear only once no time is
    // left.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    if (seconds == screen.shownSeconds) return;
    screen.shownSeconds = seconds;
    if (Text* t = screen.countdown.get()) t->text = seconds > 0 ? running + std::to_string(seconds) + " s" : over;
    if (Text* t = screen.closeLabel.get()) t->text = seconds > 0 ? closeRunning : closeOver;
}

void AdOverlay::onDestroy() { Instance.withdraw(this); }

void AdOverlay::onEnable() {
    // Running update from the signal shows or hides a panel at once instead of at the next frame.
    // The connections are kept because the handlers capture this, and onDisable must cut them.
    firstChanged_ = world().module<StandInAdNetwork>().stateChanged.connect([this] { update(); });
    mediationChanged_ = world().module<StandInMediationNetwork>().stateChanged.connect([this] { update(); });
}

void AdOverlay::onDisable() {
    firstChanged_.disconnect();
    mediationChanged_.disconnect();
}

void AdOverlay::update() {
    const StandInAdNetwork& first = world().module<StandInAdNetwork>();
    const StandInMediationNetwork& mediation = world().module<StandInMediationNetwork>();
    // The first network wins if both show a video. If neither does, this refers to the mediation
    // network, whose false state hides the panel. The reference also tells refresh which title to
    // use, by comparing addresses.
    const StandInAdNetwork& videoFrom = first.videoShowing() ? first : mediation;
    const StandInAdNetwork& interstitialFrom = first.interstitialShowing() ? first : mediation;
    // A video counts to its end, which earns the reward; an interstitial may be closed at any time.
    refresh(video_, videoFrom.videoShowing(),
            &videoFrom == &first ? "Rewarded video - first network" : "Rewarded video - mediation network",
            videoFrom.secondsLeft(), "Reward in ", "Reward earned", "Close (no reward)", "Close");
    refresh(interstitial_, interstitialFrom.interstitialShowing(),
            &interstitialFrom == &first ? "Interstitial - first network" : "Interstitial - mediation network",
            interstitialFrom.secondsLeft(), "Ad ends in ", "Ad over", "Close", "Close");
    // The offer wall has no countdown: 0 seconds differs from the reset value of -1, so its
    // closing words are written once on each showing.
    refresh(offerWall_, mediation.offerWallShowing(), "Offer wall - no offers in the stand-in", 0, "",
            "Nothing to earn here", "Close", "Close");
    if (GameObject* b = topBanner_.get(); b && b->activeSelf() != first.bannerShown())
        b->setActive(first.bannerShown());
    if (GameObject* b = bottomBanner_.get(); b && b->activeSelf() != mediation.bannerShown())
        b->setActive(mediation.bannerShown());
}

void AdOverlay::closeShownAd() {
    StandInAdNetwork& first = world().module<StandInAdNetwork>();
    StandInMediationNetwork& mediation = world().module<StandInMediationNetwork>();
    // The chain stops at the first call that returns true, so one click does not go on to the ads
    // after it. The offer wall is tried only when all four calls return false.
    if (first.closeVideo() || first.closeInterstitial() || mediation.closeVideo() || mediation.closeInterstitial())
        return;
    mediation.closeOfferWall();
}

} // namespace wr
