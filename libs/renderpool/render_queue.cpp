/*
 * Moves render requests from pending to in flight to results, with the wanted map supplying the
 * order at each stage. replace_wanted fills pending, take_next_request puts a request in flight,
 * try_deliver or push_made_up_result turns it into a waiting result, and collect_most_wanted hands
 * that out; requeue_request is the shared way back to pending. No function here locks the mutex,
 * so a caller must hold it across the call. Collecting leaves a request in the wanted map, so
 * naming it in a later list renders it again.
 */
#include "renderpool/render_queue.hpp"

#include <algorithm>
#include <limits>
#include <random>
#include <utility>
#include <variant>

namespace ts::renderpool {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    // Compares with the room left above a, since a + b could already have wrapped: with a two
    // below the maximum, b = 3 saturates and b = 2 still adds.
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t saturating_sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    // The zero test must come first, because it guards the division.
    return a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a
               ? std::numeric_limits<std::uint64_t>::max()
               : a * b;
}

// Each table draws its own key, so that hostile requests cannot aim at one
// known hash function. A draw from the device takes about half a
// microsecond, more than a small document's whole queue, so each thread
// seeds a generator from it once (SplitMix64) and steps that.
RenderRequestHash fresh_hash() {
    thread_local std::uint64_t state = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    // The step is odd, so the state passes through all 2^64 values before repeating, and the
    // mixing below is reversible, so distinct states give distinct keys.
    state += 0x9e3779b97f4a7c15;
    std::uint64_t key = state;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9;
    key = (key ^ (key >> 27)) * 0x94d049bb133111eb;
    return RenderRequestHash{key ^ (key >> 31)};
}

constexpr std::uint64_t kLeastWanted = std::numeric_limits<std::uint64_t>::max();

std::uint64_t wanted_position(const RenderQueue& queue, const RenderRequest& request) {
    const auto it = queue.wanted.find(request);
    return it == queue.wanted.end() ? kLeastWanted : it->second;
}

// The lead can stay set after its request has left flight; this test, not the field alone, decides
// whether other work is held back.
bool lead_in_flight(const RenderQueue& queue) {
    return queue.lead && queue.in_flight.contains(*queue.lead);
}

bool draws_whole_page(const RenderRequest& request) {
    return !request.want_text && std::holds_alternative<WholePage>(request.target);
}

// The most wanted pending request that may start now (pending is ordered
// most wanted last), or pending's end.
std::vector<RenderRequest>::const_iterator next_to_take(const RenderQueue& queue) {
    if (queue.pending.empty()) return queue.pending.end();
    if (!lead_in_flight(queue)) return std::prev(queue.pending.end());
    const auto beside = [&](const RenderRequest& request) {
        return draws_whole_page(request) && request.scale == queue.lead->scale;
    };
    // Searches from the most wanted end. A reverse iterator's base() lies one past its element,
    // hence std::prev: for a match at index 1, base() is index 2.
    const auto found = std::find_if(queue.pending.rbegin(), queue.pending.rend(), beside);
    return found == queue.pending.rend() ? queue.pending.end() : std::prev(found.base());
}

bool awaits_collection(const RenderQueue& queue, const RenderRequest& request) {
    return std::any_of(queue.results.begin(), queue.results.end(),
                       [&](const ResultEntry& entry) { return entry.result.request == request; });
}

}  // namespace

SharedFlag new_flag(bool value) { return std::make_shared<std::atomic<bool>>(value); }

bool all_set(const std::vector<SharedFlag>& flags) {
    // An empty list counts as all set, so a result without flags is valid.
    return std::all_of(flags.begin(), flags.end(),
                       [](const SharedFlag& flag) { return flag->load(); });
}

std::uint64_t result_entry_size(const RenderResult& result) {
    std::uint64_t size = sizeof(RenderResult);
    size = saturating_add(size, saturating_mul(result.pixels.size(), 4));
    if (result.error) size = saturating_add(size, result.error->size());
    if (const PageText* text = result.page_text.get()) {
        size = saturating_add(size, sizeof(PageText));
        size = saturating_add(size, saturating_mul(text->runs().size(), sizeof(TextRun)));
        size = saturating_add(size, saturating_mul(text->line_ids().size(), 4));
        size = saturating_add(size, text->space_before().size());
        for (const TextRun& run : text->runs()) size = saturating_add(size, run.text.size());
    }
    return size;
}

