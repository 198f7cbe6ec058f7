#include "js/formcalc_eval.hpp"

#include <gtest/gtest.h>

#include "js/testing/formcalc_run.hpp"
#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::FormCalcRun;
using testing::sample_form;

struct EvalCase {
    const char* source;
    const char* expected;
};

void check_eval(FormCalcRun& run, std::initializer_list<EvalCase> cases) {
    for (const EvalCase& c : cases) EXPECT_EQ(run.run(c.source), c.expected) << c.source;
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(FormCalcEval, StatementsAndTheirValues) {
    FormCalcRun run{sample_form(1)};
    check_eval(
        run,
        {
            {"", ""},
            {"var x", ""},
            {"var y x = 5 y = x + 1", "6"},
            {"undeclared = 1", "error: unknown name undeclared"},
            {"var a = 2 while a < 5 do a = a + 1 endwhile", "2"},
            {"if 0 then 1 endif", ""},
            {"7 if 0 then 1 endif", "7"},
            {"if 0 then 1 elseif 1 then 2 else 3 endif", "2"},
            {"do 4 end", "4"},
            {"var s = 0 for i = 1 upto 3 do s = s + i endfor s * 10 + i", "63"},
            {"var n = 0 for i = 3 upto 1 do n = 1 endfor n + i", "3"},
            {"var c = 0 for i = 1 upto 10 step -2 do c = c * 10 + i endfor c", "13579"},
            {"var c = 0 for i = 5 downto 1 step 2 do c = c * 10 + i endfor c", "531"},
            {"for i = 1 upto 10 step 0 do endfor", "error: bad for loop bounds"},
            {"for i = 1 upto infinity do endfor", "error: bad for loop bounds"},
            {"var k = 0 for i = 1 upto 3 do i = 10 k = k + 1 endfor k", "3"},
            {"var m = 0 foreach v in (null, 1, null) do m = m + 1 endfor m", "1"},
            {"var w = 0 for i = 1 upto 5 do if i == 3 then break endif w = i endfor w", "2"},
            {"var q = 0 for i = 1 upto 5 do if i < 4 then continue endif q = q + i endfor q", "9"},
            {"1 | (1/0)", "1"},
            {"0 & (1/0)", "0"},
            {"1 & (1/0)", "error: division by zero"},
            {"5 = 1", "error: cannot assign to that"},
            {"f(1) = 2", "error: cannot assign to that"},
            {"throw \"x\"", "error: x"},
            {"3 exit 4", "3"},
            {"5 break 6", "5"},
            {"-null", ""},
            {"-\"3\"", "-3"},
            {"not 0", "1"},
            {"func Sum(a) do return 99 endfunc sum(1, 2)", "99"},
            {"1(2)", "error: not a function"},
        });
}

TEST(FormCalcEval, UserFunctions) {
    FormCalcRun run{sample_form(1)};
    check_eval(run,
               {
                   {"func f(a, b) do return a endfunc f(1)", "1"},
                   {"func g(a, b) do if b == null then return \"no b\" endif endfunc g(1)", "no b"},
                   {"f(1, 2, 3)", "1"},
                   {"F(4)", "4"},
                   {"var shared = 1 func bump() do shared = shared + 1 endfunc bump() shared", "2"},
                   {"func reads() do return caller endfunc func outer() do var caller = 9 return "
                    "reads() endfunc outer()",
                    "9"},
                   {"early(1) func early(x) do return x endfunc", "error: unknown function early"},
                   {"func sum(a) do return 42 endfunc SUM(1)", "42"},
                   {"func dup(a, a) do return a endfunc dup(1, 2)", "2"},
                   {"func last() do 1 2 endfunc last()", "2"},
                   {"func brk() do 7 break 8 endfunc brk()", "7"},
                   {"func ex() do 5 exit endfunc ex() 6", "5"},
                   {"func loop(n) do return loop(n + 1) endfunc loop(1)",
                    "error: the script is nested too deeply"},
               });
}

TEST(FormCalcEval, FunctionsNestTooDeeplyWithDeepExpressionsAllowed) {
    FormCalcRun run{sample_form(1), "", 100'000, 256};
    EXPECT_EQ(run.evaluator().max_depth, 128u);
    // Each call costs run_statements and eval_expr levels too; the scope
    // count only decides when the call sits shallow enough.
    EXPECT_EQ(run.run("func r(n) do return r(n + 1) endfunc r(1)"),
              "error: the script is nested too deeply");
    FormCalcEvaluator ev;
    ev.run_host = &run.host();
    ev.max_depth = 8;
    ev.scopes.resize(9);
    auto parsed = parse_formcalc("func f() do 1 endfunc f()");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(run_statements(ev, *parsed).error(), "functions are nested too deeply");
}

TEST(FormCalcEval, Budgets) {
    FormCalcRun loops{sample_form(1), "", 1000};
    EXPECT_EQ(loops.run("while 1 do endwhile"), "error: the script looped too many times");
    EXPECT_EQ(loops.evaluator().loops_left, 0u);

    FormCalcRun steps{sample_form(1), "", ~0ull};
    EXPECT_EQ(steps.run("while 1 do endwhile"), "error: the script ran too long");
    EXPECT_GT(steps.evaluator().steps, kMaxFormCalcSteps);
    EXPECT_EQ(steps.run("1"), "error: the script ran too long") << "the budget stays spent";

    FormCalcRun deadline{sample_form(1), "", ~0ull};
    deadline.evaluator().deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(deadline.run("while 1 do endwhile"), "error: the script ran too long");
    EXPECT_LT(deadline.evaluator().steps, 1000u) << "the clock is read every 256 steps";

    std::atomic<bool> cancel{false};
    FormCalcRun cancelled{sample_form(1), "", ~0ull};
    cancelled.evaluator().cancel = &cancel;
    EXPECT_EQ(cancelled.run("var i = 0 while i < 1000 do i = i + 1 endwhile i"), "1000");
    cancel = true;
    const std::uint64_t before = cancelled.evaluator().steps;
    EXPECT_EQ(cancelled.run("while 1 do endwhile"), "error: the script ran too long");
    EXPECT_LT(cancelled.evaluator().steps - before, 1000u) << "the flag is read every 256 steps";

    FormCalcRun chain{sample_form(1), "", 10, 8};
    EXPECT_EQ(chain.run("1" + repeat(" + 1", 1000)), "1001") << "a chain takes one level";
}

TEST(FormCalcEval, ThrownTextsAreCut) {
    FormCalcRun run{sample_form(1)};
    const std::string long_text(5000, 't');
    EXPECT_EQ(run.run("throw \"" + long_text + "\""), "error: " + std::string(4096, 't') + "…");
}

TEST(FormCalcEval, ChargesStepsForLongValues) {
    FormCalcRun run{sample_form(1)};
    run.run("var s = \"" + std::string(256 * 100, 's') + "\"");
    // The literal (100), the bound value (100), plus a statement and an
    // expression.
    EXPECT_EQ(run.evaluator().steps, 202u);
}

}  // namespace
}  // namespace ts::js
