#pragma once

#include <cstddef>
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

namespace detail {

// The listeners of an Event or a Signal, called in the order they were added; the two differ
// only in what their copies share.
template <typename... Args>
class ListenerList final : public EventStateBase {
public:
    using Listener = std::function<void(Args...)>;

    // The listener's id, or 0 for an empty function, which is not kept: raising would throw
    // std::bad_function_call at whoever raised the notice (a button's click), far from the
    // code that passed it.
    std::uint64_t add(Listener fn) {
        if (!fn) return 0;
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void disconnect(std::uint64_t id) override {
        for (auto& slot : listeners_)
            if (slot.id == id) slot.id = 0;
        if (raising_ == 0) compact();
    }
    void clear() {
        for (auto& slot : listeners_) slot.id = 0;
        if (raising_ == 0) compact();
    }
    std::size_t liveCount() const {
        std::size_t n = 0;
        for (const auto& slot : listeners_) n += slot.id != 0;
        return n;
    }

    // Taken by value: the copy keeps the list alive if a listener destroys its owner.
    static void raise(std::shared_ptr<ListenerList> list, const Args&... args) {
        // Lowers the raise count also when a listener throws, so removals are still compacted.
        struct Raising {
            ListenerList& l;
            explicit Raising(ListenerList& list) : l(list) { ++l.raising_; }
            ~Raising() {
                if (--l.raising_ == 0) l.compact();
            }
        } raising(*list);
        const std::size_t count = list->listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (list->listeners_[i].id == 0) continue;
            Listener call = list->listeners_[i].fn; // the slot may be reused by a removal below
            call(args...);
        }
    }

private:
    struct Slot {
        std::uint64_t id;
        Listener fn;
    };

    void compact() {
        std::erase_if(listeners_, [](const Slot& s) { return s.id == 0; });
    }

    std::vector<Slot> listeners_;
    std::uint64_t nextId_ = 1;
    int raising_ = 0;
};

} // namespace detail

// A list of listeners called in the order they were added. An Event is a handle: copies
// share one list, so a copy taken to raise safely still sees removals made meanwhile. Listeners may add or remove
// listeners (themselves included) while the event is being raised: additions are called
// from the next raise on, removals take effect at once. An empty listener is not kept.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Kept until removeAll(); for listeners that live as long as the event's owner.
    void add(Listener listener) { state_->add(std::move(listener)); }

    // Kept while the returned connection lives.
    [[nodiscard]] Connection connect(Listener listener) {
        const std::uint64_t id = state_->add(std::move(listener));
        return id == 0 ? Connection() : Connection(state_, id);
    }

    void removeAll() { state_->clear(); }
    std::size_t listenerCount() const { return state_->liveCount(); }

    void operator()(Args... args) const { State::raise(state_, args...); }

private:
    using State = detail::ListenerList<Args...>;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace wr
