#include "js/script_run.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::field;
using testing::node;
using testing::sample_form;

ScriptRunRequest run_request(std::string source, bool formcalc = false,
                             std::string this_path = "") {
    ScriptRunRequest r;
    r.root = sample_form(2);
    r.source = std::move(source);
    r.event_name = "click";
    r.this_path = std::move(this_path);
    r.new_text = "typed";
    r.time_limit = {3, 0};
    r.loop_limit = 1'000'000;
    r.depth_limit = 256;
    r.formcalc = formcalc;
    return r;
}

struct RunOutcome {
    ScriptRunResult result;
    int started = 0;
};

RunOutcome run(const ScriptRunRequest& r, const std::atomic<bool>* cancel = nullptr) {
    RunOutcome out;
    out.result = run_script_request(
        r, {"Title", 0, 3}, [&] { ++out.started; }, cancel);
    return out;
}

std::string repeat_text(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST(ScriptNesting, BoundsBracketsUnaryRunsAndQuestionMarks) {
    struct Case {
        std::string source;
        bool passes;
    };
    const Case cases[] = {
        {"", true},
        {repeat_text("(", 64), true},
        {repeat_text("(", 65), false},
        {repeat_text("[{", 32) + "(", false},
        {"'" + repeat_text("(", 100) + "'", true},
        {"\"\\\"" + repeat_text("(", 100) + "\"", true},
        {"/*" + repeat_text("(", 100) + "*/", true},
        {"//" + repeat_text("(", 100) + "\n", true},
        {"'x\n" + repeat_text("(", 65), false},  // a line feed ends a literal
        {repeat_text(")", 10) + repeat_text("(", 64), true},
        {repeat_text("()", 1000), true},
        {repeat_text("!", 64) + "x", true},
        {repeat_text("!", 65) + "x", false},
        {repeat_text("! ", 65) + "x", false},
        {repeat_text("!/*c*/", 65) + "x", false},
        {repeat_text("!//c\n", 65) + "x", false},
        {repeat_text("-", 64) + "x" + repeat_text("+", 64), true},
        {repeat_text("?", 4096), true},
        {repeat_text("?", 4097), false},
        {repeat_text("a ? b : c;", 4096) + "?", false},
        {"`" + repeat_text("(", 65) + "`", false},  // template literals are not recognised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passes_nesting_check(c.source), c.passes) << c.source.substr(0, 40);
    }
}

TEST(ScriptRun, RefusedSourcesAnswerTheirTextsAfterStarted) {
    const std::string deep = repeat_text("(", 65) + "1" + repeat_text(")", 65);
    struct Case {
        std::string source;
        bool formcalc;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"true" + std::string(262144 - 4, ' '), false, std::nullopt},
        {"true" + std::string(262145 - 4, ' '), false,
         "the script is too long (256 KiB; the limit is 256 KiB)"},
        {"1" + std::string(262144 - 1, ' '), true, std::nullopt},
        {"1" + std::string(300 * 1024, ' '), true,
         "the script is too long (300 KiB; the limit is 256 KiB)"},
        {deep, false, "the script is nested too deeply to run safely"},
        {repeat_text("(", 64) + "1" + repeat_text(")", 64), false, std::nullopt},
    };
    for (const Case& c : cases) {
        const RunOutcome r = run(run_request(c.source, c.formcalc));
        EXPECT_EQ(r.result.error, c.error) << c.source.size();
        EXPECT_EQ(r.started, 1);
        if (c.error) {
            EXPECT_TRUE(r.result.effects.empty());
            EXPECT_FALSE(r.result.result_text);
        }
    }
}

TEST(ScriptRun, JavaScriptValuesBecomeTheResult) {
    struct Case {
        const char* source;
        std::optional<std::string> text;
        std::optional<bool> verdict;
    };
    const Case cases[] = {
        {"1 + 1; true", "true", true},
        {"false", "false", false},
        {"var x = 1;", std::nullopt, std::nullopt},
        {"undefined", std::nullopt, std::nullopt},
        {"null", "", std::nullopt},
        {"'a' + 'b'", "ab", std::nullopt},
        {"({ toString: function () { throw 1; } })", "", std::nullopt},
        {"total", "10", std::nullopt},
        {"this.name", "form1", std::nullopt},
        {"event.name + ':' + event.newText", "click:typed", std::nullopt},
        {"typeof Math.max", "function", std::nullopt},
        {"typeof xfa.form", "object", std::nullopt},
        {"table.row.index + ':' + table._row.count", "0:2", std::nullopt},
    };
    for (const Case& c : cases) {
        const RunOutcome r = run(run_request(c.source));
        EXPECT_FALSE(r.result.error) << c.source << ": " << r.result.error.value_or("");
        EXPECT_EQ(r.result.result_text, c.text) << c.source;
        EXPECT_EQ(r.result.verdict, c.verdict) << c.source;
        EXPECT_EQ(r.started, 1);
    }
}

