/*
 * Runs small scripts against sample forms and compares their result texts, and the effects the
 * host recorded, with fixed expectations. Within a FormCalcAccess test one runner serves all the
 * scripts, so form changes and effects carry over from one script to the next and the order of the
 * cases matters. The hand-made forms cover name lookup, indexes, writes, host methods and row
 * counts. The last group builds an order form in code and checks whole effect lists, with a new
 * runner for each script.
 */
#include <gtest/gtest.h>

#include "js/formcalc_eval.hpp"
#include "js/testing/formcalc_run.hpp"
#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::FormCalcRun;
using testing::sample_form;

// The path the scripts run from. It is what this and $ resolve to, and bare names are looked up
// from it: sub2 finds the one under page1[0], not form1.sub2[0].
constexpr const char* kAccessField = "form1.page1[0].sub[0].f[0]";

// One script and the text of its last value. A script that fails yields its message after "error:
// ", so failures are compared like any other result.
struct Case {
    const char* source;
    const char* expected;
};

// GoogleTest builds a new fixture for each TEST_F, so changes a script makes to the form cannot
// reach another test.
class FormCalcAccess : public ::testing::Test {
  protected:
    // The 3 is the number of table rows the expectations count on, as in
    // row.instanceManager.count.
    FormCalcRun run{sample_form(3), kAccessField};
    // A mismatch does not stop the loop, because EXPECT_EQ lets the later cases run; the streamed
    // source tells which script failed.
    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(run.run(c.source), c.expected) << c.source;
    }
    // Refers to the host's live list, which grows as further scripts run, so call it after the
    // scripts it is meant to cover.
    const std::vector<ScriptEffect>& effects() { return run.host().effects; }
};

// Pins where a lookup gives an empty value and where it fails. A missing child of an object reads
// as empty ($form.nosuch), but taking a property from that result is an error, and so is an
// unknown bare name. An empty value adds as 0, so total.font.size + 1 is 1. An unknown method
// gives empty on a field but an error on a number. When a script holds several expressions the
// last one is the result, which is why absPage followed by pageCount expects 4.
TEST_F(FormCalcAccess, NamesAndProperties) {
    check({
        {"$FORM.className", "form"},
        {"$Form.form1.name", "form1"},
        {"this.somExpression", kAccessField},
        {"$.name", "f"},
        {"XFA.host.name", "Tessolan"},
        {"$record.name", "form1"},
        {"$data.form1.total", "10"},
        {"total", "10"},
        {"total + $form.form1.sub2.total", "30"},
        {"total + sub2.total", "10"},
        {"sub2.total", ""},
        {"$form.nosuch", ""},
        {"$form.nosuch.value", "error: no object to take value from"},
        {"nosuch", "error: unknown name nosuch"},
        {"_nosuch.count", "error: unknown instance manager _nosuch"},
        {"total.font.size", ""},
        {"total.font.size + 1", "1"},
        {"if (total.font) then 1 else 0 endif", "1"},
        {"total.formattedValue", "10"},
        {"total.RAWVALUE", ""},
        {"(5).x", "error: 5 has no property x"},
        {"\"a\".x", "error: a has no property x"},
        {"$host.MESSAGEBOX(\"hi\")", "1"},
        {"$host.apptype", "Exchange-Pro"},
        {"$host.numPages == 4 & $host.calculationsEnabled", "1"},
        {"$host.title", "Title"},
        {"$event.name", "change"},
        {"$event.fullText", "typed"},
        {"$event.change", ""},
        {"$event.foo", ""},
        {"$event.target.name", "f"},
        {"$layout.page()", "2"},
        {"$layout.absPage() $layout.pageCount()", "4"},
        {"$layout.foo()", "0"},
        {"$form.form1.table.row.all.className", "subform"},
        {"$form.form1.table._row.classname", "instanceManager"},
        {"$form.form1.table.row.instanceManager.count", "3"},
        {"$form.form1.table._row.max", "-1"},
        {"$form.form1.nodes.name", "page1"},
        {"$form.parent", ""},
        {"null.x", "error: no object to take x from"},
        {"null.f()", "error: no object to call f on"},
        {"(5).f()", "error: 5 has no method f"},
        {"total.nosuchmethod()", ""},
    });
}

// Once declared, the variable takes both the assignment and the read, so the field keeps its 10
// and no effect is recorded.
TEST_F(FormCalcAccess, VariablesShadowFields) {
    check({
        {"var total = 1 total = 2 total", "2"},
        {"$form.form1.total", "10"},
    });
    EXPECT_TRUE(effects().empty());
}

