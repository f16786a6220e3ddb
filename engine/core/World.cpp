#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace wr {

World::World(WorldSettings settings, const std::function<void(Log&)>& wireLog)
    : settings_(std::move(settings)),
      random_(settings_.seed),
      resources_(settings_.contentDir, log_),
      routines_(time_, log_),
      delayedCalls_(time_, log_) {
    if (wireLog) wireLog(log_);
    prefs_ = settings_.prefsFile ? std::make_unique<PrefsStore>(*settings_.prefsFile, log_)
                                 : std::make_unique<PrefsStore>(log_);
}

World::~World() {
    // Components may reach modules while they are torn down, so objects go first.
    for (auto& root : roots_) teardown(*root, true);
    roots_.clear();
    modules_.clear();
    moduleIndex_.clear();
}

void World::frame(double realSeconds) {
    time_.beginFrame(realSeconds);
    flushStarts();
    // Modules are walked by index here and below: a hook may create another module.
    while (time_.takeFixedStep()) {
        runPhase(kFixedUpdate);
        for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->fixedStep();
        flushStarts();
    }
    runPhase(kUpdate);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->update();
    routines_.resumeDue();
    delayedCalls_.fireDue();
    delayedDestroys_.popDue(time_.scaledNow(), time_.frameCount() + 1, [this](Ref<GameObject>& target, Ticks) {
        if (auto* object = target.get()) destroy(*object);
    });
    flushStarts();
    runPhase(kLateUpdate);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->lateUpdate();
    destroyMarked();
    if (pendingScene_) {
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        applySceneLoad(name);
    }
    prefs_->commitFrame();
    time_.endFrame();
}

void World::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

void World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log_.write(fmt::format("Scene not found: {}", name));
        return;
    }
    pendingScene_ = std::string(name);
}

bool World::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        log_.write(fmt::format("Scene not found: {}", name));
        return false;
    }
    pendingScene_.reset();
    applySceneLoad(std::string(name));
    return true;
}

void World::applySceneLoad(const std::string& name) {
    // Every object of the old scene goes, except those marked to survive loads; callbacks
    // run for all of them before any is freed, so they can still see each other.
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->sceneUnloading();
    std::vector<GameObject*> leaving;
    for (auto& root : roots_)
        if (!root->survivesLoads_) leaving.push_back(root.get());
    for (GameObject* object : leaving) teardown(*object, true);
    // One pass over the roots; freeing them one by one would search the list each time.
    std::vector<std::unique_ptr<GameObject>> kept, freed;
    for (auto& root : roots_) (root->destroying_ && !root->survivesLoads_ ? freed : kept).push_back(std::move(root));
    roots_ = std::move(kept);
    freed.clear();

    activeScene_ = name;
    beginBuild();
    const auto it = scenes_.find(name);
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        log_.write(fmt::format("Scene {} failed to build: {}", name, e.what()));
    }
    endBuild();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->sceneLoaded();
    sceneLoaded(name);
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        roots_.push_back(std::move(owned));
    if (buildDepth_ > 0)
        pendingWake_.emplace_back(&object);
    else
        wake(object);
    return object;
}

GameObject& World::instantiate(const ObjectTemplate& objectTemplate, Vec3 position, Quat rotation,
                               GameObject* parent) {
    beginBuild();
    GameObject* made = nullptr;
    try {
        made = &objectTemplate.build(*this);
    } catch (const std::exception& e) {
        log_.write(fmt::format("Template {} failed to build: {}", objectTemplate.name, e.what()));
    }
    if (!made) made = &createObject(objectTemplate.name);
    if (parent) made->setParent(parent, false);
    made->transform().setPositionAndRotation(position, rotation);
    endBuild();
    return *made;
}

void World::endBuild() {
    if (--buildDepth_ > 0) return;
    // In creation order, so a parent wakes before its children. Objects made by these
    // callbacks wake as they are made.
    std::vector<Ref<GameObject>> batch;
    batch.swap(pendingWake_);
    for (auto& ref : batch)
        if (GameObject* object = ref.get(); object && !object->destroying_) wake(*object);
}

// Runs awake for each component, then onEnable, of an object that has just become live.
void World::wake(GameObject& object) {
    object.live_ = true;
    if (!object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) awakeComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabled_ && object.activeInHierarchy()) enableComponent(c);
    }
}

void World::awakeComponent(Component& component) {
    if (component.awoken_ || component.destroyed_) return;
    component.awoken_ = true;
    callSafely(component, "awake", &Component::awake);
}

void World::enableComponent(Component& component) {
    if (component.enableCalled_ || component.destroyed_ || !component.awoken_) return;
    component.enableCalled_ = true;
    callSafely(component, "onEnable", &Component::onEnable);
    if (!component.enableCalled_) return; // it disabled itself
    addToPhases(component);
    if (!component.started_) pendingStart_.emplace_back(&component);
}

