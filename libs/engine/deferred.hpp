#pragma once
// A session's value that may be read after the open: it is either held,
// or a reading kept for later that runs once, on whichever thread asks
// first, while any other asking meanwhile waits for it. The interface asks
// without waiting (if_ready) and a worker runs the reading. Setting a value
// drops the reading, as the value it would have read is stale then.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace ts::engine {

template <class T>
class Deferred {
  public:
    Deferred() = default;
    Deferred(std::shared_ptr<const T> value) : value_(std::move(value)) {}

    // `reading` is called without arguments and gives a std::shared_ptr<const T>.
    template <class Reading>
    static Deferred later(Reading reading) {
        Deferred deferred;
        deferred.pending_ = std::make_shared<PendingOf<Reading>>(std::move(reading));
        return deferred;
    }

    Deferred& operator=(std::shared_ptr<const T> value) {
        value_ = std::move(value);
        pending_.reset();
        return *this;
    }
    Deferred& operator=(T value) { return *this = std::make_shared<const T>(std::move(value)); }
    void reset() { *this = std::shared_ptr<const T>(); }

    // The value, read here first when it was left for later; null when
    // there is none.
    const std::shared_ptr<const T>& shared() const {
        if (!pending_) return value_;
        Pending& pending = *pending_;
        std::call_once(pending.once, [&pending] {
            pending.value = pending.read();
            pending.ready.store(true, std::memory_order_release);
        });
        return pending.value;
    }
    // False while the reading has not ended; never waits or reads.
    bool ready() const { return !pending_ || pending_->ready.load(std::memory_order_acquire); }
    // The value once it is read (null while not, and when there is none);
    // never waits or reads.
    const T* if_ready() const {
        if (!ready()) return nullptr;
        return (pending_ ? pending_->value : value_).get();
    }
    const T* get() const { return shared().get(); }
    const T& operator*() const { return *shared(); }
    const T* operator->() const { return get(); }
    bool has_value() const { return get() != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Whether both hold the same reading left for later; never waits or reads.
    bool same_reading(const Deferred& other) const {
        return pending_ && pending_ == other.pending_;
    }

  private:
    struct Pending {
        virtual ~Pending() = default;
        virtual std::shared_ptr<const T> read() = 0;
        std::once_flag once;
        std::shared_ptr<const T> value;
        std::atomic<bool> ready = false;
    };
    // The reading and its state in one allocation; what the reading holds
    // is let go once it ran.
    template <class Reading>
    struct PendingOf final : Pending {
        explicit PendingOf(Reading reading) : reading(std::move(reading)) {}
        std::shared_ptr<const T> read() override {
            std::shared_ptr<const T> value = (*reading)();
            reading.reset();
            return value;
        }
        std::optional<Reading> reading;
    };
    std::shared_ptr<const T> value_;
    // Shared by the copies, so that the reading runs once for all of them.
    std::shared_ptr<Pending> pending_;
};

}  // namespace ts::engine
