/*
 * Checks the in-place update of script nodes against a small form that has a default value,
 * unnamed containers, a repeating row and an exclusion group. The tests build a tree from old
 * data, pass newer data to update_instances_for_change and then look up nodes to see which values
 * moved. find_template_field is tested by itself on the same form.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "xfa/script_tree.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

// Field b sits in an unnamed subform and an unnamed area, so its data is a direct child of form1.
// The occur element lets row repeat, one instance for each row element in the data.
constexpr std::string_view kPatchForm =
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">"
    "<field name=\"a\"><value><text>dflt</text></value></field>"
    "<subform><area><field name=\"b\"/></area></subform>"
    "<subform name=\"row\"><occur max=\"-1\"/><field name=\"c\"/></subform>"
    "<exclGroup name=\"g\"><field name=\"r\"><items><text>1</text></items></field></exclGroup>"
    "</subform></template>";

XfaTemplate patch_template() {
    auto parsed = parse_xfa_template(kPatchForm);
    // ASSERT_TRUE needs a function returning void, so a failed parse is reported here and an empty
    // template lets the test go on.
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : XfaTemplate{};
}

XfaDataNode patch_data(std::string_view content) {
    auto data = parse_xfa_datasets(new_datasets_packet(content));
    EXPECT_TRUE(data.has_value());
    return data ? std::move(*data) : XfaDataNode{};
}

// Depth-first search for the first node with both this path and this name. The result points into
// the tree, so it is valid as long as the tree is neither rebuilt nor destroyed.
const js::ScriptNode* node_at(const js::ScriptNode& node, std::string_view path,
                              std::string_view name) {
    if (node.som_path == path && node.name == name) return &node;
    for (const js::ScriptNode& child : node.children) {
        if (const js::ScriptNode* found = node_at(child, path, name)) return found;
    }
    return nullptr;
}

TEST(UpdateInstancesForChange, PatchesTheFieldOrAsksForARebuild) {
    const XfaTemplate form = patch_template();
    const std::string before =
        "<form1><a>1</a><b>2</b><row><c>x</c></row><row><c>y</c></row>"
        "<row><c>z</c></row><g>1</g></form1>";
    // Where the answer is Rebuild or Unchanged, the expected value is the one from the old data.
    // In the case of another root index, the new data has a = 5, but the path names form1[1] while
    // the tree's root is form1[0], so the node keeps 1.
    const struct {
        const char* name;
        std::string after;
        std::string path;
        ScriptTreeUpdate answer;
        std::string node_path;  // the node to look at, and its name
        std::string node_name;
        std::string value;
    } cases[] = {
        {"a plain field", "<form1><a>5</a></form1>", "form1[0].a[0]", ScriptTreeUpdate::Changed,
         "form1[0].a[0]", "a", "5"},
        {"blank data gives the template default", "<form1><a> </a></form1>", "form1[0].a[0]",
         ScriptTreeUpdate::Changed, "form1[0].a[0]", "a", "dflt"},
        {"the same value changes nothing", before, "form1[0].a[0]", ScriptTreeUpdate::Unchanged,
         "form1[0].a[0]", "a", "1"},
        {"through an unnamed subform and an area", "<form1><b>7</b></form1>",
         "form1[0].#subform[0].b[0]", ScriptTreeUpdate::Changed, "form1[0].b[0]", "b", "7"},
        {"an exclusion group's path", before, "form1[0].g[0]", ScriptTreeUpdate::Rebuild,
         "form1[0].g[0].r[0]", "r", "1"},
        {"another root name", before, "other[0].a[0]", ScriptTreeUpdate::Rebuild, "form1[0].a[0]",
         "a", "1"},
        {"another root index", "<form1><a>5</a></form1>", "form1[1].a[0]",
         ScriptTreeUpdate::Unchanged, "form1[0].a[0]", "a", "1"},
    };
    for (const auto& c : cases) {
        const XfaDataNode old_data = patch_data(before);
        // The tree starts from the old data, and the new data reaches it through the update alone,
        // so a new value in a node proves that it was patched.
        ScriptTree tree = build_script_nodes(form, &old_data, {});
        const XfaDataNode new_data = patch_data(c.after);
        EXPECT_EQ(update_instances_for_change(tree.root, form, &new_data, c.path), c.answer)
            << c.name;
        const js::ScriptNode* node = node_at(tree.root, c.node_path, c.node_name);
        // The node is dereferenced next, so a missing one must end the test here.
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->value, c.value) << c.name;
    }
}

TEST(UpdateInstancesForChange, TouchesOnlyTheInstanceNamed) {
    const XfaTemplate form = patch_template();
    XfaDataNode data = patch_data(
        "<form1><row><c>x</c></row><row><c>y</c></row>"
        "<row><c>z</c></row></form1>");
    ScriptTree tree = build_script_nodes(form, &data, {});
    // All three rows differ from the tree now, so x and y staying in rows 0 and 1 shows that the
    // walk compares the instance index as well as the name.
    data = patch_data("<form1><row><c>X</c></row><row><c>Y</c></row><row><c>Z</c></row></form1>");
    EXPECT_EQ(update_instances_for_change(tree.root, form, &data, "form1[0].row[2].c[0]"),
              ScriptTreeUpdate::Changed);
    EXPECT_EQ(node_at(tree.root, "form1[0].row[0].c[0]", "c")->value, "x");
    EXPECT_EQ(node_at(tree.root, "form1[0].row[1].c[0]", "c")->value, "y");
    EXPECT_EQ(node_at(tree.root, "form1[0].row[2].c[0]", "c")->value, "Z");

    // Without data the template default (none here) stands.
    EXPECT_EQ(update_instances_for_change(tree.root, form, nullptr, "form1[0].row[2].c[0]"),
              ScriptTreeUpdate::Changed);
    // The node held Z after the first update, which is why going back to an empty value counts as
    // a change.
    EXPECT_EQ(node_at(tree.root, "form1[0].row[2].c[0]", "c")->value, "");
}

TEST(FindTemplateField, MatchesNamesOnly) {
    const XfaTemplate form = patch_template();
    // An index plays no part, so a[3] finds a though the form has one such field. A path ending at
    // row finds a subform, not a field; below g or a there is no child list to search; form1[0]
    // and the empty path have fewer than the two steps needed.
    const struct {
        const char* path;
        const char* field;  // nullptr: none
    } cases[] = {
        {"form1[0].a[0]", "a"},
        {"form1[0].a[3]", "a"},
        {"form1[0].b[0]", "b"},
        {"form1[0].row[1].c[0]", "c"},
        {"form1[0].row[0]", nullptr},
        {"form1[0].g[0]", nullptr},
        {"form1[0].g[0].r[0]", nullptr},
        {"form1[0].a[0].x[0]", nullptr},
        {"form1[0]", nullptr},
        {"other[0].a[0]", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const XfaField* found = find_template_field(form, c.path);
        if (c.field == nullptr) {
            EXPECT_EQ(found, nullptr) << c.path;
        } else {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->props.name, c.field) << c.path;
        }
    }
}

}  // namespace
}  // namespace ts::xfa