TEST(ScriptRun, ImplicitNamesPreferTheNearestNodeAndSkipReservedNames) {
    ScriptRunRequest r = run_request("");
    ScriptNode item = field("item", "form1.item[0]", "first");
    item.repeatable = true;
    ScriptNode second = item;
    second.som_path = "form1.item[1]";
    second.value = "second";
    second.instance_index = 1;
    r.root = node("form1", 1, "form1",
                  {field("total", "form1.total[0]", "outer"), field("Math", "form1.Math[0]", "m"),
                   field("xfa", "form1.xfa[0]", "x"), field("window", "form1.window[0]", "w"),
                   field("a-b", "form1.a-b[0]", "dash"), item, second,
                   node("sub", 1, "form1.sub[0]",
                        {field("me", "form1.sub[0].me[0]"),
                         field("total", "form1.sub[0].total[0]", "inner")})});
    r.this_path = "form1.sub[0].me[0]";
    struct Case {
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"total.rawValue", "inner"},
        {"item.rawValue + ',' + _item.count", "first,2"},
        {"typeof Math.max + typeof xfa.resolveNode + typeof window", "functionfunctionundefined"},
        {"this.name", "me"},
        {"var g = (function () { return this; })(); typeof g['a-b'] + ',' + typeof g.item",
         "undefined,object"},
    };
    for (const Case& c : cases) {
        r.source = c.source;
        const RunOutcome out = run(r);
        EXPECT_EQ(out.result.result_text.value_or("<" + out.result.error.value_or("") + ">"),
                  c.text)
            << c.source;
    }
}

TEST(ScriptRun, NothingOfARunReachesTheNext) {
    EXPECT_EQ(run(run_request("var leak = 1; leaked = 2; leak")).result.result_text, "1");
    EXPECT_EQ(run(run_request("typeof leak + typeof leaked")).result.result_text,
              "undefinedundefined");
    EXPECT_EQ(run(run_request("var v = 1 v", true)).result.result_text, "1");
    EXPECT_EQ(run(run_request("v", true)).result.error, "unknown name v");
}

TEST(ScriptRun, FailuresKeepWhatWasRecorded) {
    const RunOutcome js =
        run(run_request("xfa.host.messageBox('hi'); console.println('c'); "
                        "throw new Error('boom');"));
    EXPECT_EQ(js.result.error, "Error: boom");
    ASSERT_EQ(js.result.effects.size(), 1u);
    EXPECT_EQ(js.result.effects[0].kind, EffectKind::Message);
    EXPECT_EQ(js.result.console_lines, std::vector<std::string>{"c"});
    const RunOutcome syntax = run(run_request("var = ;"));
    EXPECT_TRUE(syntax.result.error && syntax.result.error->starts_with("SyntaxError"))
        << syntax.result.error.value_or("");
    const RunOutcome fc = run(run_request("total = 5 1/0", true));
    EXPECT_EQ(fc.result.error, "division by zero");
    ASSERT_EQ(fc.result.effects.size(), 1u);
    EXPECT_EQ(fc.result.effects[0].text, "5");
    const RunOutcome parse = run(run_request("1 +", true));
    EXPECT_TRUE(parse.result.error && parse.result.error->starts_with("line 1: "));
    EXPECT_EQ(parse.started, 1);
}

TEST(ScriptRun, FormCalcValuesBecomeTheResult) {
    struct Case {
        const char* source;
        std::string text;
        std::optional<bool> verdict;
    };
    const Case cases[] = {
        {"1 + 2", "3", true},
        {"0", "0", false},
        {"page1.sub.f", "", std::nullopt},
        {"null", "", std::nullopt},
        {"\"abc\"", "abc", false},
        {"return 4", "", std::nullopt},
        {"Concat($event.name, \":\", xfa.event.newText)", "click:typed", false},
    };
    for (const Case& c : cases) {
        const RunOutcome r = run(run_request(c.source, true));
        EXPECT_FALSE(r.result.error) << c.source << ": " << r.result.error.value_or("");
        EXPECT_EQ(r.result.result_text, c.text) << c.source;
        EXPECT_EQ(r.result.verdict, c.verdict) << c.source;
    }
}

TEST(ScriptRun, LimitsStopRunsWithTheirTexts) {
    ScriptRunRequest deep = run_request("function f(n) { return f(n + 1); } f(0)");
    deep.depth_limit = 64;
    EXPECT_TRUE(run(deep).result.error);
    ScriptRunRequest loop = run_request("while (true) {}");
    loop.loop_limit = 1000;
    EXPECT_TRUE(run(loop).result.error);
    ScriptRunRequest fc_loop = run_request("while (1) do endwhile", true);
    fc_loop.loop_limit = 1000;
    EXPECT_EQ(run(fc_loop).result.error, "the script looped too many times");
}

TEST(ScriptRun, RunsStopAtTheirOwnTimeLimitAndWhenCancelled) {
    using Clock = std::chrono::steady_clock;
    for (const bool formcalc : {false, true}) {
        ScriptRunRequest r =
            run_request(formcalc ? "while (1) do endwhile" : "while (true) {}", formcalc);
        r.loop_limit = ~0ull;
        r.time_limit = {0, 200'000'000};
        // Should the run's own limit not work, this stops it after 20 s so
        // that the test fails instead of hanging.
        std::atomic<bool> watchdog{false};
        std::jthread guard([&](std::stop_token stop) {
            const auto until = Clock::now() + std::chrono::seconds(20);
            while (!stop.stop_requested() && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            watchdog = true;
        });
        const auto start = Clock::now();
        const RunOutcome timed = run(r, &watchdog);
        guard.request_stop();
        EXPECT_TRUE(timed.result.error) << formcalc;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << formcalc;

        std::atomic<bool> cancel{true};
        r.time_limit = {1000, 0};
        const auto again = Clock::now();
        const RunOutcome cancelled = run(r, &cancel);
        EXPECT_TRUE(cancelled.result.error) << formcalc;
        EXPECT_LT(Clock::now() - again, std::chrono::seconds(10)) << formcalc;
    }
}

TEST(ScriptRun, DeadlinesThatTheClockCannotHoldAreNone) {
    EXPECT_TRUE(deadline_after({3, 0}));
    EXPECT_FALSE(deadline_after({~0ull, 0}));
    EXPECT_FALSE(deadline_after({1ull << 62, 0}));
}

}  // namespace
}  // namespace ts::js
