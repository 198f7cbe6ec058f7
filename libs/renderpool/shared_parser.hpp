#pragma once
// The one parsed document that the workers of a pool share until a crash or
// an overrun retires it; after that every worker parses for itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "renderpool/render_names.hpp"
#include "renderpool/render_queue.hpp"

namespace ts::renderpool {

// The lock of a parsed document, taken in bounded rounds so that a waiter
// can give up when its job is cancelled or the document retired.
class DocumentLock {
  public:
    bool try_lock_for(std::chrono::milliseconds wait);
    void unlock();

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

// A parsed document and the lock its users take: the renderer's documents
// serve one thread at a time.
struct ParsedDocument {
    explicit ParsedDocument(std::unique_ptr<RenderDocument> parsed)
        : document(std::move(parsed)),
          cache(document ? std::make_unique<RenderCache>(*document) : nullptr) {}

    std::unique_ptr<RenderDocument> document;  // null: the bytes could not be parsed
    // Kept from job to job, whichever worker runs them; emptied by the
    // document's last holder, which then has it to itself.
    std::unique_ptr<RenderCache> cache;
    DocumentLock in_use;
    std::chrono::steady_clock::duration open_time{};  // how long opening took
};

// Every field is guarded by `mutex`, except `valid`, which is read without it.
struct SharedParser {
    enum class State : std::uint8_t { Empty, Building, Ready, Retired, RetiredBeforeReady };

    std::mutex mutex;
    std::condition_variable changed;  // a build ended or the slot was retired
    State state = State::Empty;
    std::shared_ptr<ParsedDocument> document;  // when Ready
    SharedFlag valid = new_flag(true);         // false once retired
    // When the build under way started, and whether it has overrun the time
    // limit: it is still awaited, and used once it finishes, until it has
    // taken twice the limit; then it counts as stuck and the next request
    // builds anew.
    std::chrono::steady_clock::time_point build_start{};
    bool build_overdue = false;
    // Opened before the pool's first request, by its owner: the first build
    // takes it instead of opening the bytes.
    OpenedDocument opened;
};

// Takes the lock itself. There is no way back: later jobs parse on their own.
void retire_shared_parser(SharedParser& parser);

// Takes the lock itself. Marks the build under way as overdue.
void mark_open_overdue(SharedParser& parser);

}  // namespace ts::renderpool