// Plain indexes count from 0, and one outside the list gives an empty value instead of an error,
// even for 1e300. A signed index is relative: from a field outside the table, [+1] is row 1 and
// [-1] finds nothing. An index after the .. operator picks from all matches together, so ..cell[1]
// is the cell of the second row. Storing a reference in a variable keeps only its value, hence the
// error that 10 has no property, while foreach over [*] visits all three rows.
TEST_F(FormCalcAccess, IndexAndDescendantOperators) {
    check({
        {"table.row[2].somExpression", "form1.table[0].row[2]"},
        {"table.row[*].cell.somExpression", "form1.table[0].row[0].cell[0]"},
        {"var n = 0 foreach r in (table.row[*]) do n = n + 1 endfor n", "3"},
        {"table.row[5]", ""},
        {"table.row[1e300]", ""},
        {"table.row[-1]", ""},
        {"table.row[(0-1)]", ""},
        {"table.row[+1].index", "1"},
        {"$form..cell[1].somExpression", "form1.table[0].row[1].cell[0]"},
        {"$form..total.somExpression", "form1.total[0]"},
        {"var l = $form..total l.somExpression", "error: 10 has no property somExpression"},
        {"xfa.resolveNodes(\"$form.form1.table.row[*]\").somExpression", "form1.table[0].row[0]"},
        {"var k = 0 foreach r in (xfa.resolveNode(\"$form.form1.table.row[*]\")) do k = k + 1 "
         "endfor k",
         "3"},
        {"$form.form1.table.row[*].cell.name", "cell"},
    });
}

TEST(FormCalcAccessRelative, RelativeIndexesCountFromTheCurrentRow) {
    // Starts inside row[1], so [-1] is row 0 and [+1] is row 2; [+2] would be row 3, past the last
    // of the three rows, and reads as empty.
    FormCalcRun run{sample_form(3), "form1.table[0].row[1].cell[0]"};
    EXPECT_EQ(run.run("row[-1].somExpression"), "form1.table[0].row[0]");
    EXPECT_EQ(run.run("row[+1].somExpression"), "form1.table[0].row[2]");
    EXPECT_EQ(run.run("row[+2]"), "");
}

// Writes that fail must leave no effect. Setting total.font.size or $host.x does return the
// assigned value, yet it adds nothing to the list either.
TEST_F(FormCalcAccess, WritesRecordEffects) {
    check({
        {"total = 5 $form.form1.total.rawValue = 6 total", "6"},
        {"total.presence = \"shown\" total.presence = \"hidden\" total.access = \"readOnly\"",
         "readOnly"},
        {"$form.form1.sub2.value = 1", "error: form1.sub2[0] is not a field"},
        {"$form.value = 1", "error: the form is not a field"},
        {"$form.form1.sub2.nochild = 1", "error: form1.sub2[0] has no nochild to assign to"},
        {"$form.form1.sub2.total = 7", "7"},
        {"total.font.size = 3", "3"},
        {"$host.x = 1", "1"},
    });
    // Repeated writes of one kind to one path end as a single entry with the last value: total is
    // set to 5 and then 6, and only 6 is listed.
    const std::vector<ScriptEffect> expected = {
        {EffectKind::ValueChange, "form1.total[0]", "6", {}},
        {EffectKind::PresenceChange, "form1.total[0]", "hidden", {}},
        {EffectKind::AccessChange, "form1.total[0]", "readOnly", {}},
        {EffectKind::ValueChange, "form1.sub2[0].total[0]", "7", {}},
    };
    EXPECT_EQ(effects(), expected);
}

