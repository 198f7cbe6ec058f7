#include "js/node_objects.hpp"

#include <gtest/gtest.h>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::JsRun;
using testing::sample_form;

constexpr const char* kNodeField = "form1.page1[0].sub[0].f[0]";

class NodeObjects : public ::testing::Test {
  protected:
    JsRun run{sample_form(3), kNodeField};
    void SetUp() override { ASSERT_EQ(run.setup_error(), ""); }
};

TEST_F(NodeObjects, WrappersReadTheNodeFields) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"xfa.form.form1.total.rawValue", "10"},
        {"typeof xfa.form.form1.total.rawValue", "string"},
        {"xfa.form.form1.total.somExpression", "form1.total[0]"},
        {"xfa.form.form1.total.className", "field"},
        {"xfa.form.className", "form"},
        {"xfa.form.parent", "null"},
        {"xfa.form.form1.total.parent.name", "form1"},
        {"xfa.form.form1.total.presence + '/' + xfa.form.form1.total.access", "visible/open"},
        {"xfa.form.form1.table.row.isNull", "true"},
        {"xfa.form.form1.total.mandatory", "disabled"},
        {"String(xfa.form.form1.total.length)", "undefined"},
        {"xfa.form.form1.table.row.all.length", "3"},
        {"xfa.form.all.length", "1"},
        {"xfa.form.form1.nodes.length", "4"},
        {"xfa.form.form1.table._row.count", "3"},
        {"String(xfa.form.form1._nothing)", "undefined"},
        {"String(xfa.form.form1.nothing)", "undefined"},
        {"xfa.form.form1.table.row.all.item(2).index", "2"},
        {"typeof xfa.form.form1.clone()", "undefined"},
        {"xfa.form.form1.total + 5", "105"},
        {"xfa.form.form1.total == '10'", "true"},
        {"xfa.form.form1.total == 10", "true"},
        {"JSON.stringify(xfa.form.form1.total)", "\"10\""},
        {"'x' in xfa.form.form1.total", "true"},
        {"'anything at all' in xfa.form", "true"},
        {"xfa.form.form1.total.font.typeface.value", ""},
        {"typeof xfa.form.form1.total.font.typeface", "object"},
        {"xfa.form.form1.total.border.fill.color.value = 'red'; "
         "xfa.form.form1.total.border.fill.color.value",
         ""},
        {"xfa.form.form1.total.__xfaNode === xfa.form.form1.total.__xfaNode", "true"},
        {"xfa.form.form1.total === xfa.form.form1.total", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
}

TEST_F(NodeObjects, NodeListsGiveNodesOnlyThroughItem) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"xfa.form.form1.table.row.all.item(-1)", "null"},
        {"xfa.form.form1.table.row.all.item(NaN)", "null"},
        {"xfa.form.form1.table.row.all.item(3)", "null"},
        {"xfa.form.form1.table.row.all.item(1.9).somExpression", "form1.table[0].row[1]"},
        {"String(xfa.form.form1.table.row.all[0])", "undefined"},
        {"var l = xfa.form.form1.table.row.all; l.length = 9; l.length", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
}

TEST_F(NodeObjects, ResolversStartAtTheirNode) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"xfa.resolveNode('').somExpression", kNodeField},
        {"xfa.resolveNode().somExpression", kNodeField},
        {"xfa.resolveNodes('').length", "1"},
        {"xfa.resolveNode('total').somExpression", "form1.total[0]"},
        {"xfa.resolveNode('sub2.total')", "null"},
        {"xfa.resolveNode('$form.form1.table.row[*]').somExpression", "form1.table[0].row[0]"},
        {"xfa.resolveNodes('$form.form1.table.row[*]').length", "3"},
        {"xfa.resolveNodes('nothing').length", "0"},
        {"xfa.form.form1.sub2.resolveNode('total').rawValue", "20"},
    };
    for (const auto& c : cases) EXPECT_EQ(run.value(c.script), c.expected) << c.script;
}

