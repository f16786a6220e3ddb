#include "engine/core/World.h"

#include "engine/base/Exceptions.h"
#include "engine/base/TypeName.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

namespace wr {

namespace {
// Per thread, so worlds on other threads (none today) would not answer for each other.
// Plain pointers, with nothing to destroy: a world that outlives the thread's other
// thread-locals (a static one, destroyed at exit) still finds them intact.
thread_local World* tNewest = nullptr; // the live worlds, newest first, linked through olderWorld_
thread_local World* tRunning = nullptr;

// Makes a world the running one for a while, restoring the one before.
class Running {
public:
    explicit Running(World* world) : previous_(std::exchange(tRunning, world)) {}
    ~Running() { tRunning = previous_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    World* previous_;
};
} // namespace

World* World::current() {
    if (tRunning) return tRunning;
    return tNewest;
}

World::CallScope::CallScope(World& world) : world_(world), previous_(std::exchange(tRunning, &world)) {
    ++world_.callDepth_;
}

World::CallScope::~CallScope() {
    --world_.callDepth_;
    tRunning = previous_;
}

World::World(WorldSettings settings, const std::function<void(Log&)>& wireLog)
    : settings_(std::move(settings)), random_(settings_.seed), resources_(settings_.contentDir, log_),
      routines_(time_, log_), delayedCalls_(time_, log_) {
    olderWorld_ = std::exchange(tNewest, this);
    sceneInstances_ = &module<SceneInstances>();
    if (wireLog) wireLog(log_);
    prefs_ = settings_.prefsFile ? std::make_unique<PrefsStore>(*settings_.prefsFile, log_)
                                 : std::make_unique<PrefsStore>(log_);
}

std::size_t World::nextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::~World() {
    // Components may reach modules while they are torn down, so objects go first.
    for (auto& root : roots_) teardown(*root);
    roots_.clear();
    modules_.clear();
    moduleSlots_.clear();
    for (World** link = &tNewest; *link; link = &(*link)->olderWorld_)
        if (*link == this) {
            *link = olderWorld_;
            break;
        }
    if (tRunning == this) tRunning = nullptr;
}

void World::frame(double realSeconds) {
    if (inFrame_ || callDepth_ > 0) {
        log_.write("World::frame refused: a frame or a component's call is already running");
        return;
    }
    const Running running(this);
    inFrame_ = true;
    struct LeaveFrame {
        bool& inFrame;
        ~LeaveFrame() { inFrame = false; }
    } leave{inFrame_};
    time_.beginFrame(realSeconds);
    flushStarts();
    while (time_.takeFixedStep()) {
        runPhase(kFixedUpdate);
        runModules(&WorldModule::fixedStep, "fixedStep");
        flushStarts();
    }
    runPhase(kUpdate);
    runModules(&WorldModule::update, "update");
    routines_.resumeDue();
    delayedCalls_.fireDue();
    delayedDestroys_.popDue(time_.scaledNow(), time_.frameCount() + 1, [this](Ref<GameObject>& target, Ticks) {
        if (auto* object = target.get()) destroy(*object);
    });
    flushStarts();
    runPhase(kLateUpdate);
    runModules(&WorldModule::lateUpdate, "lateUpdate");
    destroyMarked();
    if (pendingScene_) {
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        applySceneLoad(name);
    }
    inFrame_ = false;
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
    if (refuseWhileWalking(fmt::format("loadSceneNow of {}", name), "use loadScene")) return false;
    if (!hasScene(name)) {
        log_.write(fmt::format("Scene not found: {}", name));
        return false;
    }
    pendingScene_.reset();
    const Running running(this);
    applySceneLoad(std::string(name));
    return true;
}

void World::applySceneLoad(const std::string& name) {
    // Every object of the old scene goes, except those marked to survive loads; callbacks
    // run for all of them before any is freed, so they can still see each other.
    runModules(&WorldModule::sceneUnloading, "sceneUnloading");
    std::vector<GameObject*> leaving;
    for (auto& root : roots_)
        if (!root->survivesLoads_) leaving.push_back(root.get());
    for (GameObject* object : leaving) teardown(*object);
    if (strays_ > 0)
        for (GameObject* object : leaving) teardown(*object);
    strays_ = 0;
    // One pass over the roots; freeing them one by one would search the list each time.
    std::vector<std::unique_ptr<GameObject>> kept, freed;
    for (auto& root : roots_)
        (root->state_ == ObjectState::Destroying && !root->survivesLoads_ ? freed : kept).push_back(std::move(root));
    roots_ = std::move(kept);
    freed.clear();

    activeScene_ = name;
    beginBuild();
    const auto it = scenes_.find(name);
    try {
        it->second(*this);
    } catch (...) {
        log_.write(fmt::format("Scene {} failed to build: {}", name, describeCurrentException()));
    }
    endBuild();
    runModules(&WorldModule::sceneLoaded, "sceneLoaded");
    sceneLoaded(name);
    // Started before the load returns: between this and the next frame the scene is drawn,
    // clicked and called by scripts, and each of those must find it set up.
    flushStarts();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        roots_.push_back(std::move(owned));
    if (teardownDepth_ > 0 && inTeardown(parent)) {
        // Its parent may already be past the point where children are torn down; it never
        // comes to life and goes with the parent.
        log_.write(fmt::format("Object {} never wakes: it was made under {} while that is being destroyed", object.name,
                               parent->path()));
        object.state_ = ObjectState::Destroying;
        ++strays_;
    } else if (buildDepth_ > 0)
        pendingWake_.emplace_back(&object);
    else
        wake(object);
    return object;
}

GameObject& World::instantiate(const ObjectTemplate& objectTemplate, Vec3 position, Quat rotation, GameObject* parent) {
    const Running running(this);
    beginBuild();
    GameObject* made = nullptr;
    try {
        made = &objectTemplate.build(*this);
    } catch (...) {
        log_.write(fmt::format("Template {} failed to build: {}", objectTemplate.name, describeCurrentException()));
    }
    if (!made) made = &createObject(objectTemplate.name);
    if (parent) made->setParent(parent, false);
    made->transform().setPositionAndRotation(position, rotation);
    endBuild();
    return *made;
}

void World::endBuild() {
    if (buildDepth_ == 0) {
        log_.write("World::endBuild refused: no build is open");
        return;
    }
    if (--buildDepth_ > 0) return;
    // In creation order, so a parent wakes before its children. Objects made by these
    // callbacks wake as they are made.
    std::vector<Ref<GameObject>> batch;
    batch.swap(pendingWake_);
    for (auto& ref : batch)
        if (GameObject* object = ref.get(); object && object->state_ == ObjectState::Building) wake(*object);
}

bool World::shouldBeAwake(const Component& c) {
    return c.state_ != ComponentState::Destroyed && c.object_->state_ == ObjectState::Live &&
           c.object_->activeInHierarchy();
}

bool World::shouldBeEnabled(const Component& c) { return c.enabled_ && shouldBeAwake(c); }

void World::wake(GameObject& object) {
    object.state_ = ObjectState::Live;
    settleComponents(object);
}

void World::settle(Component& c) {
    if (c.state_ == ComponentState::Destroyed) return;
    if (c.object_->state_ == ObjectState::Destroying) {
        // Added to, or asked of, an object on its way out: nothing opens any more, though
        // a component switched off still gets its onDisable at once.
        if (c.state_ == ComponentState::Enabled && !c.isActiveAndEnabled()) disable(c);
        if (teardownDepth_ > 0) ++strays_;
        return;
    }
    if (c.state_ == ComponentState::Created) {
        if (!shouldBeAwake(c)) return;
        awaken(c);
    }
    // Asked again after each hook: the hook may have changed the answer.
    if (shouldBeEnabled(c)) {
        if (c.state_ != ComponentState::Enabled) enable(c);
    } else if (c.state_ == ComponentState::Enabled) {
        disable(c);
    }
}

// Every awake of the object runs before any of its onEnables.
void World::settleComponents(GameObject& object) {
    if (object.state_ != ObjectState::Live) return;
    auto& list = object.components_;
    // Indexed, not iterated: the hooks may add components, which are settled as they come.
    if (object.activeInHierarchy())
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Component& c = *list[i]; c.state_ == ComponentState::Created && shouldBeAwake(c)) awaken(c);
    for (std::size_t i = 0; i < list.size(); ++i) settle(*list[i]);
    // Routines belong to the object being active: they stop for good when it is not.
    if (!object.activeInHierarchy())
        for (std::size_t i = 0; i < list.size(); ++i) routines_.stopAll(list[i]->routineSlots_);
}

void World::settle(GameObject& object) {
    if (object.state_ != ObjectState::Live) return;
    settleComponents(object);
    // A child that is inactive itself is unaffected by its parent's change.
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (GameObject& child = *object.children_[i]; child.activeSelf_) settle(child);
}

void World::awaken(Component& c) {
    c.state_ = ComponentState::Awake;
    callHook(c, "awake", &Component::awake);
}

void World::enable(Component& c) {
    c.state_ = ComponentState::Enabled;
    callHook(c, "onEnable", &Component::onEnable);
    if (c.state_ != ComponentState::Enabled) return; // it was disabled from inside its onEnable
    addToPhases(c);
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void World::disable(Component& c) {
    c.state_ = ComponentState::Disabled;
    removeFromPhases(c);
    callHook(c, "onDisable", &Component::onDisable);
}

void World::startComponent(Component& component) {
    component.started_ = true;
    callHook(component, "start", &Component::start);
}

void World::flushStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch)
            if (Component* c = ref.get(); c && !c->started_ && c->state_ == ComponentState::Enabled) startComponent(*c);
    }
}

