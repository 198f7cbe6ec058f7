/*
 * Checks conversions, null rules, comparisons, number texts and costs against a small form tree.
 * The fixture builds a host with three fields, and the tests address them by node index through
 * ref or call the value functions with plain values. Operator tests go through cmp, which flattens
 * a result or an error into one text, so that a table row can state either.
 */
#include "js/formcalc_value.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

FormCalcValue list(std::vector<FormCalcValue> items) { return {fcv::List{std::move(items)}}; }
FormCalcValue ref(NodeIndex n) { return {fcv::NodeRef{n}}; }

// GoogleTest constructs the fixture anew for each test, so a test may change the host, as the one
// that removes a node does, without affecting the others.
class FormCalcValues : public ::testing::Test {
  protected:
    ScriptHost host = [] {
        ScriptNode root = testing::node(
            "form1", 1, "form1",
            {testing::field("n", "form1.n[0]", "007"), testing::field("t", "form1.t[0]", "007"),
             testing::field("e", "form1.e[0]")});
        // Fields n and t hold the same text "007" and differ just in this flag, which isolates its
        // effect in node_value.
        root.children[0].numeric = true;
        return new_script_host(root, "", {});
    }();
    // Node indexes: 0 form, 1 form1, 2 n, 3 t, 4 e.
    std::string cmp(std::string_view op, FormCalcValue l, FormCalcValue r) {
        // A null result becomes "", a comparison "1" or "0", and a failure gets the prefix "error:
        // ".
        auto result = binary_op(host, op, l, r);
        return result ? to_text(host, *result) : "error: " + result.error();
    }
};

TEST_F(FormCalcValues, Conversions) {
    // Leading blanks and trailing letters don't keep the 12 from being read.
    EXPECT_EQ(to_number(host, text_value(" 12abc")), 12);
    // A number too large for a double counts as unreadable and gives 0, not infinity.
    EXPECT_EQ(to_number(host, text_value("1e999")), 0);
    EXPECT_EQ(to_number(host, text_value("-.5")), -0.5);
    // The 9 is ignored, since the first item speaks for the list.
    EXPECT_EQ(to_number(host, list({text_value("3"), number_value(9)})), 3);
    EXPECT_EQ(to_number(host, list({})), 0);
    EXPECT_EQ(to_number(host, {fcv::Host{}}), 0);
    EXPECT_EQ(to_text(host, null_value()), "");
    EXPECT_EQ(to_text(host, {fcv::Unsupported{}}), "");
    EXPECT_EQ(to_text(host, {fcv::InstanceManager{"row", 1}}), "instanceManager");
    EXPECT_EQ(to_text(host, number_value(std::nan(""))), "NaN");
    // "0" and "0.0" are numbers equal to zero, while "abc" and "" hold no number; both kinds are
    // false.
    for (const char* text : {"0", "0.0", "abc", ""})
        EXPECT_FALSE(to_bool(host, text_value(text))) << text;
    EXPECT_TRUE(to_bool(host, text_value("2x")));
    EXPECT_FALSE(to_bool(host, list({})));
    // The same 0 outside a list would be false.
    EXPECT_TRUE(to_bool(host, list({number_value(0)})));
    EXPECT_TRUE(to_bool(host, {fcv::Xfa{}}));
    EXPECT_FALSE(to_bool(host, number_value(std::nan(""))));
}

TEST_F(FormCalcValues, NodeValuesFollowTheNumericFlag) {
    // Nodes 2 and 3 share their text, so the number against the text shows the flag at work. Node
    // 4 has no value and reads as null.
    EXPECT_EQ(node_value(host, 2), number_value(7));
    EXPECT_EQ(node_value(host, 3), text_value("007"));
    EXPECT_EQ(node_value(host, 4), null_value());
    EXPECT_TRUE(is_null_value(host, ref(4)));
    // An index beyond the tree is treated like an empty node.
    EXPECT_TRUE(is_null_value(host, ref(999)));
    EXPECT_FALSE(is_null_value(host, text_value("")));
    EXPECT_FALSE(is_null_value(host, number_value(0)));
    // The inner list survives with a null in it, which shows that detaching neither flattens lists
    // nor drops empty nodes.
    EXPECT_EQ(detach_value(host, list({ref(2), ref(3), list({ref(4)})})),
              list({number_value(7), text_value("007"), list({null_value()})}));
    // The node keeps its value and its slot, but once marked removed it is no longer live and
    // reads as null.
    host.nodes[2].removed = true;
    EXPECT_EQ(node_value(host, 2), null_value());
}

