#include <gtest/gtest.h>

#include <regex>

#include "js/formcalc_eval.hpp"
#include "js/testing/formcalc_run.hpp"
#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::FormCalcRun;
using testing::sample_form;

struct BuiltinCase {
    const char* source;
    const char* expected;
};

void check(FormCalcRun& run, std::initializer_list<BuiltinCase> cases) {
    for (const BuiltinCase& c : cases) EXPECT_EQ(run.run(c.source), c.expected) << c.source;
}

TEST(FormCalcBuiltins, NamesMatchAsciiCaseInsensitivelyAndAsWholes) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"SUM(1, 2) + Sum(3) + sum(4)", "10"},
                   // U+0405 (Cyrillic Dze) in place of S.
                   {"\xD0\x85um(1)", "error: unknown function \xD0\x85um"},
                   {"abcdefghijklm(1)", "error: unknown function abcdefghijklm"},
                   {"a(1)", "error: unknown function a"},
                   {"su(1)", "error: unknown function su"},
                   {"summ(1)", "error: unknown function summ"},
               });
}

TEST(FormCalcBuiltins, ArgumentsAreReadOnlyAsNeeded) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"left(\"abc\")", ""},
                   {"abs(-2, 1/0)", "2"},
                   {"abs(1, 2, 3)", "1"},
                   {"sum(1, null, 2)", "3"},
                   {"count(null)", "0"},
                   {"get(1/0)", "error: get: network access is not available to form scripts"},
                   {"Post(\"http://x\")",
                    "error: Post: network access is not available to form scripts"},
                   {"PUT()", "error: PUT: network access is not available to form scripts"},
                   {"choose(1, \"a\", 1/0)", "a"},
               });
}

TEST(FormCalcBuiltins, ListsAreBoundedAtOneHundredThousandValues) {
    ScriptNode form = sample_form(0);
    ScriptNode& table = form.children[3];
    for (int i = 0; i < 100000; ++i) {
        table.children.push_back(
            testing::field("v", "form1.table[0].v[" + std::to_string(i) + "]", "1"));
    }
    FormCalcRun run{form};
    EXPECT_EQ(run.run("sum(table.v[*])"), "100000");
    run.evaluator().steps = 0;
    EXPECT_EQ(run.run("sum(table.v[*], 1)"), "error: a list is too long");
}

TEST(FormCalcBuiltins, Arithmetic) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"sum()", "0"},
                   {"avg() == null", "1"},
                   {"max() == null", "1"},
                   {"min() == null", "1"},
                   {"avg(1, null, 2)", "1.5"},
                   {"max(\"3\", 10, \"abc\")", "10"},
                   {"min(\"3\", 10, \"abc\")", "0"},
                   {"count(0, \"\")", "2"},
                   {"count(total)", "1"},
                   {"count(page1.sub.f)", "0"},
                   {"count(page1)", "1"},
                   {"mod(5, 0)", "error: division by zero"},
                   {"mod(5, -0)", "error: division by zero"},
                   {"mod(5.5, 2)", "1.5"},
                   {"mod(-5.5, 2)", "-1.5"},
                   {"mod(-7, 2)", "-1"},
                   {"round(2.5)", "3"},
                   {"round(-2.5)", "-3"},
                   {"round(1234.5678, 2)", "1234.57"},
                   {"round(1234.5678, 20)", "1234.5678"},
                   {"round(1234.5678, -3)", "1235"},
                   {"abs(\"-4\")", "4"},
                   {"ceil(1.2)", "2"},
                   {"floor(-1.2)", "-2"},
               });
}

TEST(FormCalcBuiltins, CountSkipsRemovedRowsAndEmptyFields) {
    FormCalcRun run{sample_form(3)};
    EXPECT_EQ(run.run("count(table.row[*])"), "3");
    EXPECT_EQ(run.run("table._row.removeInstance(0) count(table.row[*])"), "2");
}

