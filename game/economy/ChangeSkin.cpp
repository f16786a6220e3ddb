/*
 * Recolours up to three bodies by filling a body's slot list with one swatch material and handing
 * that list to its renderer. Both button entry points go through change, which finds the swatch by
 * object name and calls dress for each body, while start calls dress straight from the saved
 * indices. Only the confirming entry passes preference keys, so a preview is not remembered and
 * the next start brings back the last saved look.
 */
#include "game/economy/ChangeSkin.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "game/ui/GameUi.h"

#include <string>

namespace wr {

namespace {

// A body's material slots: a mesh renderer has one (or none), a skinned one a list.
std::size_t slotCount(const GameObject& body) {
    if (auto* skinned = body.getComponent<SkinnedMeshRenderer>()) return skinned->materials.size();
    if (auto* mesh = body.getComponent<MeshRenderer>()) return mesh->material ? 1 : 0;
    return 0;
}
bool hasRenderer(const GameObject& body) {
    return body.getComponent<SkinnedMeshRenderer>() || body.getComponent<MeshRenderer>();
}
// Looks for the skinned renderer first, in the same order as slotCount, so an object carrying both
// kinds is counted and dressed through the same one.
void assign(GameObject& body, const std::vector<std::shared_ptr<Material>>& slots) {
    if (auto* skinned = body.getComponent<SkinnedMeshRenderer>())
        skinned->materials = slots;
    else if (auto* mesh = body.getComponent<MeshRenderer>())
        mesh->material = slots.empty() ? nullptr : slots.front();
}

} // namespace

WR_DEFINE_COMPONENT(ChangeSkin, op("ChangeSkin_", &ChangeSkin::ChangeSkin_),
                    op("TempChangeSkin_", &ChangeSkin::TempChangeSkin_), bindField("bike_Body", &ChangeSkin::bike_Body),
                    bindField("Steer_Body", &ChangeSkin::Steer_Body),
                    bindField("Player_Body", &ChangeSkin::Player_Body))

// The look chosen before comes back with the scene.
void ChangeSkin::start() {
    const auto restore = [this](GameObject* body, std::vector<std::shared_ptr<Material>>& slots,
                                const std::vector<std::shared_ptr<Material>>& swatches, const char* key) {
        // The default of -1 tells "never chosen" apart from index 0, the first swatch. A saved
        // index past the end of the list, such as 3 with three swatches, leaves the body as it is.
        const int index = prefs().getInt(key, -1);
        if (!body || index < 0 || static_cast<std::size_t>(index) >= swatches.size()) return;
        dress(body, slots, swatches[static_cast<std::size_t>(index)], nullptr, index);
    };
    restore(bike_Body.get(), mats, texts, BIKE_BODY_INDEX);
    restore(Steer_Body.get(), mats1, texts, SKIN_COLOR_INDEX);
    restore(Player_Body.get(), mats2, texts2, SKIN_PLAYER_BODY);
}

void ChangeSkin::ChangeSkin_(GameObject* name_) {
    change(name_, true);
    for (const Ref<GameObject>& dialog : Dialogues_) setActiveIfSet(dialog, false);
}

void ChangeSkin::TempChangeSkin_(GameObject* name_) { change(name_, false); }

void ChangeSkin::change(const GameObject* name_, bool remember) {
    if (!name_) return;
    // The loop does not stop at the first match, so when two swatches share a name the later one
    // is what stays on and is saved.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i] || texts[i]->name != name_->name) continue;
        const int index = static_cast<int>(i);
        dress(bike_Body.get(), mats, texts[i], remember ? BIKE_BODY_INDEX : nullptr, index);
        dress(Steer_Body.get(), mats1, texts[i], remember ? SKIN_COLOR_INDEX : nullptr, index);
        // The player's swatches are a separate list matched by position and may be shorter: with
        // five in texts and three in texts2, index 4 recolours the other two bodies and leaves the
        // player's look and saved index alone.
        if (i < texts2.size() &&
            dress(Player_Body.get(), mats2, texts2[i], remember ? SKIN_PLAYER_BODY : nullptr, index))
            log().write(std::to_string(prefs().getInt(SKIN_PLAYER_BODY, 0)) + ".....player...");
    }
}

bool ChangeSkin::dress(GameObject* body, std::vector<std::shared_ptr<Material>>& slots,
                       const std::shared_ptr<Material>& material, const char* key, int index) {
    if (!body || !hasRenderer(*body)) return false;
    bool saved = false;
    // A body without materials is given the slots as they are, and nothing is saved for it.
    if (slotCount(*body) > 0) {
        for (auto& slot : slots) slot = material;
        if (key && !slots.empty()) {
            prefs().setInt(key, index);
            prefs().flush();
            saved = true;
        }
    }
    assign(*body, slots);
    return saved;
}

} // namespace wr
