#pragma once

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace wr {

class GameObject;
class World;

// The world's tweens: local moves, local scales and plain values eased over scaled time, so
// a time scale of 0 freezes them and 0.01 slows them a hundredfold. Reached as
// world.module<Tweens>(). A tween's clock starts on the frame it is made, as a routine's wait
// does: a 1 s tween and a 1 s wait begun together end on the same frame.
class Tweens final : public WorldModule {
public:
    explicit Tweens(World& world) : world_(world) {}

    TweenHandle moveLocal(GameObject& target, Vec3 to, float duration);
    TweenHandle moveLocalX(GameObject& target, float to, float duration);
    TweenHandle moveLocalY(GameObject& target, float to, float duration);
    TweenHandle moveLocalZ(GameObject& target, float to, float duration);
    TweenHandle scale(GameObject& target, Vec3 to, float duration);
    // `onUpdate` gets the eased value every frame. A tween with an owner belongs to it: it
    // ends with the owner and is cancelled with it; one without lives until it finishes.
    TweenHandle value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate);

    // Ends the tween where it stands, without its on-complete call.
    void cancel(TweenId id);
    // Ends every tween on `target` (or owned by it) the same way.
    void cancel(const GameObject& target);
    bool isTweening(TweenId id) const;
    bool isTweening(const GameObject& target) const;
    std::size_t activeCount() const;

    void update() override;

private:
    friend class TweenHandle;

    enum class Property : std::uint8_t { LocalPosition, LocalX, LocalY, LocalZ, LocalScale, Value };

    struct Tween {
        TweenId id;
        Property property = Property::LocalPosition;
        Ref<GameObject> target;
        bool owned = true; // an ownerless value tween is never ended by a destruction
        bool started = false;
        bool pingPong = false;
        bool dead = false;
        Ease curve = Ease::Linear;
        int legs = 1; // or kTweenForever
        Ticks createdAt = 0;
        Ticks delay = 0;
        Ticks legLength = 1;
        // One-axis and value tweens use x only.
        Vec3 from{};
        Vec3 to{};
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    TweenHandle start(GameObject* target, Property property, Vec3 to, float duration);
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;
    Ticks toTicksChecked(float seconds, std::string_view what, const Tween& tween);
    void advance(Tween& tween, Ticks now);
    Vec3 read(const Tween& tween) const;
    void write(Tween& tween, Vec3 value);
    void guarded(const Tween& tween, const char* what, const std::function<void()>& fn);
    std::string describe(const Tween& tween) const;

    World& world_;
    // In creation order, so ids ascend and a lookup is a binary search. A deque, so a callback
    // that starts a tween leaves the running one in place; ended tweens stay, marked dead,
    // until the end of the update, so callbacks may also cancel others.
    std::deque<Tween> tweens_;
    std::uint64_t nextId_ = 1;
};

} // namespace wr