TEST(FormCalcBuiltins, Financial) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"fv(100, 0, 12)", "1200"},
                   {"pv(100, 0, 12)", "1200"},
                   {"pmt(1200, 0, 12)", "100"},
                   {"round(fv(100, 0.01, 12), 4)", "1268.2503"},
                   {"round(pv(100, 0.01, 12), 4)", "1125.5077"},
                   {"round(pmt(1000, 0.01, 12), 4)", "88.8488"},
                   {"pmt(1000, 0.01, 0)", "error: Pmt needs a positive number of periods"},
                   {"rate(0, 100, 10)", "error: Rate needs positive arguments"},
                   {"cterm(0.1, 100, -1)", "error: CTerm needs positive arguments"},
                   {"term(-1, 0.1, 100)", "error: Term needs positive arguments"},
                   {"apr(1000, 0, 12)", "error: Apr needs positive arguments"},
                   {"round(rate(200, 100, 1), 6)", "1"},
                   {"round(cterm(1, 400, 100), 6)", "2"},
                   {"round(term(100, 0.1, 1000), 6)", "7.272541"},
                   {"round(apr(1000, pmt(1000, 0.01, 12), 12), 6)", "0.12"},
                   {"apr(1000, 5000, 1)", "12"},
                   {"ipmt(1000, 0.01, 100, 1, 1)", "10"},
                   {"ppmt(1000, 0.01, 100, 1, 1)", "90"},
                   {"npv(0.1)", "0"},
                   {"npv(0.1, 110)", "100"},
                   {"ipmt(1000, 0.01, 100, 20000, 1)", "0"},
                   {"ipmt(1000, 0.01, 100, 1e300, 1e300)", "0"},
               });
}

TEST(FormCalcBuiltins, AmortisationStopsAtTenThousandMonths) {
    FormCalcRun run{sample_form(1)};
    // A payment below the interest: the balance grows and every month runs.
    const std::uint64_t before = run.evaluator().steps;
    EXPECT_EQ(run.run("ipmt(1000, 0.01, 0, 1, 20000) > 0"), "1");
    const std::uint64_t spent = run.evaluator().steps - before;
    EXPECT_GE(spent, 10000u);
    EXPECT_LT(spent, 10100u);
}

TEST(FormCalcBuiltins, DatesAndTimes) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"num2date(1)", "Jan 1, 1900"},
                   {"num2date(0, \"YYYY-MM-DD\")", "1899-12-31"},
                   {"num2date(25568, \"EEEE\")", "Thursday"},
                   {"num2date(45291, \"DD/MM/YYYY\")", "01/01/2024"},
                   {"num2date(1e8) == null", "1"},
                   {"num2date(-1, \"YYYY-MM-DD\")", "1899-12-30"},
                   {"num2date(45291, \"M/D/Y\")", "1/1/24"},
                   {"num2date(45291, \"hh e E EEE\")", "hh e 2 Mon"},
                   {"num2date(45291, \"MMMM MMM YYYYY\")", "January Jan 2024"},
                   {"date2num(\"2024-01-01\")", "45291"},
                   {"date2num(\"20240101\")", "45291"},
                   {"date2num(\"Jan 5, 2024\", \"MMM D, YYYY\")", "45295"},
                   {"date2num(\"2023-02-29\")", "0"},
                   {"date2num(\"2024-02-29\")", "45350"},
                   {"date2num(\"mar 5, 24\", \"MMM D, YY\")", "45355"},
                   {"date2num(\"MARCH 5, 24\", \"MMM D, YY\")", "45355"},
                   {"date2num(\"5.3.49\", \"D.M.YY\")", "54486"},
                   {"date2num(\"5.3.50\", \"D.M.YY\")", "18326"},
                   {"isodate2num(\"20240101\")", "45291"},
                   {"datefmt(4)", "EEEE, MMMM D, YYYY"},
                   {"datefmt(1)", "M/D/YY"},
                   {"datefmt(0)", "MMM D, YYYY"},
                   {"datefmt(5)", "MMM D, YYYY"},
                   {"localdatefmt()", "MMM D, YYYY"},
                   {"timefmt(1/0)", "HH:MM:SS"},
                   {"time2num(\"12:30:15\")", "45015000"},
                   {"time2num(\"12:xx:15\")", "44100000"},
                   {"time2num(\"25:61:61\")", "93721000"},
                   {"time2num(\"\")", "0"},
                   {"isotime2num(\" +1 :2\")", "3720000"},
                   {"num2time(45015000)", "12:30:15"},
                   {"num2time(90000000)", "01:00:00"},
                   {"num2time(-1) == null", "1"},
                   {"num2gmtime(-0)", "00:00:00"},
               });
}

TEST(FormCalcBuiltins, ClockReadingsAreUtcDayNumbersAndMilliseconds) {
    FormCalcRun run{sample_form(1)};
    using namespace std::chrono;
    const auto days = duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
    const double today = std::stod(run.run("date()"));
    // The day may turn between the two readings.
    EXPECT_GE(today, static_cast<double>(days + 25568));
    EXPECT_LE(today, static_cast<double>(days + 25569));
    const double now = std::stod(run.run("time()"));
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 86'400'000);
}