void World::disableComponent(Component& component) {
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    removeFromPhases(component);
    callSafely(component, "onDisable", &Component::onDisable);
}

void World::startComponent(Component& component) {
    component.started_ = true;
    callSafely(component, "start", &Component::start);
}

void World::flushStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch)
            if (Component* c = ref.get(); c && !c->started_ && c->enableCalled_) startComponent(*c);
    }
}

void World::callSafely(Component& component, const char* hook, void (Component::*method)()) {
    try {
        (component.*method)();
    } catch (const std::exception& e) {
        log_.write(fmt::format("Exception in {}.{} on {}: {}", component.type().name(), hook,
                               component.gameObject().path(), e.what()));
    }
}

void World::runPhase(Phase phase) {
    auto& list = phases_[phase];
    iterating_[phase] = true;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (!c->started_) {
            startComponent(*c);
            if (list[i] != c) continue;
        }
        try {
            switch (phase) {
            case kUpdate: c->update(); break;
            case kFixedUpdate: c->fixedUpdate(); break;
            case kLateUpdate: c->lateUpdate(); break;
            }
        } catch (const std::exception& e) {
            static constexpr const char* kNames[] = {"update", "fixedUpdate", "lateUpdate"};
            if (list[i] == c)
                log_.write(fmt::format("Exception in {}.{} on {}: {}", c->type().name(), kNames[phase],
                                       c->gameObject().path(), e.what()));
        }
        if (list[i] == c && c->skipsPhase_[phase]) {
            list[i] = nullptr;
            c->phaseSlot_[phase] = -1;
            ++phaseHoles_[phase];
        }
    }
    iterating_[phase] = false;
    if (phaseHoles_[phase] > 0) compactPhase(phase);
}

void World::addToPhases(Component& component) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        if (component.skipsPhase_[p] || component.phaseSlot_[p] >= 0) continue;
        component.phaseSlot_[p] = static_cast<std::int32_t>(phases_[p].size());
        phases_[p].push_back(&component);
    }
}

void World::removeFromPhases(Component& component) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        auto& slot = component.phaseSlot_[p];
        if (slot < 0) continue;
        phases_[p][static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        // Compacted when the phase next runs: compacting here would make tearing down a
        // scene quadratic in its component count.
        ++phaseHoles_[p];
    }
}

void World::compactPhase(Phase phase) {
    auto& list = phases_[phase];
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->phaseSlot_[phase] = static_cast<std::int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
    phaseHoles_[phase] = 0;
}

void World::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push(time_.scaledNow() + toTicks(delay), time_.frameCount(), Ref<GameObject>(&object));
        return;
    }
    if (object.destroying_) return;
    object.destroying_ = true;
    markedForDestroy_.emplace_back(&object);
}

void World::destroy(Component& component) { componentsToDestroy_.emplace_back(&component); }

void World::destroyImmediate(GameObject& object) {
    teardown(object, true);
    freeObject(object);
}

void World::dontDestroyOnLoad(GameObject& object) {
    if (object.parent_) object.setParent(nullptr);
    object.survivesLoads_ = true;
}

void World::destroyMarked() {
    // onDestroy may mark more objects; they go in the same pass.
    while (!markedForDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentsToDestroy_);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            teardownComponent(*c, owner.live_);
            std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(markedForDestroy_);
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) {
                teardown(*o, true);
                freeObject(*o);
            }
    }
}

void World::teardown(GameObject& object, bool runCallbacks) {
    const bool callbacks = runCallbacks && object.live_;
    object.destroying_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) teardownComponent(*object.components_[i], callbacks);
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i], runCallbacks);
    object.cutLifeline();
}

void World::teardownComponent(Component& component, bool runCallbacks) {
    if (component.destroyed_) return;
    if (runCallbacks) {
        disableComponent(component);
        if (component.awoken_) callSafely(component, "onDestroy", &Component::onDestroy);
    }
    removeFromPhases(component);
    component.enableCalled_ = false;
    component.destroyed_ = true;
    routines_.stopAll(component);
    delayedCalls_.cancelAll(component);
    component.cutLifeline();
}

void World::freeObject(GameObject& object) {
    // Frees the object, its children and their components.
    detach(object);
}

std::unique_ptr<GameObject> World::detach(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

GameObject* World::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name != rootName || root->destroying_) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.tag == tag && o.activeInHierarchy() && !o.destroying_) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachObject([&](GameObject& o) {
        if (o.tag == tag && o.activeInHierarchy() && !o.destroying_) found.push_back(&o);
    });
    return found;
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](GameObject&) { ++n; });
    return n;
}

std::size_t World::updatingCount() const { return phases_[kUpdate].size() - phaseHoles_[kUpdate]; }

} // namespace wr
