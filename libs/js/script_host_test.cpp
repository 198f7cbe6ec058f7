/*
 * Exercises the host of one script run: flattening a tree, recording and merging effects, cutting
 * and counting what exceeds a limit, and reading a stored value back. The tests that need nodes
 * build a host from a tree, while the two that fill the effect store by hand start from a bare
 * ScriptHost, since recording an effect needs no node. Limits are checked on both sides, so the
 * expected counts follow directly from the constants in the headers and must change with them.
 */
#include "js/script_host.hpp"

#include <gtest/gtest.h>

#include "js/instances.hpp"
#include "js/script_records.hpp"
#include "js/testing/script_tree.hpp"
#include "js/text_cut.hpp"

namespace ts::js {
namespace {

using testing::field;
using testing::node;
using testing::sample_form;

// Returns the first node with this path. A miss is recorded as a failure without stopping the
// test, and the returned 0 keeps later indexing in range because node 0 is the form root.
NodeIndex find(const ScriptHost& host, std::string_view path) {
    for (NodeIndex i = 0; i < host.nodes.size(); ++i) {
        if (host.nodes[i].som_path == path) return i;
    }
    ADD_FAILURE() << "no node " << path;
    return 0;
}

TEST(ScriptHost, NewHostPutsAFormRootAboveTheTreeAndPicksTheThisNode) {
    ScriptNode root = sample_form(1);
    // The first child gets an empty presence and the out-of-range kind 6, so that both fallbacks
    // can be checked on the flattened copy below.
    root.children[0].presence = "";
    root.children[0].kind = 6;
    const ScriptHost host = new_script_host(root, "form1.total[0]", {"T", 2, 5});
    ASSERT_GT(host.nodes.size(), 2u);
    EXPECT_EQ(host.nodes[0].name, "form");
    EXPECT_EQ(host.nodes[0].kind, 0);
    EXPECT_FALSE(host.nodes[0].parent);
    EXPECT_EQ(host.nodes[0].children, std::vector<NodeIndex>{1});
    EXPECT_EQ(host.nodes[1].name, "form1");
    EXPECT_EQ(host.nodes[host.this_node].som_path, "form1.total[0]");
    const HostNode& page = host.nodes[host.nodes[1].children[0]];
    EXPECT_EQ(page.presence, "visible") << "empty presence reads as visible";
    EXPECT_EQ(page.access, "open");
    EXPECT_EQ(page.kind, 1) << "kind 6 reads as subform";
    EXPECT_EQ(host.title, "T");
    EXPECT_EQ(host.current_page, 2u);
    EXPECT_EQ(host.page_count, 5u);

    // An unknown path falls back to index 1, the root of the given tree, and not to the form root
    // at 0.
    EXPECT_EQ(new_script_host(root, "no.such.path", {}).this_node, 1u);
    EXPECT_EQ(new_script_host(root, "", {}).this_node, 1u)
        << "the form root's empty path is never the this node";
}

TEST(ScriptHost, FlatteningStopsAt64LevelsAnd200000Nodes) {
    ScriptNode deep = node("n", 1, "n");
    // Eighty wraps give 81 levels, of which the root and the next 64 are kept, so 65 nodes remain.
    for (int i = 0; i < 80; ++i) deep = node("n", 1, "n", {std::move(deep)});
    const auto deep_nodes = flatten_script_nodes(deep);
    EXPECT_EQ(deep_nodes.size(), 65u) << "the root and 64 levels below it";

    ScriptNode wide = node("w", 1, "w");
    // With the root this makes 250,001 nodes. The root takes one of the 200,000 places, so its
    // child list must end at 199,999 entries and name no node that was left out.
    wide.children.resize(250000, field("c", "w.c"));
    const auto wide_nodes = flatten_script_nodes(wide);
    EXPECT_EQ(wide_nodes.size(), kMaxHostNodes);
    EXPECT_EQ(wide_nodes[0].children.size(), kMaxHostNodes - 1);
}

ScriptEffect value_change(std::string path, std::string text) {
    return {EffectKind::ValueChange, std::move(path), std::move(text), {}};
}

TEST(EffectStore, TheTenThousandAndFirstNewEffectIsDroppedWhileAMergeStillApplies) {
    ScriptHost host;
    // The paths "0" to "9999" all differ, so nothing merges and the store is filled exactly.
    // Effect 7 is therefore the one with path "7", which the later change finds again.
    for (int i = 0; i < 10000; ++i)
        record_script_effect(host, value_change(std::to_string(i), "v"));
    record_script_effect(host, value_change("new", "v"));
    record_script_effect(host, value_change("7", "changed"));
    EXPECT_EQ(host.effects.size(), 10000u);
    EXPECT_EQ(host.changes_dropped, 1u);
    EXPECT_EQ(host.effects[7].text, "changed") << "a merge is not held back by the limit";
    EXPECT_EQ(
        take_limit_notes(host),
        std::vector<std::string>{"the script made more than 10000 changes; 1 more were left out"});
}

TEST(EffectStore, RepeatedChangesMergeInPlaceUntilARowChangeStandsBetween) {
    ScriptHost host = new_script_host(sample_form(1), "", {});
    const NodeIndex total = find(host, "form1.total[0]");
    const NodeIndex table = find(host, "form1.table[0]");
    ASSERT_TRUE(set_node_value(host, total, "1"));
    // The kind is part of the merge key, so this change of the same path gets its own entry. The
    // next value change passes over it and overwrites effect 0.
    record_script_effect(host, {EffectKind::PresenceChange, "form1.total[0]", "hidden", {}});
    ASSERT_TRUE(set_node_value(host, total, "2"));
    ASSERT_EQ(host.effects.size(), 2u);
    EXPECT_EQ(host.effects[0], value_change("form1.total[0]", "2"))
        << "merged at the first's place";

    // Adding a row ends merging with what was recorded earlier. The value "3" becomes effect 3
    // although effect 0 has the same kind and path, which keeps the order of changes around the
    // row.
    ASSERT_TRUE(add_instance(host, table, "row"));
    ASSERT_TRUE(set_node_value(host, total, "3"));
    ASSERT_EQ(host.effects.size(), 4u);
    EXPECT_EQ(host.effects[2].kind, EffectKind::InstanceAdded);
    EXPECT_EQ(host.effects[2].path, "form1.table[0].row[1]");
    EXPECT_EQ(host.effects[3], value_change("form1.total[0]", "3"));
    EXPECT_EQ(host.effects[0].text, "2") << "the change before the row change is kept";
}

TEST(EffectStore, MessagesAreCutAndCountedAfterTheHundredth) {
    ScriptHost host;
    record_script_effect(host, {EffectKind::Message, {}, std::string(5000, 'm'), {}});
    EXPECT_EQ(host.effects[0].text, std::string(4096, 'm') + "…");
    // The long message above already holds one place, so 99 of these 100 fit and the last one is
    // counted as dropped.
    for (int i = 0; i < 100; ++i) record_script_effect(host, {EffectKind::Message, {}, "hi", {}});
    EXPECT_EQ(host.effects.size(), 100u);
    EXPECT_EQ(host.messages_dropped, 1u);
    EXPECT_EQ(
        take_limit_notes(host),
        std::vector<std::string>{"the script showed more than 100 messages; 1 more were left out"});
}

TEST(EffectStore, ConsoleLinesAndLongValuesAreCountedInTheNotes) {
    ScriptHost host = new_script_host(sample_form(1), "", {});
    for (int i = 0; i < 1001; ++i) record_console_line(host, "line");
    EXPECT_EQ(host.console_lines.size(), 1000u);
    // The text is ASCII, so bytes and characters agree here. Node and effect must both hold the
    // cut value, or the script would read back something else than the run reports.
    ASSERT_TRUE(set_node_value(host, find(host, "form1.total[0]"), std::string(70000, 'v')));
    EXPECT_EQ(host.effects[0].text.size(), 65536u);
    EXPECT_EQ(host.nodes[find(host, "form1.total[0]")].value.size(), 65536u);
    // The change and message counters are still zero and give no note; the console note comes
    // before the one on values.
    EXPECT_EQ(take_limit_notes(host),
              (std::vector<std::string>{
                  "the script printed more than 1000 console lines; 1 more were left out",
                  "the script set 1 value(s) longer than 65536 characters; they were cut"}));
}

TEST(EffectStore, SettingAValueOfANodeThatIsNoFieldChangesNothing) {
    ScriptHost host = new_script_host(sample_form(1), "", {});
    EXPECT_FALSE(set_node_value(host, find(host, "form1.sub2[0]"), "x"));
    // An index beyond the list is turned down like a node of the wrong kind.
    EXPECT_FALSE(set_node_value(host, 99999, "x"));
    EXPECT_TRUE(host.effects.empty());
    EXPECT_TRUE(host.nodes[find(host, "form1.sub2[0]")].value.empty());
}

TEST(RawValue, NumericFieldsReadPlainDecimalsAsNumbers) {
    // Spaces around a number and an exponent are accepted, so " 12.5e1 " gives 125. A leading zero
    // or plus sign keeps the value as text, as does "1e999", which is too large for a double. "12"
    // stays text where the field is not numeric.
    const struct {
        const char* value;
        bool numeric;
        RawValue expected;
    } cases[] = {
        {"", true, std::monostate{}},
        {"007", true, std::string("007")},
        {"0.50", true, 0.5},
        {"+5", true, std::string("+5")},
        {"0", true, 0.0},
        {" 12.5e1 ", true, 125.0},
        {"-3", true, -3.0},
        {"1e999", true, std::string("1e999")},
        {"abc", true, std::string("abc")},
        {"12", false, std::string("12")},
    };
    for (const auto& c : cases) {
        HostNode n;
        n.value = c.value;
        n.numeric = c.numeric;
        EXPECT_EQ(node_raw_value(n), c.expected) << "value '" << c.value << "'";
    }
}

TEST(TextCut, CutsCountCharactersNotBytes) {
    // Each é takes two bytes in UTF-8, so this is 65,537 characters in 65,539 bytes. The cut keeps
    // 65,536 characters, which are 65,537 bytes; counting bytes would split the first é.
    const std::string accented = std::string(65535, 'a') + "éé";
    const CutText cut = cut_text(accented);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text, std::string(65535, 'a') + "é");
    EXPECT_FALSE(cut_text(std::string(65536, 'a')).cut) << "exactly 65,536 characters are kept";

    ScriptRunResult result;
    // One character over the limit is enough for a cut, and the note goes behind those already
    // there.
    result.result_text = std::string(65537, 'r');
    result.notes = {"first"};
    cut_result_text(result);
    EXPECT_EQ(result.result_text->size(), 65536u);
    EXPECT_EQ(result.notes,
              (std::vector<std::string>{
                  "first", "the script's result was longer than 65536 characters; it was cut"}));
}

}  // namespace
}  // namespace ts::js