TEST(FormCalcBuiltins, Strings) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"len(\"\xC3\xA9\")", "1"},
                   {"left(\"h\xC3\xA9llo\", 2)", "h\xC3\xA9"},
                   {"right(\"abc\", 5)", "abc"},
                   {"right(\"h\xC3\xA9llo\", 4)", "\xC3\xA9llo"},
                   {"substr(\"abcdef\", 0, 2)", "ab"},
                   {"substr(\"abc\", 5, 1)", ""},
                   {"substr(\"abcdef\", 2, 1e300)", "bcdef"},
                   {"stuff(\"abcdef\", 2, 3, \"XY\")", "aXYef"},
                   {"stuff(\"abc\", 10, 0, \"Z\")", "abcZ"},
                   {"stuff(\"abc\", 1e300, 1e300, \"Z\")", "abcZ"},
                   {"at(\"banana\", \"an\")", "2"},
                   {"at(\"abc\", \"\")", "0"},
                   {"at(\"h\xC3\xA9llo\", \"l\")", "3"},
                   {"replace(\"aaa\", \"a\", \"bb\")", "bbbbbb"},
                   {"replace(\"abc\", \"\")", "abc"},
                   {"concat(\"a\", 1, null, \"b\")", "a1b"},
                   {"concat()", ""},
                   {"space(-1)", ""},
                   {"len(space(2e6))", "1048576"},
                   {"upper(\"stra\xC3\x9F"
                    "e\")",
                    "STRASSE"},
                   {"lower(\"\xC3\x89T\xC3\x89\")", "\xC3\xA9t\xC3\xA9"},
                   {"concat(\"[\", ltrim(\"  a  \"), \"]\")", "[a  ]"},
                   {"concat(\"[\", rtrim(\"  a  \"), \"]\")", "[  a]"},
                   {"concat(\"[\", rtrim(\"   \"), \"]\")", "[]"},
               });
}

TEST(FormCalcBuiltins, BuiltTextsAreBoundedByOneMebibyte) {
    FormCalcRun run{sample_form(1), "", 100'000};
    check(run,
          {
              {"var s = space(600000) len(concat(s, s))", "error: a string is too long"},
              {"len(replace(space(600000), \" \", \"ab\"))", "error: a string is too long"},
              {"len(stuff(space(600000), 1, 0, space(600000)))", "error: a string is too long"},
              {"len(replace(space(1000), \" \", \"ab\"))", "2000"},
              {"len(encode(space(400000)))", "error: a string is too long"},
          });
}

TEST(FormCalcBuiltins, NumbersAsText) {
    FormCalcRun run{sample_form(1)};
    check(run,
          {
              {"str(-1.5)", "        -2"},
              {"str(2.5)", "         3"},
              {"str(1e20)", "**********"},
              {"str(5, 0)", ""},
              {"str(3.14159, 8, 2)", "    3.14"},
              {"str(123456, 4)", "****"},
              {"str(-0.2, 3)", "  0"},
              {"len(str(1e300, 1e300, 1e300))", "1000"},
              {"format(\"$9,999.99\", -1234.5)", "-$1,234.50"},
              {"format(\"999\", 1234.5)", "1235"},
              {"format(\"9,999.9\", 1234567.8)", "1,234,567.8"},
              {"format(\"YYYY/MM/DD\", 45291)", "2024/01/01"},
              {"format(\"DD.MM.YYYY\", \"2024-03-05\")", "05.03.2024"},
              {"format(\"DD.MM.YYYY\", \"soon\")", "soon"},
              {"parse(\"MMM D, YYYY\", \"Mar 5, 2024\")", "2024-03-05"},
              {"parse(\"MMM D, YYYY\", \"garbage\") == null", "1"},
              {"parse(\"9,999.99\", \"$1,234.50\")", "1234.5"},
              {"parse(\"9\", \"(12)\")", "12"},
              {"parse(\"999\", \"abc\") == null", "1"},
              {"wordnum(0)", "Zero"},
              {"wordnum(105)", "One Hundred Five"},
              {"wordnum(1000000)", "One Million"},
              {"wordnum(1234567)",
               "One Million Two Hundred Thirty-Four Thousand Five Hundred Sixty-Seven"},
              {"wordnum(-1)", ""},
              {"wordnum(1e12)", ""},
              {"wordnum(12.99)", "Twelve"},
              {"wordnum(0.999, 2)", "One Dollar And 00 Cents"},
              {"wordnum(2, 1)", "Two"},
              {"wordnum(1.05, 2)", "One Dollar And 05 Cents"},
              {"wordnum(1234.5, 2)", "One Thousand Two Hundred Thirty-Four Dollars And 50 Cents"},
              {"wordnum(2.01, 2)", "Two Dollars And 01 Cent"},
              {"wordnum(999999999999.999, 2)", "One Thousand Billion Dollars And 00 Cents"},
          });
}

TEST(FormCalcBuiltins, Encodings) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"encode(\"<b>&</b>\", \"HTML\")", "&lt;b&gt;&amp;&lt;/b&gt;"},
                   {"encode(\"say \"\"hi\"\" it's\", \"xml\")", "say &quot;hi&quot; it's"},
                   {"decode(\"&amp;lt;\", \"xml\")", "&lt;"},
                   {"decode(\"&lt;&gt;&quot;&#65;\", \"html\")", "<>\"&#65;"},
                   {"encode(\"a b/\xC3\xA9\")", "a%20b%2F%C3%A9"},
                   {"encode(\"a-._~\", \"unknown\")", "a-._~"},
                   {"decode(\"100%\")", "100%"},
                   {"decode(\"%E2%82%AC\")", "\xE2\x82\xAC"},
                   {"decode(\"%FF\")", "\xEF\xBF\xBD"},
                   {"decode(\"%+F\")", "\x0F"},
                   {"decode(\"a+b%2\")", "a+b%2"},
                   {"decode(encode(\"x y\xC3\xA9\"), \"URL\")", "x y\xC3\xA9"},
               });
}