TEST_F(FormCalcValues, Comparisons) {
    const FormCalcValue nul = null_value();
    // The rows cover null against null, null against other values on either side, number against
    // text, text against text, NaN and arithmetic. The ref(2) row depends on node n being numeric
    // and equal to 7. "\xC3\xA9" sorts after "z" because bytes compare as unsigned. An expected ""
    // in the "+" row stands for a null result.
    const struct {
        const char* op;
        FormCalcValue l, r;
        const char* expected;
    } cases[] = {
        {"==", nul, nul, "1"},
        {"==", nul, number_value(0), "0"},
        {"<>", nul, text_value(""), "1"},
        {"<", number_value(0), nul, "0"},
        {">=", number_value(0), nul, "0"},
        {"==", number_value(5), text_value("5.0"), "1"},
        {"<", number_value(5), text_value("5 apples"), "1"},
        {">", text_value("10"), text_value("9"), "1"},
        {"<", text_value("10"), text_value("9x"), "1"},
        {"<", text_value("abc"), text_value("abd"), "1"},
        {"==", number_value(0), text_value(""), "0"},
        {"<", text_value("a"), number_value(5), "0"},
        {"<>", number_value(std::nan("")), number_value(std::nan("")), "1"},
        {"==", ref(2), number_value(7), "1"},
        {"<", text_value("\xC3\xA9"), text_value("z"), "0"},
        {"+", nul, nul, ""},
        {"*", nul, number_value(5), "0"},
        {"-", text_value("abc"), number_value(1), "-1"},
        {"*", text_value("3"), text_value("4"), "12"},
        {"/", number_value(1), number_value(0), "error: division by zero"},
        {"/", number_value(1), number_value(-0.0), "error: division by zero"},
        {"/", number_value(1), number_value(std::nan("")), "NaN"},
    };
    for (const auto& c : cases) {
        // Operands are printed through to_text, so a null shows up as nothing in a failure
        // message.
        EXPECT_EQ(cmp(c.op, c.l, c.r), c.expected)
            << to_text(host, c.l) << " " << c.op << " " << to_text(host, c.r);
    }
}

TEST_F(FormCalcValues, FormatNumber) {
    // 1e15 is the first whole number to leave the integer path, and 123456789012345 still takes
    // it. 2.0 / 3 shows rounding at the twelfth decimal, where 1e-13 disappears in both signs.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333"},
        {2.0 / 3, "0.666666666667"},
        {2.5, "2.5"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {1e-13, "0"},
        {-1e-13, "0"},
        {-0.0, "0"},
        {123456789012345, "123456789012345"},
        {-42, "-42"},
        {std::nan(""), "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.value;
}

TEST_F(FormCalcValues, CostsAndUnits) {
    // One byte short of the first unit, so the cost is still 0.
    EXPECT_EQ(value_cost(host, text_value(std::string(255, 'x'))), 0u);
    EXPECT_EQ(value_cost(host, text_value(std::string(512, 'x'))), 2u);
    // 32 items at 16 each make 512, and 512 / 256 is 2.
    EXPECT_EQ(value_cost(host, list(std::vector<FormCalcValue>(32, number_value(1)))), 2u);
    // 16 for each of the two lists plus 1000 bytes of text make 1032, which divides down to 4.
    EXPECT_EQ(value_cost(host, list({list({text_value(std::string(1000, 'x'))})})), 4u);
    // Covers trimming and case folding together.
    EXPECT_EQ(unit_per_inch(" MM "), 25.4);
    EXPECT_EQ(unit_per_inch("cm"), 2.54);
    EXPECT_EQ(unit_per_inch("pt"), 72);
    EXPECT_EQ(unit_per_inch("pc"), 6);
    // "inch" has no entry of its own and gets 1 through the fallback, just like the empty unit.
    EXPECT_EQ(unit_per_inch("inch"), 1);
    EXPECT_EQ(unit_per_inch(""), 1);
}

}  // namespace
}  // namespace ts::js
