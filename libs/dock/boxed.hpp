#pragma once
// A heap-held value with value semantics: copying copies the pointee and
// equality compares it, so recursive records (a split owns its children) can
// be copied and compared like plain data. Moving hands the pointer over; a
// moved-from box may only be assigned to or destroyed.
#include <memory>
#include <utility>

namespace ts::dock {

template <typename T>
class Boxed {
  public:
    Boxed() : value_(std::make_unique<T>()) {}
    Boxed(T value)
        : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit on purpose
    Boxed(const Boxed& other) : value_(std::make_unique<T>(*other.value_)) {}
    Boxed(Boxed&& other) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) value_ = std::make_unique<T>(*other.value_);
        return *this;
    }
    // Takes the pointer before the old value goes, so a box may be given
    // one of its own descendants.
    Boxed& operator=(Boxed&& other) noexcept {
        std::unique_ptr<T> taken = std::move(other.value_);
        value_ = std::move(taken);
        return *this;
    }
    ~Boxed() = default;

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }

    friend bool operator==(const Boxed& a, const Boxed& b) { return *a.value_ == *b.value_; }

  private:
    std::unique_ptr<T> value_;
};

}  // namespace ts::dock
