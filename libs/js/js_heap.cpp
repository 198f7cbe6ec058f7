#include "js/js_heap.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ts::js {

namespace {

// Duktape checks the limits once per this many bytecode instructions (its
// default interrupt interval, fixed in duktape.c).
constexpr std::uint64_t kInstructionsPerInterrupt = 256 * 1024;

// Every block carries its size in front so that the budget can be kept on
// realloc and free.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

struct JsHeap::State {
    RunLimits limits;
    std::uint64_t interrupts_allowed = 0;
    std::uint64_t interrupts = 0;
    bool tripped = false;
    // Past a limit (the interrupt's or the allocator's own finding).
    bool over = false;
    bool entered = false;  // a script has been entered: the limits apply
    std::uint32_t allocations_since_clock = 0;
    std::size_t reserve = 0;
    std::size_t used = 0;
    ScriptHost* host = nullptr;
};

std::uint64_t instruction_budget(std::uint64_t loop_limit) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    if (loop_limit > kMax / kInstructionsPerLoopIteration) return kMax;
    return loop_limit * kInstructionsPerLoopIteration;
}

namespace {

using State = JsHeap::State;

std::size_t block_size(void* block) {
    std::size_t size;
    std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
    return size;
}

void* place(void* raw, std::size_t size) {
    std::memcpy(raw, &size, sizeof size);
    return static_cast<char*>(raw) + kHeader;
}

bool fits(const State& s, std::size_t more) {
    return more <= s.limits.byte_budget - s.used && more <= SIZE_MAX - kHeader;
}

// Built-ins such as Array.prototype.join run whole between two interrupts,
// for minutes on a large enough array; they allocate as they go, so a run
// past its limits is refused its memory and stops at its next allocation.
// A small reserve is still handed out then, so that the error which ends
// the run can be built.
constexpr std::uint32_t kAllocationsPerClockCheck = 256;
constexpr std::size_t kErrorReserve = std::size_t{64} << 10;

bool refused_for_limits(State& s, std::size_t size) {
    // Setting up the heap and its built-ins must never be refused.
    if (!s.entered) return false;
    if (!s.over) {
        const RunLimits& limits = s.limits;
        if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) {
            s.over = true;
        } else if (limits.deadline && ++s.allocations_since_clock >= kAllocationsPerClockCheck) {
            s.allocations_since_clock = 0;
            s.over = std::chrono::steady_clock::now() >= *limits.deadline;
        }
        s.over = s.over || s.tripped;
        if (!s.over) return false;
        // The script's catch blocks must not carry on past the refusal.
        s.tripped = true;
    }
    if (size > s.reserve) return true;
    s.reserve -= size;
    return false;
}

void* budget_alloc(void* udata, duk_size_t size) {
    auto& s = *static_cast<State*>(udata);
    if (size == 0 || !fits(s, size) || refused_for_limits(s, size)) return nullptr;
    void* raw = std::malloc(size + kHeader);
    if (!raw) return nullptr;
    s.used += size;
    return place(raw, size);
}

void budget_free(void* udata, void* block) {
    if (!block) return;
    auto& s = *static_cast<State*>(udata);
    s.used -= block_size(block);
    std::free(static_cast<char*>(block) - kHeader);
}

void* budget_realloc(void* udata, void* block, duk_size_t size) {
    if (!block) return budget_alloc(udata, size);
    if (size == 0) {
        budget_free(udata, block);
        return nullptr;
    }
    auto& s = *static_cast<State*>(udata);
    const std::size_t old = block_size(block);
    if (size > old && (!fits(s, size - old) || refused_for_limits(s, size - old))) return nullptr;
    void* raw = std::realloc(static_cast<char*>(block) - kHeader, size + kHeader);
    if (!raw) return nullptr;
    s.used = s.used - old + size;
    return place(raw, size);
}

// Reached only when an error escapes every protected call, which the host
// never allows; Duktape cannot continue then.
void fatal_handler(void*, const char* message) {
    std::fprintf(stderr, "tessolan: script engine fatal error: %s\n", message ? message : "");
    std::abort();
}

}  // namespace

}  // namespace ts::js