TEST(FormCalcBuiltins, LogicalAndReference) {
    FormCalcRun run{sample_form(1)};
    check(run, {
                   {"choose(0, \"a\") == null", "1"},
                   {"choose(3, \"a\", \"b\") == null", "1"},
                   {"choose(1.9, \"a\", \"b\")", "a"},
                   {"choose(2, \"a\", \"b\", \"c\")", "b"},
                   {"exists(nosuchfield)", "0"},
                   {"exists(total)", "1"},
                   {"exists(1)", "0"},
                   {"exists()", "0"},
                   {"hasvalue(\"  \")", "0"},
                   {"hasvalue(0)", "1"},
                   {"hasvalue(page1.sub.f)", "0"},
                   {"hasvalue(total)", "1"},
                   {"oneof(3, 1, 2, 3)", "1"},
                   {"oneof(\"3\", 3)", "1"},
                   {"oneof(3)", "0"},
                   {"oneof(null, null)", "0"},
                   {"within(\"b\", \"a\", \"c\")", "1"},
                   {"within(5, 1, 3)", "0"},
                   {"within(2, 1, 3)", "1"},
                   {"within(null, null, null)", "1"},
                   {"within(null, 1, 2)", "0"},
                   {"eval(\"1 + 2\")", "3"},
                   {"eval(\"return 5\") == null", "1"},
                   {"eval(\"exit\") 7", "7"},
                   {"var r = ref(total) r", "10"},
                   {"ref() == null", "1"},
                   {"unittype(\"12.5 MM\")", "mm"},
                   {"unittype(\"3 inches\")", "in"},
                   {"unittype(\"3 furlongs\")", "in"},
                   {"unittype(\"\")", "in"},
                   {"unittype(\"1pica\")", "pc"},
                   {"unitvalue(\"2in\", \"mm\")", "50.8"},
                   {"unitvalue(\"72pt\")", "72"},
                   {"unitvalue(\"72pt\", \"in\")", "1"},
                   {"unitvalue(\"abc\")", "0"},
                   {"unitvalue(\"2 millimeters\", \"mm\")", "50.8"},
               });
    const std::string parse_error = run.run("eval(\"1 +\")");
    EXPECT_TRUE(parse_error.starts_with("error: line 1: ")) << parse_error;
}

TEST(FormCalcBuiltins, ExistsLetsOnlyLimitErrorsThrough) {
    FormCalcRun run{sample_form(1), "", 100'000, 8};
    EXPECT_EQ(run.run("exists(nosuch.field[1/0])"), "0");
    EXPECT_EQ(run.run("exists(1/0)"), "0");
    EXPECT_EQ(run.run("exists(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))"),
              "error: the script is nested too deeply");
}

TEST(FormCalcBuiltins, UuidDependsOnlyOnTheStepsTaken) {
    const auto two = [] {
        FormCalcRun run{sample_form(1)};
        return std::pair{run.run("uuid()"), run.run("uuid()")};
    };
    const auto first = two();
    const auto again = two();
    EXPECT_NE(first.first, first.second);
    EXPECT_EQ(first, again);
    const std::regex hex("[0-9a-f]{32}");
    EXPECT_TRUE(std::regex_match(first.first, hex)) << first.first;
}

TEST(FormCalcBuiltins, EvalAndOneofChargeSteps) {
    FormCalcRun run{sample_form(1)};
    std::uint64_t before = run.evaluator().steps;
    EXPECT_EQ(run.run("eval(space(16000))"), "");
    EXPECT_GE(run.evaluator().steps - before, 1000u);
    run.evaluator().steps = kMaxFormCalcSteps - 50;
    EXPECT_EQ(run.run("oneof(space(4096), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)"),
              "error: the script ran too long");
}

}  // namespace
}  // namespace ts::js
