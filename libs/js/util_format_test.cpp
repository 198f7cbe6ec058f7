/*
 * Runs small form scripts and compares the text they yield with fixed expectations, for date
 * patterns, number formats and masks. The fixture keeps one script run per test, so a variable set
 * by one case is still there for the next. Refusals are caught inside the scripts and turned into
 * text, so they are checked like results.
 */
#include "js/util_format.hpp"

#include <gtest/gtest.h>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::JsRun;

struct FormatCase {
    const char* script;
    const char* expected;
};

class UtilFormat : public ::testing::Test {
  protected:
    JsRun run{testing::sample_form(1)};
    void check(std::initializer_list<FormatCase> cases) {
        for (const FormatCase& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
    }
};

// A date object whose seven methods answer fixed numbers, so the results do
// not depend on the engine's local time zone: 5 March 2024, 14:07:09.
constexpr const char* kDate =
    "var d = {getFullYear: function () { return 2024; }, getMonth: function () { return 2; },"
    " getDate: function () { return 5; }, getDay: function () { return 2; },"
    " getHours: function () { return 14; }, getMinutes: function () { return 7; },"
    " getSeconds: function () { return 9; }}; ";

std::string with_date(std::string_view script) { return std::string(kDate) + std::string(script); }

// A numeric format loses its fraction, so 0.9 acts as 0, as does NaN; -1, 7.5 and 1e300 give the
// same text as 2. The string '1' is a pattern, not format 1. After C++ and JavaScript unescaping,
// the backslash case starts with \yy: the first y stays literal and the second prints 24. Hour 0
// prints as 12 am.
TEST_F(UtilFormat, PrintdFixedFormatsAndPatterns) {
    // The script is an owning string because with_date returns a temporary; a const char* into it
    // would dangle.
    const struct {
        std::string script;
        const char* expected;
    } cases[] = {
        {with_date("util.printd(0, d)"), "D:20240305140709"},
        {with_date("util.printd(1, d)"), "2024.03.05 14:07:09"},
        {with_date("util.printd(2, d)"), "3/5/24 2:07:09 pm"},
        {with_date("util.printd(-1, d)"), "3/5/24 2:07:09 pm"},
        {with_date("util.printd(7.5, d)"), "3/5/24 2:07:09 pm"},
        {with_date("util.printd(0.9, d)"), "D:20240305140709"},
        {with_date("util.printd(NaN, d)"), "D:20240305140709"},
        {with_date("util.printd(1e300, d)"), "3/5/24 2:07:09 pm"},
        {with_date("util.printd('1', d)"), "1"},
        {with_date("util.printd('mmmm d, yyyy', d)"), "March 5, 2024"},
        {with_date("util.printd('ddd mmm', d)"), "Tue Mar"},
        {with_date("util.printd('dddd mm/dd HHH t', d)"), "Tuesday 03/05 14 p"},
        {with_date("util.printd('\\\\yy h:M:s tt\\\\', d)"), "y24 2:7:9 pm\\"},
        {"util.printd(0, new Date(2024, 2, 5, 14, 7, 9))", "D:20240305140709"},
        {"util.printd('yy', new Date(2005, 0, 1, 0, 0, 0)) + util.printd(' h tt', new Date(2005, "
         "0, 1, 0, 0, 0))",
         "05 12 am"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
}

// The name getFullYear is not enough: as the number 1 it is refused, while the plain object in
// kDate, whose getters are functions, passes.
TEST_F(UtilFormat, PrintdRefusesWhatIsNoDate) {
    check({
        {"try { util.printd(0, new Date(NaN)) } catch (e) { e.name + ': ' + e.message }",
         "TypeError: invalid date"},
        {"try { util.printd('no letters', new Date(NaN)) } catch (e) { e.message }",
         "invalid date"},
        {"try { util.printd(0, 5) } catch (e) { e.message }", "util.printd needs a Date"},
        {"try { util.printd(0, {getFullYear: 1}) } catch (e) { e.message }",
         "util.printd needs a Date"},
    });
}

// Exact ties round to the even digit: 0.125 gives 0.12, 0.375 gives 0.38. A missing argument
// prints 0 for %x, NaN for %d and nothing for %s. The minus is no flag, so '%-5d' prints 42 and
// then 5d. Width counts characters, not bytes: 'éé' is four UTF-8 bytes yet gets three spaces.
TEST_F(UtilFormat, PrintfConversions) {
    check({
        {"util.printf('%,0.2f', 1234567.125)", "1,234,567.12"},
        {"util.printf('%,2.2f', 1234567.125)", "1.234.567,12"},
        {"util.printf('%,3.2f', 1234567.125)", "1234567,12"},
        {"util.printf('%.2f', 0.125)", "0.12"},
        {"util.printf('%.2f', 0.375)", "0.38"},
        {"util.printf('%f', 1.5)", "1.500000"},
        {"util.printf('%d', -3.9)", "-3"},
        {"util.printf('%d', -0.5)", "0"},
        {"util.printf('%+d', 5)", "+5"},
        {"util.printf('% d', 5)", " 5"},
        {"util.printf('%05d', -42)", "-0042"},
        {"util.printf('%5s', 'ab')", "   ab"},
        {"util.printf('%.2s', 'abcdef')", "ab"},
        {"util.printf('%x', 255)", "FF"},
        {"util.printf('%x', -1)", "FFFFFFFFFFFFFFFF"},
        {"util.printf('%x')", "0"},
        {"util.printf('%d')", "NaN"},
        {"util.printf('%d', Infinity)", "inf"},
        {"util.printf('%d', 1e21)", "1000000000000000000000"},
        {"util.printf('100%%')", "100%"},
        {"util.printf('%-5d', 42)", "425d"},
        {"util.printf('a%', 'b')", "ab"},
        {"util.printf('%s and %s', 'one')", "one and "},
        {"util.printf('é%sü', 'ß')", "éßü"},
        {"util.printf('%5s', 'éé')", "   éé"},
        {"util.printf('%4096d', 1).length", "4096"},
        {"util.printf()", ""},
    });
}

// Both limits are inclusive: 4096 and 1048576 pass, one more throws. The long run of nines fits no
// 64-bit integer and must not wrap to a small width. The case that sets big has to run before the
// one that reuses it.
TEST_F(UtilFormat, PrintfRefusesHugeWidthsAndOutputs) {
    check({
        {"try { util.printf('%4097d', 1) } catch (e) { e.name + ': ' + e.message }",
         "TypeError: util.printf width or precision exceeds 4096"},
        {"try { util.printf('%.4097f', 1) } catch (e) { e.message }",
         "util.printf width or precision exceeds 4096"},
        {"try { util.printf('%99999999999999999999999d', 1) } catch (e) { e.message }",
         "util.printf width or precision exceeds 4096"},
        {"var big = 'x'.repeat(1048576); util.printf('%s', big).length", "1048576"},
        {"try { util.printf('%s!', big) } catch (e) { e.message }",
         "util.printf output exceeds 1048576 bytes"},
        {"try { util.printf('%s', Symbol('s')) } catch (e) { e.name }", "TypeError"},
    });
}

// Source characters that do not fit are skipped, so '>AAA' passes over the 1 in 'ab1c'. When the
// source runs out, literals still print: '99-99' gives '1-'. Upper-casing can lengthen the text,
// as ß becomes SS.
TEST_F(UtilFormat, PrintxMasks) {
    check({
        {"util.printx('(999) 999-9999', '5551234567')", "(555) 123-4567"},
        {"util.printx('>AAA', 'ab1c')", "ABC"},
        {"util.printx('?*', 'xyz')", "xyz"},
        {"util.printx('99-99', '1')", "1-"},
        {"util.printx('>?=?<?', 'aBC')", "ABc"},
        {"util.printx('>*', 'straße')", "STRASSE"},
        {"util.printx('XX', '--é2')", "é2"},
        {"util.printx('\\\\9?\\\\', 'z')", "9z\\"},
        {"util.printx('A', '123')", ""},
    });
}

}  // namespace
}  // namespace ts::js
