#pragma once

#include <memory>
#include <type_traits>

namespace wr {

class Object;

// Shared by an object and every handle to it; cleared when the object is destroyed, so a
// handle can tell that its target is gone without touching freed memory.
struct Lifeline {
    Object* target;
};

// Base of everything a handle can point at: scene objects and their components.
class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Object() { lifeline_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
    bool alive() const { return lifeline_->target != nullptr; }

protected:
    // Handles read empty from here on, even while the object finishes its own teardown.
    void cutLifeline() { lifeline_->target = nullptr; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

// A handle to an object or component that may be destroyed: reads as empty afterwards,
// never dangles. Resolve it where it is used; do not cache the raw pointer across frames.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : line_(other.lifelineRef()), ptr_(other.rawUnchecked()) {}

    void reset(T* target = nullptr) {
        if (target) {
            line_ = static_cast<const Object*>(target)->lifeline();
            ptr_ = target;
        } else {
            line_.reset();
            ptr_ = nullptr;
        }
    }

    T* get() const { return line_ && line_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    const std::shared_ptr<Lifeline>& lifelineRef() const { return line_; }
    T* rawUnchecked() const { return ptr_; }

private:
    std::shared_ptr<Lifeline> line_;
    T* ptr_ = nullptr;
};

} // namespace wr
