#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneInstance.h"

#include <string>

namespace wr {

class GameObject;
class Text;
class World;

// What a shown stand-in ad looks like: a full-screen overlay with a countdown and a close
// button for a video, an interstitial or the offer wall, and a strip for each banner, all
// marked as stand-ins. It follows the networks' state every frame, so headless it is the
// same objects, active or not, without drawing. Made with the ad managers, kept across scenes.
class AdOverlay final : public Component {
public:
    WR_COMPONENT_TYPE

    static SceneInstance<AdOverlay> Instance;
    static constexpr int kSortOrder = 1000;

    // Adds the overlay to the scene being built, unless one survives from before.
    static void ensureIn(World& world);

    // The close button: ends whatever full-screen ad is shown.
    void closeShownAd();

private:
    struct Screen {
        Ref<GameObject> root;
        Ref<Text> title;
        Ref<Text> countdown;
        Ref<Text> closeLabel;
        int shownSeconds = -1;
    };

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // Follows the networks at once when something is shown or closed, and each frame for the countdown.
    void update() override;
    void onDestroy() override;
    void build();
    Screen buildScreen(const std::string& name);
    GameObject& buildBanner(const std::string& name, bool top, const std::string& words);
    static void refresh(Screen& screen, bool shown, const char* network, float secondsLeft, const std::string& running,
                        const std::string& over, const std::string& closeRunning, const std::string& closeOver);

    Screen video_;
    Screen interstitial_;
    Screen offerWall_;
    Ref<GameObject> topBanner_;
    Ref<GameObject> bottomBanner_;
    Connection firstChanged_;
    Connection mediationChanged_;
};

} // namespace wr
