/*
 * Keeps a material's textures in a map that holds no null entry, so finding a slot's key is enough
 * to call it filled.
 */
#include "engine/visual/Material.h"

namespace wr {

void Material::setTexture(std::string_view slot, std::shared_ptr<const Texture> texture) {
    if (!texture) {
        if (auto it = textures_.find(slot); it != textures_.end()) textures_.erase(it);
        return;
    }
    // The map's transparent comparator takes the string_view as it is, so only a slot filled for
    // the first time builds a std::string key.
    if (auto it = textures_.find(slot); it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace(std::string(slot), std::move(texture));
}

std::shared_ptr<const Texture> Material::getTexture(std::string_view slot) const {
    const auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> makeMaterial(std::string name, Color color) {
    auto material = std::make_shared<Material>(std::move(name));
    material->color = color;
    return material;
}

std::vector<std::string> Material::textureSlots() const {
    std::vector<std::string> slots;
    slots.reserve(textures_.size());
    for (const auto& [slot, texture] : textures_) slots.push_back(slot);
    return slots;
}

} // namespace wr