TEST(FormCalcAccessRows, InstanceManagers) {
    FormCalcRun run{sample_form(3), "form1.table[0]"};
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(run.run(c.source), c.expected) << c.source;
    };
    // A lambda, so that each use reads the host's current list. Binding it to a const reference
    // keeps the temporary closure alive to the end of the test.
    const auto& effects = [&]() -> const std::vector<ScriptEffect>& { return run.host().effects; };
    // A negative count is ignored and leaves 3 rows, while a huge one stops at 1000 rows.
    check({
        {"_row.count", "3"},
        {"_row.count = -1 _row.count", "3"},
        {"_row.count = 2 _row.count", "2"},
        {"_row.count = 1e300 _row.count", "1000"},
    });
    ASSERT_GE(effects().size(), 2u);
    // The first recorded effect comes from lowering the count from 3 to 2, which drops the last
    // row, index 2. The ignored -1 before it recorded nothing.
    EXPECT_EQ(effects()[0],
              (ScriptEffect{EffectKind::InstanceRemoved, "form1.table[0].row[2]", {}, {}}));
    // Raising the count to 1000 ends with the row at index 999.
    EXPECT_EQ(effects().back().path, "form1.table[0].row[999]");
    // Goes on from the 1000 rows left above. The new row has index 1000, so addInstance goes past
    // the limit that applied to the count. Assigning a number to the manager itself sets the count
    // as well: after _row = 2, row[2] is gone and row[1] is still there.
    check({
        {"_row.addInstance().index", "1000"},
        {"_row.addInstance()", ""},
        {"_row.removeInstance(0) _row.setInstances(3) _row.count", "3"},
        {"$form.form1.table._row = 2 _row.count", "2"},
        {"row[2]", ""},
        {"row[1].somExpression", "form1.table[0].row[1]"},
    });
}

// setFocus takes nothing, a node or a text. A text that resolves is recorded as the full path of
// the node it finds, and one that does not is recorded as written.
TEST_F(FormCalcAccess, HostMethodsRecordTheirEffects) {
    check({
        {"$host.messageBox(\"a\", \"ignored\")", "1"},
        {"$host.gotoURL(\"http://x.test\")", ""},
        {"$host.setFocus()", ""},
        {"$host.setFocus(total)", ""},
        {"$host.setFocus(\"sub2\")", ""},
        {"$host.setFocus(\"no.such\")", ""},
        {"$host.resetData(\" a,, b ,\")", ""},
        {"$host.print() $host.beep() xfa.recalculate() total.remerge() $layout.relayout()", ""},
    });
    // resetData splits its text at commas, trims the names and drops empty ones, so " a,, b ,"
    // leaves a and b. The two Relayout entries, from remerge and relayout, stay separate and are
    // not merged.
    const std::vector<ScriptEffect> expected = {
        {EffectKind::Message, {}, "a", {}},
        {EffectKind::OpenLink, {}, "http://x.test", {}},
        {EffectKind::SetFocus, "", {}, {}},
        {EffectKind::SetFocus, "form1.total[0]", {}, {}},
        {EffectKind::SetFocus, "form1.page1[0].sub2[0]", {}, {}},
        {EffectKind::SetFocus, "no.such", {}, {}},
        {EffectKind::ResetData, {}, {}, {"a", "b"}},
        {EffectKind::Print, {}, {}, {}},
        {EffectKind::Beep, {}, {}, {}},
        {EffectKind::Recalculate, {}, {}, {}},
        {EffectKind::Relayout, {}, {}, {}},
        {EffectKind::Relayout, {}, {}, {}},
    };
    EXPECT_EQ(effects(), expected);
}

TEST(FormCalcAccessRows, CountWritesSetTheNumberOfRows) {
    FormCalcRun run{sample_form(1), "form1.table[0]"};
    EXPECT_EQ(run.run("_row.count = 3 _row.count"), "3");
    // Going from 1 row to 3 records one effect for each added row, so the second entry is the row
    // with index 2.
    EXPECT_EQ(run.host().effects.size(), 2u);
    EXPECT_EQ(run.host().effects[1],
              (ScriptEffect{EffectKind::InstanceAdded, "form1.table[0].row[2]", {}, {}}));
}

TEST(FormCalcAccessLists, AHundredThousandAndOneCellsAreRefused) {
    ScriptNode table = testing::node("table", 1, "t");
    // Makes one cell more than a hundred thousand. Both ways of listing them, the [*] index and
    // the nodes property, have to refuse with the same message.
    table.children.resize(100001, testing::field("cell", "t.cell"));
    ScriptNode form = testing::node("form1", 1, "form1", {table});
    FormCalcRun run{form, "form1", ~0ull};
    EXPECT_EQ(run.run("$form.form1.table.cell[*]"), "error: a list is too long");
    EXPECT_EQ(run.run("var n = 0 foreach c in ($form.form1.table.nodes) do n = n + 1 endfor"),
              "error: a list is too long");
}

}  // namespace
}  // namespace ts::js

