#pragma once
// The work list of one render pool: what the interface wants, in its order;
// what waits to be taken; what workers are rendering; and the finished
// results waiting to be collected, within a count and byte budget.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "renderpool/render_names.hpp"

namespace ts::renderpool {

// A flag shared between a job and whoever may cancel it or give it up.
using SharedFlag = std::shared_ptr<std::atomic<bool>>;
SharedFlag new_flag(bool value);
bool all_set(const std::vector<SharedFlag>& flags);

inline constexpr std::size_t kResultCountBudget = 32;
inline constexpr std::uint64_t kResultByteBudget = 33'554'432;

// What a waiting result costs in memory, with saturation.
std::uint64_t result_entry_size(const RenderResult& result);

struct ResultEntry {
    RenderResult result;
    std::vector<SharedFlag> flags;  // all must still be true for delivery
    std::uint64_t size = 0;
};

using WantedMap = std::unordered_map<RenderRequest, std::uint64_t, RenderRequestHash>;
using RequestSet = std::unordered_set<RenderRequest, RenderRequestHash>;

// Every field is guarded by `mutex`, and the functions below expect it held.
// `changed` wakes workers that wait for room in the results.
struct RenderQueue {
    RenderQueue();

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<RenderRequest> pending;  // the most wanted last: workers take from the end
    std::deque<ResultEntry> results;
    WantedMap wanted;  // request → position in the caller's latest list
    RequestSet in_flight;
    std::uint64_t result_bytes = 0;
    bool shut_down = false;
    // The queue's first request taken, when it draws a whole page, until it
    // leaves flight or the wanted list. Beside it only whole-page draws at
    // its scale (the rest of the first screen) start: text, tiles,
    // thumbnails and other scales wait, so that the first page shown shares
    // neither memory bandwidth nor the renderer's locks with work nobody
    // looks at yet.
    std::optional<RenderRequest> lead;
    bool lead_taken = false;
};

// Not in the wanted list (or the list is empty), or the queue is shut down.
bool is_unwanted(const RenderQueue& queue, const RenderRequest& request);

// Whether take_next_request would give a request: the queue is open, the
// result store has room and something is pending that the lead does not hold
// back.
bool has_work_to_take(const RenderQueue& queue);

// The most wanted pending request the lead does not hold back, now in
// flight; nothing unless has_work_to_take.
std::optional<RenderRequest> take_next_request(RenderQueue& queue);

// Takes the request out of flight and, if it is still wanted and neither
// pending nor answered by a waiting result, puts it back in wanted order.
void requeue_request(RenderQueue& queue, const RenderRequest& request);

// Makes `wanted` the caller's new list (duplicates dropped, first one
// counts): keeps the waiting results still wanted and valid, rebuilds the
// pending list, and returns the in-flight requests no longer wanted.
std::vector<RenderRequest> replace_wanted(RenderQueue& queue, std::vector<RenderRequest> wanted);

enum class Delivery { Stored, Dropped, Requeued, Full, ShutDown };

// One attempt to store a finished result; `Full` asks the caller to wait for
// room and try again.
Delivery try_deliver(RenderQueue& queue, ResultEntry& entry);

// The waiting result the caller wants most, if any is still wanted and
// valid; results no longer wanted are dropped, invalid ones requeued.
std::optional<RenderResult> collect_most_wanted(RenderQueue& queue);

// Puts an answer the pool made up itself at the front of the results,
// making room by requeuing results from the back; dropped when the request
// is no longer wanted.
void push_made_up_result(RenderQueue& queue, RenderResult result);

// Empties everything and refuses all further work.
void shut_down_queue(RenderQueue& queue);

// A result made up by the pool: the error alone, no time, no warnings.
RenderResult made_up_error(const RenderRequest& request, std::string error);

}  // namespace ts::renderpool
