/*
 * Drives the instance manager from scripts and checks the row counts, the paths and the effects
 * that result. The sample form takes the number of rows, then an optional maximum, then a minimum
 * for the group reached as table._row. Script variables such as m survive between calls on one
 * JsRun, and so do the effects and the number of rows added.
 */
#include "js/instance_manager.hpp"

#include <gtest/gtest.h>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::JsRun;
using testing::sample_form;

// Reduces the effects to their kinds, for tests where order and number matter but paths do not.
std::vector<EffectKind> kinds(const ScriptHost& host) {
    std::vector<EffectKind> out;
    for (const ScriptEffect& e : host.effects) out.push_back(e.kind);
    return out;
}

// The first case declares m and later ones use it, so their order matters. Writing m.min is
// ignored without an error, and a group without a maximum reports -1.
TEST(InstanceManager, MembersDescribeTheGroup) {
    JsRun run{sample_form(2, 3, 1)};
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"var m = xfa.form.form1.table._row; [m.min, m.max, m.count, m.className].join()",
         "1,3,2,instanceManager"},
        {"xfa.form.form1.table.row.instanceManager.count", "2"},
        {"String(xfa.form.instanceManager)", "undefined"},
        {"xfa.form.form1._sub2.max", "-1"},
        {"m.min = 7; m.min", "1"},
        {"typeof m.moveInstance(0, 1)", "undefined"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
}

// Shows the floor of one row and the renumbering. With two rows, removing row 0 moves the other to
// index 0, and the path of its cell follows.
TEST(InstanceManager, RemoveInstanceKeepsOneAndRenumbersTheRest) {
    JsRun one{sample_form(1)};
    EXPECT_EQ(one.value("var m = xfa.form.form1.table._row; m.removeInstance(0); m.count"), "1");
    EXPECT_TRUE(one.host().effects.empty());

    JsRun two{sample_form(2)};
    EXPECT_EQ(two.value("var m = xfa.form.form1.table._row; m.removeInstance(0);"
                        "var r = xfa.form.form1.table.row; [m.count, r.index, r.somExpression, "
                        "r.cell.somExpression].join()"),
              "1,0,form1.table[0].row[0],form1.table[0].row[0].cell[0]");
    ASSERT_EQ(two.host().effects.size(), 1u);
    // The effect names the path the removed row had, which the surviving row now bears as well.
    EXPECT_EQ(two.host().effects[0],
              (ScriptEffect{EffectKind::InstanceRemoved, "form1.table[0].row[0]", {}, {}}));
}

// Infinity does not mean as many as possible, and index 7 is a usable number that lies past the
// three rows.
TEST(InstanceManager, InvalidArgumentsDoNothing) {
    JsRun run{sample_form(3)};
    EXPECT_EQ(run.value("var m = xfa.form.form1.table._row; m.removeInstance(-1); "
                        "m.removeInstance(NaN); m.setInstances(Infinity); m.removeInstance(7); "
                        "m.count"),
              "3");
    EXPECT_TRUE(run.host().effects.empty());
    // 1.9 is cut to 1, so the middle row goes. The former row 2 then answers as item 1 with a
    // renumbered path.
    EXPECT_EQ(
        run.value("m.removeInstance(1.9); xfa.form.form1.table.row.all.item(1).cell.somExpression"),
        "form1.table[0].row[1].cell[0]");
    EXPECT_EQ(run.host().effects.at(0).path, "form1.table[0].row[1]");
}

// Asking for 0 stops at the minimum of 2, and asking for 10 stops at the maximum of 3. The second
// case starts with one row, hence two additions.
TEST(InstanceManager, SetInstancesStopsAtTheLimits) {
    JsRun min_two{sample_form(3, std::nullopt, 2)};
    EXPECT_EQ(min_two.value("var m = xfa.form.form1.table._row; m.setInstances(0); m.count"), "2");

    JsRun max_three{sample_form(1, 3)};
    EXPECT_EQ(max_three.value("var m = xfa.form.form1.table._row; m.setInstances(10); m.count"),
              "3");
    EXPECT_EQ(kinds(max_three.host()),
              (std::vector{EffectKind::InstanceAdded, EffectKind::InstanceAdded}));
}

