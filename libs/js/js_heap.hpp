#pragma once
// One Duktape heap per script run, bounded on every side: its allocations go
// through a byte budget, its bytecode through an instruction budget, a
// deadline and a cancel flag checked from the executor's interrupt, and its
// call stack through a depth limit. A script has no way out of the heap:
// Duktape's core has no file, network or process bindings, and none is added.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "duktape.h"

namespace ts::js {

struct ScriptHost;

// The engine has no loop-iteration limit of its own, so a run's loop limit
// becomes a budget of this many bytecode instructions per iteration.
inline constexpr std::uint64_t kInstructionsPerLoopIteration = 64;
inline constexpr std::size_t kHeapByteBudget = std::size_t{256} << 20;

struct RunLimits {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::uint64_t loop_limit = 100'000;
    std::uint64_t depth_limit = 64;
    const std::atomic<bool>* cancel = nullptr;
    std::size_t byte_budget = kHeapByteBudget;
};

// loop_limit * kInstructionsPerLoopIteration, saturating.
std::uint64_t instruction_budget(std::uint64_t loop_limit);

class JsHeap {
  public:
    // None when Duktape cannot set up a heap (no memory).
    static std::unique_ptr<JsHeap> create(const RunLimits& limits);
    ~JsHeap();
    JsHeap(const JsHeap&) = delete;
    JsHeap& operator=(const JsHeap&) = delete;

    duk_context* context() const { return ctx_; }
    // The host data of the run: natives reach the ScriptHost through it.
    void attach_host(ScriptHost* host);
    // A run's time limit starts when the script itself starts, after its
    // context has been set up.
    void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline);
    std::size_t bytes_in_use() const;

    struct State;

  private:
    explicit JsHeap(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    duk_context* ctx_ = nullptr;
};

// The run's ScriptHost, or none when the context carries none.
ScriptHost* host_of(duk_context* ctx);

// The two entry points into the engine from outside it; natives never call
// them. Runs f(ctx) as a protected call: a script error, a limit or a refused
// allocation inside it comes back as the error's display text, never as a
// fatal error. f leaves nothing on the value stack.
std::expected<void, std::string> protected_call(duk_context* ctx, void (*f)(duk_context*, void*),
                                                void* data);

template <typename F>
std::expected<void, std::string> protected_call(duk_context* ctx, F&& f) {
    return protected_call(
        ctx, [](duk_context* c, void* d) { (*static_cast<std::remove_reference_t<F>*>(d))(c); },
        &f);
}

// Evaluates source as a program (protected) and leaves its completion value
// on the stack; on an error, leaves nothing and returns the error's text.
std::expected<void, std::string> eval_protected(duk_context* ctx, std::string_view source);

// The display text of the value at idx (ToString, protected; "" when that
// throws).
std::string safe_display_text(duk_context* ctx, duk_idx_t idx);

}  // namespace ts::js
