#include "js/script_session.hpp"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

ScriptRunRequest request(std::string source, bool formcalc = false) {
    ScriptRunRequest r;
    r.root = testing::sample_form(2);
    r.source = std::move(source);
    r.event_name = "click";
    r.time_limit = {3, 0};
    r.loop_limit = 1'000'000;
    r.depth_limit = 256;
    r.formcalc = formcalc;
    return r;
}

// The threads of this process, with their names.
std::vector<std::string> thread_names() {
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    closedir(dir);
    return names;
}

std::size_t session_threads() {
    std::size_t n = 0;
    for (const std::string& name : thread_names()) n += name == "tessolan-xfa-se";
    return n;
}

// How long until no session thread is left, or none when one is still there
// after `limit`.
std::optional<Clock::duration> until_threads_end(Clock::duration limit) {
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        if (session_threads() == 0) return Clock::now() - start;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

ScriptSessionOptions quick(ScriptRunner runner = run_script_request) {
    ScriptSessionOptions o;
    o.ready_wait = 1s;
    o.start_wait = 1s;
    o.runner = std::move(runner);
    return o;
}

struct Expected {
    std::string error;
    bool abandoned;
    bool thread_after;
};

void expect_failure(ScriptSession& session, const ScriptRunResult& r, const Expected& e) {
    EXPECT_EQ(r.error, e.error);
    EXPECT_EQ(r.abandoned, e.abandoned);
    EXPECT_TRUE(r.effects.empty() && r.console_lines.empty() && r.notes.empty());
    EXPECT_FALSE(r.result_text);
    EXPECT_FALSE(r.verdict);
    EXPECT_EQ(session.has_thread(), e.thread_after);
    EXPECT_EQ(session.abandoned_message.has_value(), e.abandoned);
}

TEST(ScriptSession, RunsOnOneNamedThreadInOrder) {
    ASSERT_TRUE(until_threads_end(5s));
    {
        ScriptSession session({"Title", 2, 5});
        const ScriptRunResult first = run_script_session(session, request("xfa.host.numPages"));
        EXPECT_EQ(first.result_text, "5");
        EXPECT_EQ(session_threads(), 1u);
        const ScriptRunResult second = run_script_session(session, request("1 + 2", true));
        EXPECT_EQ(second.result_text, "3");
        EXPECT_EQ(session_threads(), 1u);
        const ScriptRunResult third = run_script_session(session, request("total.rawValue"));
        EXPECT_EQ(third.result_text, "10");
    }
    EXPECT_TRUE(until_threads_end(5s));
}

TEST(ScriptSession, AnAbandonedLoopIsAnsweredAtItsLimitAndItsThreadEnds) {
    ASSERT_TRUE(until_threads_end(5s));
    ScriptSession session({"Title", 0, 1});
    ScriptRunRequest loop = request("while (true) {}");
    loop.loop_limit = 1'000'000'000'000;  // far beyond what 3 s can reach
    const auto start = Clock::now();
    const ScriptRunResult r = run_script_session(session, std::move(loop));
    const auto took = Clock::now() - start;
    expect_failure(session, r, {"the script ran longer than 3.0 s and was abandoned", true, false});
    EXPECT_GE(took, 3s);
    EXPECT_LT(took, 8s);
    const auto ended = until_threads_end(5s);
    ASSERT_TRUE(ended);
    std::cout << "thread ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(*ended).count()
              << " ms after the answer\n";
    // The cancel flag stops the script at its next interrupt: well within a
    // second even on a loaded machine (about a millisecond when idle).
    EXPECT_LT(*ended, 1s);

    const auto again = Clock::now();
    const ScriptRunResult later = run_script_session(session, request("1"));
    EXPECT_LT(Clock::now() - again, 500ms);
    expect_failure(session, later,
                   {"the script ran longer than 3.0 s and was abandoned", true, false});
    EXPECT_EQ(session_threads(), 0u);
}

// A worker that follows a script of its own instead of run_script_worker.
using Worker = decltype(ScriptSessionOptions::worker);

TEST(ScriptSession, EveryStartFailureAnswersItsTextAndLeavesNoThread) {
    std::atomic<int> workers{0};
    const auto counted = [&](Worker body) -> Worker {
        return [&workers, body](MessageSender m, RequestReceiver r, ScriptHostInfo i,
                                const ScriptRunner& run, const std::atomic<bool>& c) {
            ++workers;
            body(std::move(m), std::move(r), std::move(i), run, c);
        };
    };
    struct Case {
        const char* what;
        Worker worker;
        Expected expected;
    };
    const Case cases[] = {
        {"silent",
         counted([](MessageSender, RequestReceiver requests, ScriptHostInfo, const ScriptRunner&,
                    const std::atomic<bool>&) {
             std::optional<std::unique_ptr<ScriptRunRequest>> none;
             (void)requests.receive(std::nullopt, none);
         }),
         {"the script engine took longer than 1 s to start", false, false}},
        {"out of turn",
         counted([](MessageSender messages, RequestReceiver, ScriptHostInfo, const ScriptRunner&,
                    const std::atomic<bool>&) { messages.send(SessionStarted{}); }),
         {"the script engine answered out of turn", false, false}},
        {"ends before Ready",
         counted([](MessageSender, RequestReceiver, ScriptHostInfo, const ScriptRunner&,
                    const std::atomic<bool>&) {}),
         {"the script engine stopped with an internal error", false, false}},
        {"takes no request",
         counted([](MessageSender messages, RequestReceiver requests, ScriptHostInfo,
                    const ScriptRunner&, const std::atomic<bool>&) {
             { RequestReceiver gone = std::move(requests); }
             messages.send(SessionReady{});
         }),
         {"the script engine stopped with an internal error", false, false}},
        {"never starts the run",
         counted([](MessageSender messages, RequestReceiver requests, ScriptHostInfo,
                    const ScriptRunner&, const std::atomic<bool>&) {
             messages.send(SessionReady{});
             std::optional<std::unique_ptr<ScriptRunRequest>> next;
             while (requests.receive(std::nullopt, next) == ReceiveStatus::Value) {
             }
         }),
         {"the script engine took longer than 1 s to start", true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workers = 0;
        ScriptSessionOptions options = quick();
        options.worker = c.worker;
        ScriptSession session({}, options);
        expect_failure(session, run_script_session(session, request("1")), c.expected);
        EXPECT_EQ(workers, 1);
        // An abandoned session answers at once without a thread; any other
        // failure lets the next call start a new one.
        (void)run_script_session(session, request("1"));
        EXPECT_EQ(workers, c.expected.abandoned ? 1 : 2);
    }
    EXPECT_TRUE(until_threads_end(5s));
}

TEST(ScriptSession, AThreadThatCannotBeMadeIsTriedAgain) {
    ScriptSessionOptions options = quick();
    options.stack_bytes = std::size_t{1} << 50;  // beyond the address space
    ScriptSession session({}, options);
    const ScriptRunResult r = run_script_session(session, request("1"));
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->starts_with("the script engine could not start: ")) << *r.error;
    EXPECT_GT(r.error->size(), std::string("the script engine could not start: ").size());
    EXPECT_FALSE(r.abandoned);
    EXPECT_FALSE(session.has_thread());
    session.options.stack_bytes = kScriptStackBytes;
    EXPECT_EQ(run_script_session(session, request("6 * 7")).result_text, "42");
}

TEST(ScriptSession, AFailureInsideARunIsAnInternalErrorAndTheNextCallStartsAgain) {
    std::atomic<int> runs{0};
    ScriptSession session({},
                          quick([&](const ScriptRunRequest& r, const ScriptHostInfo& info,
                                    const SendStarted& started, const std::atomic<bool>* cancel) {
                              if (++runs == 1) {
                                  started();
                                  throw std::runtime_error("broken");
                              }
                              return run_script_request(r, info, started, cancel);
                          }));
    expect_failure(session, run_script_session(session, request("1")),
                   {"the script stopped with an internal error", false, false});
    EXPECT_EQ(run_script_session(session, request("2")).result_text, "2");
    EXPECT_EQ(runs, 2);
}

TEST(ScriptSession, StartedSetsTheDeadlineOnceAndFinishedNeedsNoStarted) {
    // Finished without Started; an extra Ready while waiting is ignored.
    ScriptSessionOptions options = quick([](const ScriptRunRequest&, const ScriptHostInfo&,
                                            const SendStarted&, const std::atomic<bool>*) {
        ScriptRunResult r;
        r.result_text = "plain";
        return r;
    });
    options.worker = [](MessageSender messages, RequestReceiver requests, ScriptHostInfo info,
                        const ScriptRunner& runner, const std::atomic<bool>& cancel) {
        MessageSender extra = messages.clone();
        run_script_worker(
            std::move(messages), std::move(requests), std::move(info),
            [&](const ScriptRunRequest& r, const ScriptHostInfo& i, const SendStarted& s,
                const std::atomic<bool>* c) {
                extra.send(SessionReady{});
                return runner(r, i, s, c);
            },
            cancel);
    };
    {
        ScriptSession plain({}, options);
        EXPECT_EQ(run_script_session(plain, request("1")).result_text, "plain");
        EXPECT_EQ(run_script_session(plain, request("1")).result_text, "plain");
    }

    // A second Started 1.5 s after the first does not move a 2 s limit (moved,
    // the answer would come after 3.5 s).
    std::atomic<bool> saw_cancel{false};
    ScriptSession twice({}, quick([&](const ScriptRunRequest&, const ScriptHostInfo&,
                                      const SendStarted& started, const std::atomic<bool>* cancel) {
                            started();
                            std::this_thread::sleep_for(1500ms);
                            started();
                            while (!cancel->load()) std::this_thread::sleep_for(1ms);
                            saw_cancel = true;
                            return ScriptRunResult{};
                        }));
    ScriptRunRequest r = request("1");
    r.time_limit = {2, 0};
    const auto start = Clock::now();
    expect_failure(twice, run_script_session(twice, std::move(r)),
                   {"the script ran longer than 2.0 s and was abandoned", true, false});
    EXPECT_GE(Clock::now() - start, 2s);
    EXPECT_LT(Clock::now() - start, 3s);
    ASSERT_TRUE(until_threads_end(5s));
    EXPECT_TRUE(saw_cancel);
}

TEST(ScriptSession, ATimeLimitBeyondTheClockWaitsForTheAnswer) {
    ScriptSession session({},
                          quick([](const ScriptRunRequest& r, const ScriptHostInfo& info,
                                   const SendStarted& started, const std::atomic<bool>* cancel) {
                              std::this_thread::sleep_for(50ms);
                              return run_script_request(r, info, started, cancel);
                          }));
    ScriptRunRequest r = request("'done'");
    r.time_limit = {~0ull, 999'999'999};
    const ScriptRunResult out = run_script_session(session, std::move(r));
    EXPECT_EQ(out.result_text, "done");
    EXPECT_FALSE(out.abandoned);
}

// A tree like a purchase order: rows of quantity, price and amount, and a
// total; a calculate script in FormCalc and a click script in JavaScript.
ScriptNode purchase_order() {
    using testing::field;
    using testing::node;
    std::vector<ScriptNode> rows;
    const char* values[][3] = {{"2", "10.50", "21"}, {"3", "4.25", "12.75"}};
    for (std::uint64_t i = 0; i < 2; ++i) {
        const std::string path = "po.items[0].item[" + std::to_string(i) + "]";
        ScriptNode row = node("item", 1, path,
                              {field("qty", path + ".qty[0]", values[i][0]),
                               field("price", path + ".price[0]", values[i][1]),
                               field("amount", path + ".amount[0]", values[i][2])});
        row.repeatable = true;
        row.instance_index = i;
        row.max_occurs = 10;
        rows.push_back(std::move(row));
    }
    for (ScriptNode& row : rows) {
        for (ScriptNode& f : row.children) f.numeric = true;
    }
    return node("po", 1, "po",
                {node("items", 1, "po.items[0]", std::move(rows)),
                 field("total", "po.total[0]", ""), field("add", "po.add[0]", "")});
}

TEST(ScriptSession, APurchaseOrderCalculatesAndAddsARowOnARealThread) {
    ASSERT_TRUE(until_threads_end(5s));
    ScriptSession session({"Order", 0, 1});
    ScriptRunRequest calc = request("$ = Round(Sum(items.item[*].amount), 2)", true);
    calc.root = purchase_order();
    calc.event_name = "calculate";
    calc.this_path = "po.total[0]";
    calc.time_limit = {1, 0};
    calc.loop_limit = 100'000;
    calc.depth_limit = 64;
    const ScriptRunResult total = run_script_session(session, std::move(calc));
    EXPECT_FALSE(total.error) << total.error.value_or("");
    EXPECT_EQ(total.result_text, "33.75");
    ASSERT_EQ(total.effects.size(), 1u);
    EXPECT_EQ(total.effects[0].kind, EffectKind::ValueChange);
    EXPECT_EQ(total.effects[0].path, "po.total[0]");
    EXPECT_EQ(total.effects[0].text, "33.75");

    ScriptRunRequest click = request(
        "var rows = items._item;"
        "rows.addInstance(true);"
        "xfa.host.messageBox(util.printf('%d rows, first amount %.2f', rows.count,"
        " items.item.amount.rawValue));"
        "rows.count == 3");
    click.root = purchase_order();
    click.this_path = "po.add[0]";
    const ScriptRunResult added = run_script_session(session, std::move(click));
    EXPECT_FALSE(added.error) << added.error.value_or("");
    EXPECT_EQ(added.verdict, true);
    ASSERT_EQ(added.effects.size(), 2u);
    EXPECT_EQ(added.effects[0].kind, EffectKind::InstanceAdded);
    EXPECT_EQ(added.effects[0].path, "po.items[0].item[2]");
    EXPECT_EQ(added.effects[1].kind, EffectKind::Message);
    EXPECT_EQ(added.effects[1].text, "3 rows, first amount 21.00");
    EXPECT_EQ(session_threads(), 1u);
}

}  // namespace
}  // namespace ts::js