TEST_F(NodeObjects, WritesRecordEffectsAndRefusedWritesRecordNothing) {
    EXPECT_EQ(
        run.value("var t = xfa.form.form1.total; t.presence = 'Hidden'; t.access = 'locked';"
                  "t.colour = 'x'; t.__xfaNode = t.__xfaNode; xfa.form.form1.sub2.rawValue = 'n';"
                  "t.presence"),
        "visible");
    EXPECT_TRUE(run.host().effects.empty());

    EXPECT_EQ(run.value("var t = xfa.form.form1.total; t.rawValue = 1; t.value = null;"
                        "t.presence = 'hidden'; t.access = 'readOnly';"
                        "[String(t.rawValue), t.isNull, t.presence, t.access].join()"),
              "null,true,hidden,readOnly");
    const std::vector<ScriptEffect> expected = {
        {EffectKind::ValueChange, "form1.total[0]", "", {}},
        {EffectKind::PresenceChange, "form1.total[0]", "hidden", {}},
        {EffectKind::AccessChange, "form1.total[0]", "readOnly", {}},
    };
    EXPECT_EQ(run.host().effects, expected);
}

TEST_F(NodeObjects, TheNodeIndexCannotBeRepointed) {
    // The engine keeps a proxy's answers consistent with the read-only,
    // non-configurable index of its target.
    EXPECT_EQ(run.value("var t = xfa.form.form1.total;"
                        "try { t.__xfaNode = 3; 'written' } catch (e) { e.name }"),
              "TypeError");
    EXPECT_EQ(run.value("t.somExpression"), "form1.total[0]");
}

TEST_F(NodeObjects, NodeMethodsRecordRecalculateAndRelayout) {
    EXPECT_EQ(run.value("xfa.form.form1.recalculate(); xfa.form.form1.remerge(); 1"), "1");
    ASSERT_EQ(run.host().effects.size(), 2u);
    EXPECT_EQ(run.host().effects[0].kind, EffectKind::Recalculate);
    EXPECT_EQ(run.host().effects[1].kind, EffectKind::Relayout);
}

TEST_F(NodeObjects, NonNodesAreTypeErrorsTheScriptCanCatch) {
    EXPECT_EQ(run.value("var s = xfa.form.form1.total.toString;"
                        "try { s.call({}); } catch (e) { e.name + ': ' + e.message }"),
              "TypeError: not an XFA node");
    EXPECT_EQ(run.value("xfa.form.form1.total.toString.call({__xfaNode: 4})"), "")
        << "any object with a valid __xfaNode passes";
    EXPECT_EQ(
        run.value(
            "try { xfa.form.form1.total.toString.call({__xfaNode: -1}) } catch (e) { e.message }"),
        "not an XFA node");
    EXPECT_EQ(run.value("xfa.form.form1.total.toString.call({__xfaNode: 1e300})"), "")
        << "an index beyond the list reads as nothing";
    EXPECT_EQ(
        run.value("try { xfa.form.form1.total[Symbol.iterator] === undefined } catch (e) { e }"),
        "true");
    EXPECT_EQ(run.value("try { xfa.form.form1.total.rawValue = Symbol('s') } catch (e) { e.name }"),
              "TypeError");
    EXPECT_TRUE(run.host().effects.empty());
}

TEST(NodeObjectsHost, NativesWithoutAHostAreTypeErrors) {
    auto heap = JsHeap::create({});
    duk_context* ctx = heap->context();
    ASSERT_TRUE(protected_call(ctx, [](duk_context* c) {
        wrap_node(c, 0);
        duk_put_global_string(c, "n");
    }));
    ASSERT_TRUE(eval_protected(ctx, "try { n.rawValue } catch (e) { e.message }"));
    EXPECT_STREQ(duk_get_string(ctx, -1), "the XFA script host is not set up");
}

TEST(PlainIdentifier, AcceptsAsciiNamesThatAreNoKeywords) {
    for (const char* name : {"total", "_row", "$x", "a1", "If", "Math"}) {
        EXPECT_TRUE(is_plain_identifier(name)) << name;
    }
    for (const char* name :
         {"", "1a", "a-b", "a b", "é", "if", "var", "function", "undefined", "null"}) {
        EXPECT_FALSE(is_plain_identifier(name)) << name;
    }
}

}  // namespace
}  // namespace ts::js
