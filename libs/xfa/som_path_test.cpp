/*
 * Tests each stage from reference text to data: splitting, resolving against a template, searching
 * unnamed containers, and counting or reading data nodes. Most templates are parsed from short
 * XML, and one is built by hand to get past the parser's nesting limit. A timing test guards the
 * cost of resolving many fields with one shared resolver.
 */
#include "xfa/som_path.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/testing/cpu_time.hpp"
#include "xfa/template_parser.hpp"

namespace ts::xfa {
namespace {

// Lets a case write its expected steps as pairs; the names are copied into strings, so a pointer
// need only last for the call.
std::vector<SomSegment> path(std::initializer_list<std::pair<const char*, std::uint64_t>> steps) {
    std::vector<SomSegment> out;
    for (const auto& [name, index] : steps) out.push_back({name, index});
    return out;
}

XfaTemplate template_of(std::string_view root_inner) {
    auto parsed = parse_xfa_template(
        fmt::format("<template><subform name=\"form1\">{}</subform></template>", root_inner));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : XfaTemplate{};
}

TEST(SplitSomPath, ReadsNamesAndIndexes) {
    // Spaces around a whole step are trimmed, but not those inside it: "a [2]" keeps the name "a "
    // with its space, and "[ 3 ]" is not read as a number, which gives 0. In " . . " each piece is
    // blank, so no step remains.
    const struct {
        std::string_view reference;
        std::vector<SomSegment> steps;
    } cases[] = {
        {"form1[0].#subform[0].Name[2]", path({{"form1", 0}, {"Name", 2}})},
        {"xfa.form.form1.Name", path({{"xfa", 0}, {"form", 0}, {"form1", 0}, {"Name", 0}})},
        {"a[ 3 ]", path({{"a", 0}})},
        {"a[+7]", path({{"a", 7}})},
        {"a[*].b[-1]", path({{"a", 0}, {"b", 0}})},
        {"a[999999]", path({{"a", 100000}})},
        {"a [2]", path({{"a ", 2}})},
        {"$record.a", path({{"a", 0}})},
        {" . . ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_som_path(c.reference), c.steps) << c.reference;
}

TEST(ResolveSomPath, LeavesOutAreasAndWalksUnnamedContainers) {
    const XfaTemplate unnamed = template_of("<subform><field name=\"TextField1\"/></subform>");
    EXPECT_EQ(resolve_som_path(unnamed.root, "form1[0].#subform[0].TextField1[0]"),
              path({{"form1", 0}, {"TextField1", 0}}));
    const XfaTemplate area = template_of(
        "<area name=\"page1\"><subform name=\"s\"><field name=\"f\"/></subform></area>");
    EXPECT_EQ(resolve_som_path(area.root, "form1.page1.s.f"),
              path({{"form1", 0}, {"s", 0}, {"f", 0}}));
    // The reference does not begin with the root's name, so it is never matched to the template
    // and comes back unshortened.
    EXPECT_EQ(resolve_som_path(area.root, "xfa.form.form1.f"),
              path({{"xfa", 0}, {"form", 0}, {"form1", 0}, {"f", 0}}));
    const XfaTemplate field = template_of("<field name=\"f\"/>");
    // Field f has no children to search, so the steps after it are kept with their indexes.
    EXPECT_EQ(resolve_som_path(field.root, "form1.f.extra[1].page1"),
              path({{"form1", 0}, {"f", 0}, {"extra", 1}, {"page1", 0}}));
}

TEST(FindNamedChild, PassesThroughAtMost64UnnamedContainers) {
    for (const std::size_t levels : {64u, 65u}) {
        // Built by hand: the parser itself keeps only 64 levels of containers.
        XfaField deep;
        deep.props.name = "deep";
        std::vector<XfaNode> children{XfaNode{std::move(deep)}};
        for (std::size_t i = 0; i < levels; ++i) {
            XfaSubform wrapper;
            wrapper.children = std::move(children);
            // A moved-from vector has an unspecified content, so it is set to empty before the
            // next wrapper goes in.
            children = {};
            children.push_back(XfaNode{std::move(wrapper)});
        }
        // The field lies inside as many unnamed subforms as levels says: 64 is the last depth at
        // which it is found, 65 the first at which it is not.
        EXPECT_EQ(find_named_child(children, "deep", 0) != nullptr, levels == 64) << levels;
    }
}

TEST(DataPaths, CountAndReadAlongThePath) {
    XfaDataNode root{
        "data", "", {{"a", "A", {}}, {"b", "B0", {}}, {"b", "B1", {{"c", "", {}}, {"c", "", {}}}}}};
    EXPECT_EQ(data_text_at_path(root, path({{"b", 1}})), "B1");
    EXPECT_EQ(data_text_at_path(root, path({{"b", 2}})), std::nullopt);
    // An empty path stays at the root, whose own text is empty, unlike b[2] above, which has no
    // node and so no value.
    EXPECT_EQ(data_text_at_path(root, {}), "");
    EXPECT_EQ(count_nodes_at_path(root, {}, "b"), 2u);
    EXPECT_EQ(count_nodes_at_path(root, path({{"b", 1}}), "c"), 2u);
    EXPECT_EQ(count_nodes_at_path(root, path({{"x", 0}}), "c"), 0u);
}

TEST(SomPathResolver, ResolvesTenThousandFieldsQuickly) {
    // All under one unnamed subform, and each in an unnamed subform of its own.
    for (const std::string_view wrapper : {"{}", "<subform>{}</subform>"}) {
        std::string fields;
        for (int i = 0; i < 10'000; ++i) {
            // The wrapper is a loop variable, so its format string cannot be checked at compile
            // time and needs fmt::runtime.
            fields += fmt::format(fmt::runtime(wrapper), fmt::format("<field name=\"f{}\"/>", i));
        }
        const XfaTemplate form = template_of("<subform>" + fields + "</subform>");
        const double start = base::testing::process_cpu_seconds();
        // One resolver serves all the references. A new one for each would go through the 10,000
        // nodes 10,000 times, 100 million visits in all.
        SomPathResolver resolver(form.root);
        std::size_t resolved = 0;
        for (int i = 0; i < 10'000; ++i) {
            // The formatted name is a temporary that lives until the end of this statement, long
            // enough for path to copy it.
            resolved += resolver.resolve(fmt::format("form1[0].#subform[0].f{}[0]", i)) ==
                        path({{"form1", 0}, {fmt::format("f{}", i).c_str(), 0}});
        }
        const double spent = base::testing::process_cpu_seconds() - start;
        EXPECT_EQ(resolved, 10'000u) << wrapper;
        EXPECT_LT(spent, 0.05) << wrapper;
    }
}

TEST(FindNamedChild, TakesTheFirstNodeInSearchOrder) {
    // Deep in the first unnamed container comes before direct in the second.
    const XfaTemplate form = template_of(
        "<subform><subform><field name=\"x\" id=\"deep\"/></subform></subform>"
        "<subform><field name=\"x\" id=\"direct\"/></subform>"
        "<subform name=\"named\"><field name=\"y\"/></subform>");
    // The search goes down into the first container's inner subform before it turns to the second
    // container, so the field with id "deep" is met first.
    const XfaNode* found = find_named_child(form.root.children, "x", 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->props().id, "deep");
    // Field y lies in a subform that has a name, which the search does not enter.
    EXPECT_EQ(find_named_child(form.root.children, "y", 0), nullptr);
}

}  // namespace
}  // namespace ts::xfa
