#include "engine/core/SceneInstance.h"

#include <algorithm>

namespace wr {

namespace {
std::vector<const SceneInstanceBase*>& registry() {
    static std::vector<const SceneInstanceBase*> instances;
    return instances;
}
} // namespace

SceneInstanceBase::SceneInstanceBase() { registry().push_back(this); }
SceneInstanceBase::~SceneInstanceBase() { std::erase(registry(), this); }

const std::vector<const SceneInstanceBase*>& SceneInstanceBase::all() { return registry(); }

const SceneInstanceBase* SceneInstanceBase::named(const std::string& typeName) {
    for (auto* instance : registry())
        if (instance->typeName() == typeName) return instance;
    return nullptr;
}

} // namespace wr
