#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace wr {

// Why a call failed, in words fit for a log line or a script's error.
struct Failure {
    std::string reason;
};

inline Failure fail(std::string reason) { return Failure{std::move(reason)}; }

// What a call that can fail gives back: its value, or the reason it failed. Success is told
// by ok(), never by an empty text or a null beside an out-parameter.
//
//     Result<Level> level = readLevel(json);
//     if (!level) { log("level not read: " + level.error()); return; }
template <typename T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }

    // Empty when it succeeded.
    const std::string& error() const { return reason_; }

private:
    std::optional<T> value_;
    std::string reason_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

} // namespace wr
