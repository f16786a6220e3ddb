#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace wr {

class Material;

// Recolours up to three bodies of a showcase with a chosen swatch: a swatch button passes an
// object named like the wanted material. The choice is saved, and dressed again when the
// scene starts; the preview changes the look only.
class ChangeSkin final : public Component {
public:
    WR_COMPONENT_TYPE

    static constexpr const char* BIKE_BODY_INDEX = "Bike_Body_index";
    static constexpr const char* SKIN_COLOR_INDEX = "SkinColor_index";
    static constexpr const char* SKIN_PLAYER_BODY = "Skin_Player_Body";

    Ref<GameObject> bike_Body;
    Ref<GameObject> Steer_Body;
    Ref<GameObject> Player_Body;
    std::vector<std::shared_ptr<Material>> texts;
    std::vector<std::shared_ptr<Material>> texts2;
    std::vector<Ref<GameObject>> Dialogues_;
    std::vector<std::shared_ptr<Material>> mats;
    std::vector<std::shared_ptr<Material>> mats1;
    std::vector<std::shared_ptr<Material>> mats2;

    void ChangeSkin_(GameObject* name_);
    void TempChangeSkin_(GameObject* name_);

private:
    void start() override;
    void change(const GameObject* name_, bool remember);
    // One body: every slot given `material`; with `key`, the index saved (true when it was).
    bool dress(GameObject* body, std::vector<std::shared_ptr<Material>>& slots,
               const std::shared_ptr<Material>& material, const char* key, int index);
};

} // namespace wr