extern "C" duk_bool_t ts_js_exec_timeout_check(void* udata) {
    auto* s = static_cast<ts::js::JsHeap::State*>(udata);
    if (!s) return 0;
    // Once tripped, the check must keep answering true until the error has
    // left every catch block of the script.
    if (s->tripped) return 1;
    ++s->interrupts;
    const auto& limits = s->limits;
    if (s->interrupts > s->interrupts_allowed ||
        (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) ||
        (limits.deadline && std::chrono::steady_clock::now() >= *limits.deadline)) {
        s->tripped = true;
    }
    return s->tripped ? 1 : 0;
}

extern "C" duk_int_t ts_js_callstack_limit(void* udata) {
    auto* s = static_cast<ts::js::JsHeap::State*>(udata);
    if (!s) return 10000;
    return static_cast<duk_int_t>(std::min<std::uint64_t>(s->limits.depth_limit, INT_MAX));
}

namespace ts::js {

std::unique_ptr<JsHeap> JsHeap::create(const RunLimits& limits) {
    auto state = std::make_unique<State>();
    state->limits = limits;
    state->reserve = kErrorReserve;
    // One interrupt per kInstructionsPerInterrupt instructions; the entry
    // points below add the one that comes before the first instruction.
    state->interrupts_allowed = instruction_budget(limits.loop_limit) / kInstructionsPerInterrupt;
    std::unique_ptr<JsHeap> heap(new JsHeap(std::move(state)));
    if (!heap->ctx_) return nullptr;
    return heap;
}

JsHeap::JsHeap(std::unique_ptr<State> state) : state_(std::move(state)) {
    ctx_ = duk_create_heap(budget_alloc, budget_realloc, budget_free, state_.get(), fatal_handler);
}

JsHeap::~JsHeap() {
    if (ctx_) duk_destroy_heap(ctx_);
}

void JsHeap::attach_host(ScriptHost* host) { state_->host = host; }

void JsHeap::set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
    state_->limits.deadline = deadline;
}

std::size_t JsHeap::bytes_in_use() const { return state_->used; }

ScriptHost* host_of(duk_context* ctx) {
    duk_memory_functions funcs{};
    duk_get_memory_functions(ctx, &funcs);
    auto* s = static_cast<State*>(funcs.udata);
    return s ? s->host : nullptr;
}

namespace {

struct Protected {
    void (*f)(duk_context*, void*);
    void* data;
};

duk_ret_t run_protected(duk_context* ctx, void* udata) {
    const auto& p = *static_cast<Protected*>(udata);
    p.f(ctx, p.data);
    return 0;
}

// Duktape interrupts once on every entry from outside the engine, before the
// first instruction; each top-level entry is allowed that extra interrupt.
void allow_entry_interrupt(duk_context* ctx) {
    duk_memory_functions funcs{};
    duk_get_memory_functions(ctx, &funcs);
    auto* s = static_cast<State*>(funcs.udata);
    if (!s) return;
    if (s->interrupts_allowed < std::numeric_limits<std::uint64_t>::max()) ++s->interrupts_allowed;
    s->entered = true;
}

std::string take_error(duk_context* ctx) {
    std::string text = safe_display_text(ctx, -1);
    duk_pop(ctx);
    return text;
}

}  // namespace

std::expected<void, std::string> protected_call(duk_context* ctx, void (*f)(duk_context*, void*),
                                                void* data) {
    Protected p{f, data};
    allow_entry_interrupt(ctx);
    if (duk_safe_call(ctx, run_protected, &p, 0, 1) != DUK_EXEC_SUCCESS) {
        return std::unexpected(take_error(ctx));
    }
    duk_pop(ctx);
    return {};
}

std::expected<void, std::string> eval_protected(duk_context* ctx, std::string_view source) {
    allow_entry_interrupt(ctx);
    if (duk_peval_lstring(ctx, source.data(), source.size()) != 0) {
        return std::unexpected(take_error(ctx));
    }
    return {};
}

std::string safe_display_text(duk_context* ctx, duk_idx_t idx) {
    duk_size_t len = 0;
    const char* text = duk_safe_to_lstring(ctx, idx, &len);
    return text ? std::string(text, len) : std::string();
}

}  // namespace ts::js
