/*
 * Runs short scripts on heaps built with chosen RunLimits and checks how they end: with a value,
 * or with the error text of the limit that stopped them. Scripts go through evaluate, and the
 * cancel cases add a second thread through run_cancelled. Sources run in turn on one heap share
 * its globals, its byte count and its interrupt count, so a later source starts from what the
 * earlier ones left.
 */
#include "js/js_heap.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using namespace std::chrono_literals;

struct Evaluated {
    bool ok;
    std::string text;
};

// eval_protected leaves a value on the stack after success and nothing after an error, so the pop
// belongs to the success path alone; with it the stack is level again for the next source.
Evaluated evaluate(JsHeap& heap, std::string_view source) {
    const auto done = eval_protected(heap.context(), source);
    if (!done) return {false, done.error()};
    std::string text = safe_display_text(heap.context(), -1);
    duk_pop(heap.context());
    return {true, text};
}

TEST(JsHeap, RecursionPastTheDepthLimitIsARangeError) {
    RunLimits limits;
    limits.depth_limit = 64;
    auto heap = JsHeap::create(limits);
    ASSERT_TRUE(heap);
    // f(50) nests 51 calls, below the limit of 64, while f(100) further down would need 101.
    EXPECT_EQ(evaluate(*heap, "function f(n) { return n == 0 ? 0 : 1 + f(n - 1); } f(50)").text,
              "50");
    const Evaluated deep = evaluate(*heap, "f(100)");
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.text.starts_with("RangeError")) << deep.text;
    EXPECT_EQ(evaluate(*heap, "f(10)").text, "10") << "the heap stays usable after the error";
}

TEST(JsHeap, AnEndlessLoopEndsAtItsInstructionBudget) {
    RunLimits limits;
    limits.loop_limit = 100'000;
    auto heap = JsHeap::create(limits);
    // The limit gives 100,000 * 64 = 6,400,000 instructions, which is 24 whole intervals of
    // 262,144 between interrupts. The sum is 49,999 * 50,000 / 2 = 1,249,975,000.
    EXPECT_EQ(evaluate(*heap, "var n = 0; for (var i = 0; i < 50000; ++i) n += i; n").text,
              "1249975000")
        << "a loop within its limit runs to the end";
    const auto start = std::chrono::steady_clock::now();
    // After the first trip the check keeps answering true, so the catch block is interrupted too
    // and its value never becomes the result.
    const Evaluated endless = evaluate(*heap, "try { while (true) {} } catch (e) { 'caught' }");
    EXPECT_FALSE(endless.ok) << "the limit cannot be caught: " << endless.text;
    EXPECT_EQ(endless.text, "RangeError: execution timeout");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(JsHeap, TheLoopBudgetScalesWithTheLoopLimit) {
    EXPECT_EQ(instruction_budget(1000), 1000 * kInstructionsPerLoopIteration);
    EXPECT_EQ(instruction_budget(~0ull), ~0ull);
    RunLimits limits;
    limits.loop_limit = 1'000'000;
    auto heap = JsHeap::create(limits);
    EXPECT_TRUE(evaluate(*heap, "var n = 0; for (var i = 0; i < 1000000; ++i) n += i; n").ok);
}

TEST(JsHeap, ADoublingStringStopsAtTheHeapBudget) {
    RunLimits limits;
    // The high loop limit leaves memory as the limit that is met first: 28 doublings of one byte
    // make 2^28 bytes, the whole default budget.
    limits.loop_limit = 1'000'000'000;
    auto heap = JsHeap::create(limits);
    const Evaluated grown = evaluate(*heap, "var s = 'x'; while (1) s += s;");
    EXPECT_FALSE(grown.ok);
    EXPECT_EQ(grown.text, "Error: alloc failed");
    EXPECT_LE(heap->bytes_in_use(), kHeapByteBudget);
    // A refusal for the byte budget does not set tripped, so the heap can run again once the long
    // string is released.
    EXPECT_EQ(evaluate(*heap, "s = null; 'still here'").text, "still here");
}

TEST(JsHeap, ACatastrophicRegularExpressionEndsAtTheBudget) {
    RunLimits limits;
    limits.loop_limit = 100'000;
    auto heap = JsHeap::create(limits);
    EXPECT_EQ(evaluate(*heap, "/^(a|b)+$/.test('abababab')").text, "true");
    const auto start = std::chrono::steady_clock::now();
    const Evaluated run = evaluate(
        *heap,
        "for (;;) /^(a|a)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!')");
    EXPECT_TRUE(run.text.starts_with("RangeError")) << run.text;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// A run of `source` that another thread cancels 100 ms in: its result, and
// how long after the cancel it ended.
struct CancelledRun {
    Evaluated run;
    std::chrono::steady_clock::duration after_cancel;
};

// The flag is declared before the heap, which holds a pointer to it, and so outlives it. With no
// deadline and a saturated instruction budget, the flag is what ends an endless loop.
CancelledRun run_cancelled(std::string_view source, std::size_t byte_budget = kHeapByteBudget) {
    std::atomic<bool> cancel{false};
    RunLimits limits;
    limits.loop_limit = ~0ull;
    limits.cancel = &cancel;
    limits.byte_budget = byte_budget;
    auto heap = JsHeap::create(limits);
    std::chrono::steady_clock::time_point set_at;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(100ms);
        set_at = std::chrono::steady_clock::now();
        cancel = true;
    });
    Evaluated run = evaluate(*heap, source);
    const auto ended = std::chrono::steady_clock::now();
    // set_at is written by the other thread, so the join must come before it is read.
    canceller.join();
    return {std::move(run), ended - set_at};
}