RenderQueue::RenderQueue() : wanted(0, fresh_hash()), in_flight(0, fresh_hash()) {}

bool is_unwanted(const RenderQueue& queue, const RenderRequest& request) {
    return queue.shut_down || !queue.wanted.contains(request);
}

bool has_work_to_take(const RenderQueue& queue) {
    // A result's size is unknown until it is rendered, so this asks only whether the store is
    // below budget now. Jobs already in flight can still find it full when they deliver.
    return !queue.shut_down && queue.results.size() < kResultCountBudget &&
           queue.result_bytes < kResultByteBudget && next_to_take(queue) != queue.pending.end();
}

std::optional<RenderRequest> take_next_request(RenderQueue& queue) {
    // Forgets a lead that has left flight before anything is taken. Otherwise taking the same
    // request again would make it hold back other work a second time.
    if (!lead_in_flight(queue)) queue.lead.reset();
    if (!has_work_to_take(queue)) return std::nullopt;
    const auto next = next_to_take(queue);
    // Copied first, because the erase invalidates the iterator.
    RenderRequest request = *next;
    queue.pending.erase(next);
    queue.in_flight.insert(request);
    // The exchange runs on each take, so the first request uses up the only chance to lead, even
    // if it is text or a tile.
    if (!std::exchange(queue.lead_taken, true) && draws_whole_page(request)) queue.lead = request;
    return request;
}

void requeue_request(RenderQueue& queue, const RenderRequest& request) {
    queue.in_flight.erase(request);
    if (queue.shut_down) return;
    const auto it = queue.wanted.find(request);
    if (it == queue.wanted.end()) return;
    if (std::find(queue.pending.begin(), queue.pending.end(), request) != queue.pending.end())
        return;
    if (awaits_collection(queue, request)) return;
    // Pending is ordered by descending position: the most wanted is last.
    const std::uint64_t position = it->second;
    // Binary search, valid only while pending stays in descending position. With positions 5, 3, 0
    // waiting, a request at 2 goes before the 0.
    const auto place = std::partition_point(
        queue.pending.begin(), queue.pending.end(),
        [&](const RenderRequest& other) { return wanted_position(queue, other) > position; });
    queue.pending.insert(place, request);
}

std::vector<RenderRequest> replace_wanted(RenderQueue& queue, std::vector<RenderRequest> list) {
    if (queue.shut_down) return {};

    WantedMap next(list.size(), queue.wanted.hash_function());
    std::size_t kept_count = 0;
    for (RenderRequest& request : list) {
        // A duplicate fails to emplace and takes no position: pages 4, 1, 4, 9 become 4, 1, 9 at
        // positions 0, 1, 2. kept_count never passes the element being read, so compacting in
        // place overwrites nothing unread.
        if (next.emplace(request, kept_count).second) list[kept_count++] = request;
    }
    list.resize(kept_count);

    // Results with a cleared flag go too; being absent from the answered set below, their requests
    // become pending again.
    std::erase_if(queue.results, [&](const ResultEntry& entry) {
        return !next.contains(entry.result.request) || !all_set(entry.flags);
    });
    queue.result_bytes = 0;
    for (const ResultEntry& entry : queue.results)
        queue.result_bytes = saturating_add(queue.result_bytes, entry.size);

    RequestSet answered(queue.results.size(), queue.wanted.hash_function());
    for (const ResultEntry& entry : queue.results) answered.insert(entry.result.request);
    queue.pending.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!queue.in_flight.contains(*it) && !answered.contains(*it)) queue.pending.push_back(*it);
    }

    std::vector<RenderRequest> no_longer_wanted;
    // These stay in in_flight until their workers report back, so wanting one again meanwhile does
    // not start it twice.
    for (const RenderRequest& request : queue.in_flight) {
        if (!next.contains(request)) no_longer_wanted.push_back(request);
    }
    // Needed although the request is still in flight, since a lead nobody wants would go on
    // holding back other work.
    if (queue.lead && !next.contains(*queue.lead)) queue.lead.reset();
    queue.wanted = std::move(next);
    queue.changed.notify_all();
    return no_longer_wanted;
}

