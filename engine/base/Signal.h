#pragma once

#include "engine/base/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace wr {

// A list of listeners that belongs to the object it is a member of, called in the order
// they were added. Where Event is a handle whose copies share one list, a Signal is part
// of a value, so that records holding one can be copied without tying the copies together:
//
// - A copy starts with no listeners. Listeners are bound to one place, not to what is kept
//   there; bind them on the record where it is stored, not on one that is copied later.
// - Copy-assigning leaves the target's own listeners as they were.
// - A move carries the listeners and their connections to the new place and leaves the
//   old one without any, so records in a vector keep their listeners when it grows or
//   closes a gap (the move is noexcept for that reason). Move-assigning drops the
//   target's former listeners.
//
// Listeners may add or remove listeners (themselves included) while it is raised:
// additions are called from the next raise on, removals take effect at once. A listener
// may also destroy the signal's owner while it is raised. An empty listener is not kept.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) noexcept {}
    Signal& operator=(const Signal&) noexcept { return *this; }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) state_ = std::exchange(other.state_, nullptr);
        return *this;
    }
    ~Signal() = default;

    // Kept until removeAll(); for listeners that live as long as the signal's owner.
    void add(Listener listener) { state().add(std::move(listener)); }

    // Kept while the returned connection lives.
    [[nodiscard]] Connection connect(Listener listener) {
        const std::uint64_t id = state().add(std::move(listener));
        return id == 0 ? Connection() : Connection(state_, id);
    }

    void removeAll() {
        if (state_) state_->clear();
    }
    std::size_t listenerCount() const { return state_ ? state_->liveCount() : 0; }

    void operator()(Args... args) const {
        if (state_) State::raise(state_, args...);
    }

private:
    using State = detail::ListenerList<Args...>;

    State& state() {
        // Made on the first listener: most records are never listened to.
        if (!state_) state_ = std::make_shared<State>();
        return *state_;
    }

    std::shared_ptr<State> state_;
};

// A notice that only its owner raises: anyone connects, and holds the connection for as
// long as it wants to hear; raising is private to `Owner`, so a listener can never
// announce a fact it did not see happen. There is no add(): every listener is held by a
// connection, so none outlives its receiver.
template <typename Owner, typename... Args>
class OwnedSignal {
public:
    using Listener = typename Signal<Args...>::Listener;

    [[nodiscard]] Connection connect(Listener listener) { return signal_.connect(std::move(listener)); }
    std::size_t listenerCount() const { return signal_.listenerCount(); }

private:
    friend Owner;

    void raise(Args... args) const { signal_(args...); }

    Signal<Args...> signal_;
};

} // namespace wr
