#pragma once

#include "engine/base/Color.h"
#include "engine/visual/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr {

// How a surface looks: a colour and textures in named slots. Renderers share one material
// through a std::shared_ptr, so a change shows on every renderer that holds it.
class Material {
public:
    // Slot names as the authored content spells them.
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kEmissionMap = "_EmissionMap";

    std::string name;
    Color color = Color::white();

    explicit Material(std::string materialName = {}) : name(std::move(materialName)) {}

    // The texture of the kMainTexture slot.
    std::shared_ptr<const Texture> mainTexture() const { return getTexture(kMainTexture); }
    void setMainTexture(std::shared_ptr<const Texture> texture) { setTexture(kMainTexture, std::move(texture)); }

    // A null texture empties the slot.
    void setTexture(std::string_view slot, std::shared_ptr<const Texture> texture);
    // Null when the slot is empty.
    std::shared_ptr<const Texture> getTexture(std::string_view slot) const;
    bool hasTexture(std::string_view slot) const { return textures_.find(slot) != textures_.end(); }
    // The filled slots, in name order.
    std::vector<std::string> textureSlots() const;

private:
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

// A new material of one colour and no textures, for what scene builders put together in
// code. Never shared with an earlier one of the same name: retinting it tints nothing else.
std::shared_ptr<Material> makeMaterial(std::string name, Color color);

} // namespace wr