// The entry is moved from only when Stored is returned. On Full it is intact and its request still
// in flight, so the caller can retry with the same entry.
Delivery try_deliver(RenderQueue& queue, ResultEntry& entry) {
    const RenderRequest& request = entry.result.request;
    if (queue.shut_down) {
        queue.in_flight.erase(request);
        return Delivery::ShutDown;
    }
    if (!queue.wanted.contains(request)) {
        queue.in_flight.erase(request);
        return Delivery::Dropped;
    }
    if (!all_set(entry.flags)) {
        requeue_request(queue, request);
        queue.changed.notify_all();
        return Delivery::Requeued;
    }
    if (queue.results.size() < kResultCountBudget &&
        (queue.results.empty() ||
         saturating_add(queue.result_bytes, entry.size) <= kResultByteBudget)) {
        // Must precede the move below, because request refers into entry.
        queue.in_flight.erase(request);
        queue.result_bytes = saturating_add(queue.result_bytes, entry.size);
        queue.results.push_back(std::move(entry));
        queue.changed.notify_all();
        return Delivery::Stored;
    }
    return Delivery::Full;
}

std::optional<RenderResult> collect_most_wanted(RenderQueue& queue) {
    // Each pass removes one result and requeuing adds none, so the loop ends.
    while (!queue.results.empty()) {
        auto best = queue.results.begin();
        std::uint64_t best_position = wanted_position(queue, best->result.request);
        for (auto it = std::next(best); it != queue.results.end(); ++it) {
            const std::uint64_t position = wanted_position(queue, it->result.request);
            if (position < best_position) {
                best = it;
                best_position = position;
            }
        }
        ResultEntry entry = std::move(*best);
        queue.results.erase(best);
        queue.result_bytes = saturating_sub(queue.result_bytes, entry.size);
        // If even the best is unwanted, so are the rest, and the following passes drop them.
        if (best_position == kLeastWanted) continue;
        if (all_set(entry.flags)) return std::move(entry.result);
        // The entry has already left results; otherwise requeue_request would take it for a
        // waiting answer and not make it pending.
        requeue_request(queue, entry.result.request);
    }
    return std::nullopt;
}

void push_made_up_result(RenderQueue& queue, RenderResult result) {
    queue.in_flight.erase(result.request);
    if (is_unwanted(queue, result.request)) return;
    ResultEntry entry{std::move(result), {}, 0};
    entry.size = result_entry_size(entry.result);
    // Evicts until the entry fits or the store is empty, so an oversized one ends up stored alone.
    while (!queue.results.empty() &&
           (queue.results.size() >= kResultCountBudget ||
            saturating_add(queue.result_bytes, entry.size) > kResultByteBudget)) {
        ResultEntry evicted = std::move(queue.results.back());
        queue.results.pop_back();
        queue.result_bytes = saturating_sub(queue.result_bytes, evicted.size);
        requeue_request(queue, evicted.result.request);
    }
    queue.result_bytes = saturating_add(queue.result_bytes, entry.size);
    queue.results.push_front(std::move(entry));
    queue.changed.notify_all();
}

void shut_down_queue(RenderQueue& queue) {
    // in_flight is kept: each worker's own try_deliver takes its request out and learns of the
    // shutdown.
    queue.shut_down = true;
    queue.pending.clear();
    queue.wanted.clear();
    queue.results.clear();
    queue.result_bytes = 0;
    queue.changed.notify_all();
}

RenderResult made_up_error(const RenderRequest& request, std::string error) {
    RenderResult result;
    result.error = std::move(error);
    result.request = request;
    return result;
}

}  // namespace ts::renderpool
