#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wr {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void disconnect(std::uint64_t id) = 0;
};
} // namespace detail

// A subscription that ends when this object does. Move it into the subscriber so the
// pairing of subscribe and unsubscribe cannot be forgotten.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto state = state_.lock()) state->disconnect(id_);
        state_.reset();
        id_ = 0;
    }
    bool connected() const { return !state_.expired() && id_ != 0; }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    std::uint64_t id_ = 0;
};

// A list of listeners called in the order they were added. An Event is a handle: copies
// share one list, so a copy taken to raise safely still sees removals made meanwhile. Listeners may add or remove
// listeners (themselves included) while the event is being raised: additions are called
// from the next raise on, removals take effect at once.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Kept until removeAll(); for listeners that live as long as the event's owner.
    // An empty function is not kept: raising would throw std::bad_function_call at whoever
    // raised the event (a button's click), far from the code that passed it.
    void add(Listener listener) {
        if (listener) state_->add(std::move(listener));
    }

    // Kept while the returned connection lives.
    [[nodiscard]] Connection connect(Listener listener) {
        if (!listener) return {};
        std::uint64_t id = state_->add(std::move(listener));
        return Connection(state_, id);
    }

    void removeAll() { state_->clear(); }
    std::size_t listenerCount() const { return state_->liveCount(); }

    void operator()(Args... args) const {
        auto state = state_; // keeps the listener list alive if a listener destroys the event's owner
        // Lowers the raise count also when a listener throws, so removals are still compacted.
        struct Raising {
            State& s;
            explicit Raising(State& st) : s(st) { ++s.raising; }
            ~Raising() {
                if (--s.raising == 0) s.compact();
            }
        } raising(*state);
        const std::size_t count = state->listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (state->listeners[i].id == 0) continue;
            Listener call = state->listeners[i].fn; // the slot may be reused by a removal below
            call(args...);
        }
    }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
    };
    struct State final : detail::EventStateBase {
        std::vector<Slot> listeners;
        std::uint64_t nextId = 1;
        int raising = 0;

        std::uint64_t add(Listener fn) {
            listeners.push_back({nextId, std::move(fn)});
            return nextId++;
        }
        void disconnect(std::uint64_t id) override {
            for (auto& slot : listeners)
                if (slot.id == id) slot.id = 0;
            if (raising == 0) compact();
        }
        void clear() {
            for (auto& slot : listeners) slot.id = 0;
            if (raising == 0) compact();
        }
        void compact() {
            std::erase_if(listeners, [](const Slot& s) { return s.id == 0; });
        }
        std::size_t liveCount() const {
            std::size_t n = 0;
            for (auto& slot : listeners) n += slot.id != 0;
            return n;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace wr