// The request for 5000 is cut to 1000 rows, which takes 999 additions from the one row present.
// One more addition is allowed and the next gives null: the limit counts additions, not rows, so
// 1001 rows remain.
TEST(InstanceManager, AThousandInstancesMayBeAddedInOneRun) {
    JsRun run{sample_form(1)};
    EXPECT_EQ(run.value("var m = xfa.form.form1.table._row; m.setInstances(5000); m.count"),
              "1000");
    EXPECT_EQ(run.value("m.addInstance() !== null"), "true") << "999 were added so far";
    EXPECT_EQ(run.value("m.addInstance()"), "null");
    EXPECT_EQ(run.value("m.count"), "1001");
    EXPECT_EQ(run.host().effects.size(), 1000u);
    EXPECT_EQ(run.host().effects.back().path, "form1.table[0].row[1000]");
}

// The copy keeps the structure and the hidden presence but not the value 'filled'. Of the two
// nested rows it takes the first alone, so the nested count is 1. The 0 passed to insertInstance
// has no influence: the copy becomes row 2.
TEST(InstanceManager, AddedInstancesAreEmptyCopiesOfTheFirst) {
    ScriptNode form = sample_form(2);
    ScriptNode& first = form.children[3].children[0];
    first.children[0].value = "filled";
    first.children[0].presence = "hidden";
    ScriptNode nested = testing::row(first.som_path, 0);
    ScriptNode nested_second = testing::row(first.som_path, 1);
    first.children.push_back(nested);
    first.children.push_back(nested_second);
    JsRun run{form};
    EXPECT_EQ(run.value("var r = xfa.form.form1.table._row.insertInstance(0);"
                        "[r.somExpression, r.index, r.cell.isNull, r.cell.presence,"
                        " r.cell.somExpression, r._row.count, r.row.cell.somExpression].join()"),
              "form1.table[0].row[2],2,true,hidden,form1.table[0].row[2].cell[0],1,"
              "form1.table[0].row[2].row[0].cell[0]");
    EXPECT_EQ(run.value("xfa.form.form1.table.row.all.item(2).somExpression"),
              "form1.table[0].row[2]")
        << "the copy is placed after the last instance";
}

// Going from 4 to 2 removes row 3 and then row 2. Working from the end means that no remaining row
// changes its number.
TEST(InstanceManager, CountWritesRemoveTheLastInstancesInOrder) {
    JsRun run{sample_form(4)};
    EXPECT_EQ(run.value("xfa.form.form1.table._row.count = 2; xfa.form.form1.table._row.count"),
              "2");
    ASSERT_EQ(run.host().effects.size(), 2u);
    EXPECT_EQ(run.host().effects[0].path, "form1.table[0].row[3]");
    EXPECT_EQ(run.host().effects[1].path, "form1.table[0].row[2]");
}

// A single subform still offers a manager, but with nothing repeatable behind it an addition is
// refused.
TEST(InstanceManager, AGroupThatIsNotRepeatableAddsNothing) {
    JsRun run{sample_form(1)};
    EXPECT_EQ(run.value("xfa.form.form1._sub2.addInstance()"), "null");
    EXPECT_TRUE(run.host().effects.empty());
}

// The two writes go to the same field, yet the added row between them keeps them apart, so the
// effects follow the order of the script.
TEST(InstanceManager, ValuesAroundAnAddedInstanceAreTwoChanges) {
    JsRun run{sample_form(1)};
    EXPECT_EQ(run.value("var t = xfa.form.form1.total; t.rawValue = 'a';"
                        "xfa.form.form1.table._row.addInstance(); t.rawValue = 'b'; t.rawValue"),
              "b");
    EXPECT_EQ(kinds(run.host()), (std::vector{EffectKind::ValueChange, EffectKind::InstanceAdded,
                                              EffectKind::ValueChange}));
}

}  // namespace
}  // namespace ts::js
