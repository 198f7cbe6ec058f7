#include "js/som.hpp"

#include <gtest/gtest.h>

#include "js/testing/script_tree.hpp"

namespace ts::js {
namespace {

using testing::node;
using testing::sample_form;

class SomTest : public ::testing::Test {
  protected:
    ScriptHost host = new_script_host(sample_form(3), "form1.page1[0].sub[0].f[0]", {});

    std::vector<std::string> paths(NodeIndex from, std::string_view path) {
        std::vector<std::string> out;
        for (NodeIndex n : resolve_som(host, from, path)) out.push_back(host.nodes[n].som_path);
        return out;
    }
    std::vector<std::string> from_f(std::string_view path) { return paths(host.this_node, path); }
};

using Paths = std::vector<std::string>;

TEST_F(SomTest, ResolvesByTheRulesOfEachSegment) {
    const std::string rows = "form1.table[0].row[";
    const struct {
        const char* path;
        Paths expected;
    } cases[] = {
        {"", {"form1.page1[0].sub[0].f[0]"}},
        {"  ", {"form1.page1[0].sub[0].f[0]"}},
        {"total", {"form1.total[0]"}},
        {"sub2.total", {}},
        {"$form.form1.table.row", {rows + "0]"}},
        {"$form.form1.table.row[*]", {rows + "0]", rows + "1]", rows + "2]"}},
        {"$form.form1.table.row[+1]", {rows + "1]"}},
        {"$form.form1.table.row[ 2 ]", {rows + "2]"}},
        {"$form.form1.table.row[-1]", {}},
        {"$form.form1.table.row[]", {}},
        {"$form.form1.table.row[x]", {}},
        {"$form.form1.table.row[1.5]", {}},
        {"$form.form1.table.row[+]", {}},
        {"$form.form1.table.row[99999999999999999999999]", {}},
        {"$form.form1.table.row[1]cell", {rows + "1].cell[0]"}},
        {"$record.form1.total", {"form1.total[0]"}},
        {"xfa.datasets.data.form1.total", {"form1.total[0]"}},
        {"xfa.form.form1.total", {"form1.total[0]"}},
        {"$data.form1", {}},
        {"$", {"form1.page1[0].sub[0].f[0]"}},
        {"this.parent", {"form1.page1[0].sub[0]"}},
        {"parent[3]", {"form1.page1[0].sub[0]"}},
        {"..parent", {"form1.page1[0].sub[0]"}},
        {"$form..total", {"form1.total[0]"}},
        {"$form..total[*]", {"form1.total[0]", "form1.sub2[0].total[0]"}},
        {"$form.form1..cell[*]", {rows + "0].cell[0]", rows + "1].cell[0]", rows + "2].cell[0]"}},
        {"$form.form1.nothing.total", {}},
        {"$form.form1.", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(from_f(c.path), c.expected) << "path '" << c.path << "'";
}

TEST_F(SomTest, TheFormAndRecordPrefixesDesignateTheSameNode) {
    EXPECT_EQ(resolve_som(host, 5, "$record.form1.total"),
              resolve_som(host, 5, "$form.form1.total"));
    EXPECT_EQ(resolve_som(host, 5, "$form"), std::vector<NodeIndex>{0});
}

TEST_F(SomTest, DescendantSearchDoesNotEnterAMatch) {
    ScriptHost nested = new_script_host(node("a", 1, "a",
                                             {node("b", 1, "a.b", {node("b", 1, "a.b.b")}),
                                              node("c", 1, "a.c", {node("b", 1, "a.c.b")})}),
                                        "a", {});
    std::vector<std::string> out;
    for (NodeIndex n : resolve_som(nested, 0, "a..b[*]")) out.push_back(nested.nodes[n].som_path);
    EXPECT_EQ(out, (Paths{"a.b", "a.c.b"}));
}

TEST_F(SomTest, DuplicatesAreDroppedInFirstOrder) {
    EXPECT_EQ(from_f("$form.form1.table.row[*].parent"), Paths{"form1.table[0]"});
}

TEST_F(SomTest, RemovedNodesAreSkipped) {
    for (NodeIndex i = 0; i < host.nodes.size(); ++i) {
        if (host.nodes[i].som_path == "form1.table[0].row[0]") host.nodes[i].removed = true;
    }
    EXPECT_EQ(from_f("$form.form1.table.row"), Paths{"form1.table[0].row[1]"});
}

TEST_F(SomTest, APathOfSeventySegmentsStopsAfterSixtyFour) {
    ScriptNode chain = node("n", 1, "n70");
    for (int depth = 69; depth >= 1; --depth)
        chain = node("n", 1, "n" + std::to_string(depth), {chain});
    ScriptHost deep = new_script_host(chain, "", {});
    std::string path = "$form";
    for (int i = 0; i < 70; ++i) path += ".n";
    const auto found = resolve_som(deep, 0, path);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(deep.nodes[found[0]].som_path, "n64");
}

TEST_F(SomTest, OutOfRangeStartFindsNothingAndNeverCrashes) {
    EXPECT_TRUE(resolve_som(host, 1u << 30, "total").empty());
    EXPECT_EQ(resolve_som(host, 1u << 30, ""), std::vector<NodeIndex>{1u << 30})
        << "the empty path designates the start itself";
}

}  // namespace
}  // namespace ts::js