namespace ts::js {
namespace {

// order[0]: section[0..2], each with line[0..n-1] (repeatable) holding qty
// and price, and a total field.
ScriptNode generated_order(int sections, int lines) {
    // Built from the inside out, since each node takes its children when it is made. Every path is
    // spelled out with its index and has to agree with the node's position, because the expected
    // effects name these paths.
    std::vector<ScriptNode> parts;
    for (int s = 0; s < sections; ++s) {
        const std::string sp = "order[0].section[" + std::to_string(s) + "]";
        std::vector<ScriptNode> children;
        for (int l = 0; l < lines; ++l) {
            const std::string lp = sp + ".line[" + std::to_string(l) + "]";
            // The quantity is the line's index plus 1, so four lines hold 1, 2, 3 and 4, which add
            // up to 10.
            ScriptNode line =
                testing::node("line", 1, lp,
                              {testing::field("qty", lp + ".qty[0]", std::to_string(l + 1)),
                               testing::field("price", lp + ".price[0]", "2.5")});
            line.repeatable = true;
            line.instance_index = static_cast<std::uint64_t>(l);
            line.max_occurs = 6;
            children.push_back(std::move(line));
        }
        children.push_back(testing::field("total", sp + ".total[0]"));
        ScriptNode section = testing::node("section", 1, sp, std::move(children));
        section.instance_index = static_cast<std::uint64_t>(s);
        parts.push_back(std::move(section));
    }
    ScriptNode order = testing::node("order", 1, "order[0]", std::move(parts));
    // Marks the cells inside the lines as numeric. A section's total is itself a child of the
    // section, one level higher, so this loop does not mark it.
    for (auto& section : order.children) {
        for (auto& line : section.children) {
            for (auto& cell : line.children) cell.numeric = true;
        }
    }
    return order;
}

TEST(FormCalcGeneratedForm, ScriptsRecordTheExpectedEffects) {
    using E = EffectKind;
    const std::string s1 = "order[0].section[1]";
    const struct {
        std::string script;
        std::vector<ScriptEffect> expected;
    } cases[] = {
        {"var sum = 0 foreach q in (section[1].line[*].qty) do sum = sum + q endfor "
         "section[1].total = sum section[1].total = sum * 2",
         {{E::ValueChange, s1 + ".total[0]", "20", {}}}},
        {"section[1].line[*].price = 3 section[1].line[1].price = 4",
         {{E::ValueChange, s1 + ".line[0].price[0]", "3", {}},
          {E::ValueChange, s1 + ".line[1].price[0]", "4", {}},
          {E::ValueChange, s1 + ".line[2].price[0]", "3", {}},
          {E::ValueChange, s1 + ".line[3].price[0]", "3", {}}}},
        {"section[1].total = 1 section[1]._line.addInstance() section[1].total = 2 "
         "section[1].line[4].qty = 9",
         {{E::ValueChange, s1 + ".total[0]", "1", {}},
          {E::InstanceAdded, s1 + ".line[4]", {}, {}},
          {E::ValueChange, s1 + ".total[0]", "2", {}},
          {E::ValueChange, s1 + ".line[4].qty[0]", "9", {}}}},
        {"section[0]._line.count = 2 section[2]._line.setInstances(9) "
         "section[0].line[1].presence = \"hidden\" section[0].line[1].presence = \"visible\"",
         {{E::InstanceRemoved, "order[0].section[0].line[3]", {}, {}},
          {E::InstanceRemoved, "order[0].section[0].line[2]", {}, {}},
          {E::InstanceAdded, "order[0].section[2].line[4]", {}, {}},
          {E::InstanceAdded, "order[0].section[2].line[5]", {}, {}},
          {E::PresenceChange, "order[0].section[0].line[1]", "visible", {}}}},
        {"section[2]._line.removeInstance(1) section[2].line[1].qty.somExpression",
         {{E::InstanceRemoved, "order[0].section[2].line[1]", {}, {}}}},
    };
    for (const auto& c : cases) {
        // A new form and host for each script, so that the effects compared below belong to that
        // script alone.
        FormCalcRun run{generated_order(3, 4), "order[0]"};
        const std::string result = run.run(c.script);
        // Without this check, a script that failed after recording the expected effects would
        // still pass.
        EXPECT_FALSE(result.starts_with("error")) << c.script << ": " << result;
        EXPECT_EQ(run.host().effects, c.expected) << c.script;
    }
    // The loop above compares only the effects of this script. This run checks its result: the
    // line that was at index 2 now answers to line[1], and its cells' paths have changed with it.
    FormCalcRun renumbered{generated_order(3, 4), "order[0]"};
    EXPECT_EQ(
        renumbered.run("section[2]._line.removeInstance(1) section[2].line[1].qty.somExpression"),
        "order[0].section[2].line[1].qty[0]")
        << "the later rows move up";
}

}  // namespace
}  // namespace ts::js