void World::callHook(Component& component, const char* hook, void (Component::*method)()) {
    CallScope scope(*this);
    try {
        (component.*method)();
    } catch (...) {
        reportException(component, hook);
    }
}

// Logged whatever the component's state is now: one that deactivated or destroyed itself
// before throwing is reported like any other.
void World::reportException(const Component& component, std::string_view hook) {
    log_.write(fmt::format("Exception in {}.{} on {}: {}", component.typeName(), hook, component.gameObject().path(),
                           describeCurrentException()));
}

void World::runModules(void (WorldModule::*hook)(), const char* hookName) {
    // By index: a hook may create another module.
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        try {
            (modules_[i].get()->*hook)();
        } catch (...) {
            const WorldModule& module = *modules_[i];
            log_.write(fmt::format("Exception in module {}.{}: {}", className(typeid(module)), hookName,
                                   describeCurrentException()));
        }
    }
}

bool World::refuseWhileWalking(std::string_view what, std::string_view instead) {
    if (!walking()) return false;
    log_.write(fmt::format("{} refused inside a frame or a component's call; {}", what, instead));
    return true;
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
            case kUpdate:
                c->update();
                break;
            case kFixedUpdate:
                c->fixedUpdate();
                break;
            case kLateUpdate:
                c->lateUpdate();
                break;
            }
        } catch (...) {
            // The component is still whole: destroying only marks it, so however it left the
            // list before throwing, it is reported.
            static constexpr const char* kNames[] = {"update", "fixedUpdate", "lateUpdate"};
            reportException(*c, kNames[phase]);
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
    if (object.state_ == ObjectState::Destroying) return;
    object.state_ = ObjectState::Destroying;
    markedForDestroy_.emplace_back(&object);
}

