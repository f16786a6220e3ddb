#pragma once

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneInstances.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/WorldModule.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/res/Resources.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace wr {

struct WorldSettings {
    std::optional<std::filesystem::path> prefsFile; // none: progress kept in memory only
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir; // the persistent data folder
    std::uint64_t seed = 0;
};

using SceneBuilder = std::function<void(World&)>;

// The running game: its services, the objects of the loaded scene and of the surviving
// set, and the frame loop that drives their components.
class World {
public:
    // `wireLog` subscribes to the log before the store opens, so its first lines are seen.
    explicit World(WorldSettings settings = {}, const std::function<void(Log&)>& wireLog = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    PrefsStore& prefs() { return *prefs_; }
    Resources& resources() { return resources_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    SceneInstances& sceneInstances() { return *sceneInstances_; }
    const std::filesystem::path& dataDir() const { return settings_.dataDir; }

    // One frame: fixed steps, update, routines and delayed calls, late update, destruction
    // of marked objects, a pending scene load, then the frame's saved-progress commit.
    void frame(double realSeconds);

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Loads at the end of the current frame. Either way a load returns with the new scene
    // woken and started.
    void loadScene(std::string_view name);
    // Loads at once; for the runner and tests, between frames. Refused (false, with a log
    // line) inside a frame or a component's call: use loadScene there.
    bool loadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    Event<const std::string&> sceneLoaded;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& objectTemplate, Vec3 position = {}, Quat rotation = Quat::identity(),
                            GameObject* parent = nullptr);
    // At the end of this frame, or `delay` seconds of scaled time from now.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    // At once: for tools and tests between frames. Asked for inside a frame or a component's
    // call, it is refused with a log line and the object goes at the end of the frame.
    void destroyImmediate(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);

    std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    void forEachObject(const std::function<void(GameObject&)>& visit) const;
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (auto* t = root->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : roots_) root->getComponentsInChildren(out, includeInactive);
        return out;
    }

    // Modules are reached many times a frame (per collider, per health bar), so each type
    // gets a small slot number once and a look-up is an index, not a hash of the type's name.
    template <typename T>
    T& module() {
        const std::size_t slot = moduleSlot<T>();
        if (slot < moduleSlots_.size() && moduleSlots_[slot]) return static_cast<T&>(*moduleSlots_[slot]);
        auto owned = std::make_unique<T>(*this);
        T& result = *owned;
        if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
        moduleSlots_[slot] = owned.get();
        modules_.push_back(std::move(owned));
        return result;
    }
    template <typename T>
    T* findModule() const {
        const std::size_t slot = moduleSlot<T>();
        return slot < moduleSlots_.size() ? static_cast<T*>(moduleSlots_[slot]) : nullptr;
    }

    // While a build is open, new objects stay unawakened; closing the outermost build wakes
    // them in creation order, so authored fields are filled before awake runs.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    std::size_t objectCount() const;
    std::size_t updatingCount() const;

    // The one entry for lifecycle changes: brings a component, or an object with its
    // components and descendants, in line with what their flags now ask (awake once,
    // then onEnable or onDisable), calling only the hooks that are owed. GameObject and
    // Component call it when a flag or the tree changes; calling it again changes nothing.
    void settle(Component& component);
    void settle(GameObject& object);

    // Whether the component should have had its onEnable now: enabled itself, not
    // destroyed, on a live object that is active with all its parents. Every transition
    // is decided by this test.
    static bool shouldBeEnabled(const Component& component);

    // Inside a frame, or inside a component's hook or message: the tree is being walked.
    bool walking() const { return inFrame_ || callDepth_ > 0; }

    // Held around a call into a component from outside the frame (a message, a routine's
    // first steps): a call inside that would tear the tree down is refused, and the world
    // is the current one meanwhile.
    class CallScope {
    public:
        explicit CallScope(World& world);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        World& world_;
        World* previous_;
    };

    // The world this thread is working in: the one whose frame, scene load or component
    // call is under way; otherwise the newest world still alive. Null when there is none.
    // Scene instances answer for it.
    static World* current();

    // Moves an object in the tree; GameObject::setParent is the usual way to ask. Refused
    // with a log line while a tree it is in is being torn down.
    void reparent(GameObject& object, GameObject* newParent, bool keepWorldPose);
    // Gives the object a component; GameObject::addComponent is the usual way to ask.
    void attach(GameObject& object, std::unique_ptr<Component> component);

private:
    enum Phase {
        kUpdate = Component::kUpdate,
        kFixedUpdate = Component::kFixedUpdate,
        kLateUpdate = Component::kLateUpdate
    };

    static bool shouldBeAwake(const Component& component);
    void wake(GameObject& object);
    void settleComponents(GameObject& object);
    void awaken(Component& component);
    void enable(Component& component);
    void disable(Component& component);
    void startComponent(Component& component);
    void flushStarts();
    void runPhase(Phase phase);
    void addToPhases(Component& component);
    void removeFromPhases(Component& component);
    void compactPhase(Phase phase);
    void teardown(GameObject& object);
    void teardownComponent(Component& component, bool runCallbacks);
    void freeObject(GameObject& object);
    void destroyMarked();
    void applySceneLoad(const std::string& name);
    std::unique_ptr<GameObject> detach(GameObject& object);
    bool inTeardown(const GameObject* object) const;
    void callHook(Component& component, const char* hook, void (Component::*method)());
    void reportException(const Component& component, std::string_view hook);
    void runModules(void (WorldModule::*hook)(), const char* hookName);
    bool refuseWhileWalking(std::string_view what, std::string_view instead);

    WorldSettings settings_;
    Log log_;
    Time time_;
    Random random_;
    std::unique_ptr<PrefsStore> prefs_;
    Resources resources_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<GameObject>> pendingWake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> markedForDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    TimerQueue<Ref<GameObject>> delayedDestroys_;
    int buildDepth_ = 0;
    int callDepth_ = 0;
    int teardownDepth_ = 0;
    int strays_ = 0; // added to a tree while it was torn down: it is torn down again before it is freed
    bool inFrame_ = false;

    std::vector<Component*> phases_[Component::kPhaseCount];
    std::size_t phaseHoles_[Component::kPhaseCount] = {0, 0, 0};
    bool iterating_[Component::kPhaseCount] = {false, false, false};

    static std::size_t nextModuleSlot();
    template <typename T>
    static std::size_t moduleSlot() {
        static const std::size_t slot = nextModuleSlot();
        return slot;
    }

    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::vector<WorldModule*> moduleSlots_; // by moduleSlot<T>(); null where that type has none yet
    SceneInstances* sceneInstances_ = nullptr;
    World* olderWorld_ = nullptr; // the next older live world on this thread
};

} // namespace wr