TEST(JsHeap, ACancelFlagFromAnotherThreadEndsTheRunQuickly) {
    const CancelledRun cancelled = run_cancelled("for (;;) {}");
    EXPECT_EQ(cancelled.run.text, "RangeError: execution timeout");
    EXPECT_LT(cancelled.after_cancel, 50ms);
}

TEST(JsHeap, TheDeadlineEndsTheRun) {
    RunLimits limits;
    limits.loop_limit = ~0ull;
    limits.deadline = std::chrono::steady_clock::now() + 50ms;
    auto heap = JsHeap::create(limits);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(evaluate(*heap, "for (;;) {}").text, "RangeError: execution timeout");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// Built-ins run whole between two interrupts; the allocations they make stop
// them once the run is past its deadline or cancelled. Without that, each of
// these runs for minutes.
TEST(JsHeap, LongBuiltInsStopAtTheDeadlineAndWhenCancelled) {
    // The third source catches the refused allocation; the refusal also sets tripped, so the loop
    // after the catch ends at its next interrupt check.
    const std::string_view sources[] = {
        "new Array(1e9).join('x')",
        "var a = []; a.length = 5e8; a.join('ab').length",
        "try { new Array(1e9).join('x') } catch (e) {} for (;;) {}",
    };
    for (const std::string_view source : sources) {
        SCOPED_TRACE(source);
        RunLimits limits;
        limits.loop_limit = ~0ull;
        limits.byte_budget = std::size_t{1} << 40;  // the memory limit is not what stops it
        limits.deadline = std::chrono::steady_clock::now() + 100ms;
        auto heap = JsHeap::create(limits);
        const auto start = std::chrono::steady_clock::now();
        const Evaluated run = evaluate(*heap, source);
        EXPECT_FALSE(run.ok);
        // The deadline is on the wall clock, so is the bound; it leaves room
        // for a loaded machine and still catches runs of minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    const CancelledRun cancelled = run_cancelled(sources[0], std::size_t{1} << 40);
    EXPECT_FALSE(cancelled.run.ok);
    EXPECT_LT(cancelled.after_cancel, 1s);
}

TEST(JsHeap, RecursionThroughNativesAndDeepSourcesEndInErrors) {
    RunLimits limits;
    // ts_js_callstack_limit cuts this to INT_MAX, so other limits have to end the recursion.
    limits.depth_limit = ~0ull;
    limits.loop_limit = 1'000'000;
    auto heap = JsHeap::create(limits);
    const Evaluated through_natives =
        evaluate(*heap, "var o = {toString: function () { return String(o); }}; String(o)");
    EXPECT_TRUE(through_natives.text.starts_with("RangeError")) << through_natives.text;
    // The addition after the call rules out a tail call, so frames pile up until memory runs out.
    const Evaluated unbounded = evaluate(*heap, "function f() { return f() + 1; } f()");
    EXPECT_FALSE(unbounded.ok) << "an unlimited depth still ends at the heap budget";
    // One nesting level per bracket: the parser must give up with an error instead of using up the
    // native stack.
    const Evaluated nested = evaluate(*heap, std::string(100000, '['));
    EXPECT_FALSE(nested.ok);
}

TEST(JsHeap, ScriptsFindNoWayOutOfTheHeap) {
    auto heap = JsHeap::create({});
    EXPECT_EQ(evaluate(*heap,
                       "[typeof require, typeof print, typeof alert, typeof process,"
                       " typeof XMLHttpRequest, typeof setTimeout].join()")
                  .text,
              "undefined,undefined,undefined,undefined,undefined,undefined");
}

TEST(JsHeap, SyntaxErrorsAndThrownValuesComeBackAsText) {
    auto heap = JsHeap::create({});
    EXPECT_TRUE(evaluate(*heap, "var = 1").text.starts_with("SyntaxError"));
    EXPECT_EQ(evaluate(*heap, "throw 'plain'").text, "plain");
    EXPECT_EQ(evaluate(*heap, "throw {toString: function () { throw 1; }}").text, "1")
        << "the text of what the failing conversion threw";
    // attach_host was not called, so the state still holds its null host.
    EXPECT_FALSE(host_of(heap->context()));
}

}  // namespace
}  // namespace ts::js