void World::destroy(Component& component) { componentsToDestroy_.emplace_back(&component); }

void World::destroyImmediate(GameObject& object) {
    if (refuseWhileWalking(fmt::format("destroyImmediate of {}", object.path()),
                           "it is destroyed at the end of the frame instead")) {
        destroy(object);
        return;
    }
    teardown(object);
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
            teardownComponent(*c, true);
            std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(markedForDestroy_);
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) {
                teardown(*o);
                freeObject(*o);
            }
    }
}

void World::teardown(GameObject& object) {
    ++teardownDepth_;
    object.state_ = ObjectState::Destroying;
    for (std::size_t i = 0; i < object.components_.size(); ++i) teardownComponent(*object.components_[i], true);
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i]);
    object.cutLifeline();
    --teardownDepth_;
}

// Only the hooks whose opening the component got are closed: onDisable after an onEnable,
// onDestroy after an awake.
void World::teardownComponent(Component& component, bool runCallbacks) {
    if (component.state_ == ComponentState::Destroyed) return;
    if (runCallbacks) {
        if (component.state_ == ComponentState::Enabled) disable(component);
        if (component.state_ != ComponentState::Created) callHook(component, "onDestroy", &Component::onDestroy);
    }
    removeFromPhases(component);
    component.state_ = ComponentState::Destroyed;
    routines_.stopAll(component.routineSlots_);
    delayedCalls_.cancelAll(component.delayedCalls_);
    component.cutLifeline();
}

void World::freeObject(GameObject& object) {
    // Whatever was added to the tree while it was torn down goes too, before it is freed.
    if (strays_ > 0) {
        teardown(object);
        strays_ = 0;
    }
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

void World::attach(GameObject& object, std::unique_ptr<Component> component) {
    component->object_ = &object;
    Component& c = *component;
    object.components_.push_back(std::move(component));
    settle(c);
}

bool World::inTeardown(const GameObject* object) const {
    for (; object; object = object->parent_)
        if (object->state_ == ObjectState::Destroying) return true;
    return false;
}

void World::reparent(GameObject& object, GameObject* newParent, bool keepWorldPose) {
    if (newParent == object.parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == &object) return; // would make a cycle
    // A tree being torn down is walked by index; moving an object in or out of it would
    // make the walk skip one, which would then be freed without its hooks.
    if (teardownDepth_ > 0 && (inTeardown(&object) || inTeardown(newParent))) {
        log_.write(fmt::format("Moving {} under {} refused: it is part of a tree being destroyed", object.path(),
                               newParent ? newParent->path() : std::string("the top")));
        return;
    }
    Transform& transform = object.transform_;
    const Vec3 worldPos = transform.position();
    const Quat worldRot = transform.rotation();
    const Vec3 worldScale = transform.lossyScale();
    const bool wasActive = object.activeInHierarchy();

    std::unique_ptr<GameObject> self = detach(object);
    object.parent_ = newParent;
    (newParent ? newParent->children_ : roots_).push_back(std::move(self));
    transform.reparented();
    if (keepWorldPose) {
        transform.setPosition(worldPos);
        transform.setRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        transform.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                 safeDiv(worldScale.z, parentScale.z)});
    }
    if (wasActive != object.activeInHierarchy()) settle(object);
}

GameObject* World::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name != rootName || root->state_ == ObjectState::Destroying) continue;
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
        if (!found && o.tag == tag && o.activeInHierarchy() && o.state_ != ObjectState::Destroying) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachObject([&](GameObject& o) {
        if (o.tag == tag && o.activeInHierarchy() && o.state_ != ObjectState::Destroying) found.push_back(&o);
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
