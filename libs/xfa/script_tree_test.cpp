/*
 * Tests the script tree builder and the script search on small templates, mostly parsed from XML
 * text. script_form_of and script_data_of make the inputs, and script_nodes_of flattens a tree
 * into "path=value" lines so that a whole structure can be compared at once. The limits on
 * instances, scripts, nodes and depth are each driven past their edge. Where nesting or bulk
 * matters more than parsing, the template is built directly from model structs.
 */
#include "xfa/script_tree.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "xfa/template_parser.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

// Wraps the given markup in a root subform named form1, which is why the expected paths start with
// form1[0]. A parse failure is recorded and an empty template returned, since GoogleTest's ASSERT
// macros cannot be used in a function that returns a value.
XfaTemplate script_form_of(std::string_view root_inner) {
    auto parsed = parse_xfa_template(
        fmt::format("<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">"
                    "<subform name=\"form1\">{}</subform></template>",
                    root_inner));
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error().message());
    return parsed ? std::move(*parsed) : XfaTemplate{};
}

// The content needs its own form1 element to line up with the root subform of script_form_of.
XfaDataNode script_data_of(std::string_view content) {
    std::optional<XfaDataNode> data = parse_xfa_datasets(new_datasets_packet(content));
    EXPECT_TRUE(data.has_value());
    return data ? std::move(*data) : XfaDataNode{};
}

// Every node below the root as "som=value" in tree order.
void list_script_nodes(const js::ScriptNode& node, std::vector<std::string>& out) {
    // Each child is followed by its own descendants before the next sibling. The root itself is
    // not listed, so tests check it separately.
    for (const js::ScriptNode& child : node.children) {
        out.push_back(child.som_path + "=" + child.value);
        list_script_nodes(child, out);
    }
}

std::vector<std::string> script_nodes_of(const ScriptTree& tree) {
    std::vector<std::string> out;
    list_script_nodes(tree.root, out);
    return out;
}

std::string script_repeated(std::string_view item, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += item;
    return out;
}

// Compares paths and values for one feature per case. Unnamed containers leave the path unchanged,
// so several nodes can share one path and the order of the list tells them apart.
TEST(BuildScriptNodes, PathsInstancesAndValues) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        std::string form;
        std::string data;  // empty: no data tree
        V nodes;
    } cases[] = {
        {"a maximum of 1 makes one node whatever the data holds",
         "<subform name=\"r\"><field name=\"x\"/></subform>",
         "<form1><r><x>1</x></r><r><x>2</x></r></form1>",
         {"form1[0].r[0]=", "form1[0].r[0].x[0]=1"}},
        {"instances follow the data",
         "<subform name=\"r\"><occur max=\"-1\"/><field name=\"x\"/></subform>",
         "<form1><r><x>1</x></r><r><x>2</x></r></form1>",
         {"form1[0].r[0]=", "form1[0].r[0].x[0]=1", "form1[0].r[1]=", "form1[0].r[1].x[0]=2"}},
        {"a min of 0 without data makes no node, as the layout makes no instance",
         "<subform name=\"r\"><occur min=\"0\" max=\"-1\"/><draw><value><text>You should not "
         "see this</text></value></draw></subform><field name=\"z\"/>",
         "",
         {"form1[0].z[0]="}},
        {"a min of 0 with data makes a node per data instance",
         "<subform name=\"r\"><occur min=\"0\" max=\"-1\"/><field name=\"x\"/></subform>",
         "<form1><r><x>1</x></r></form1>",
         {"form1[0].r[0]=", "form1[0].r[0].x[0]=1"}},
        {"a min of 2 makes two nodes without data",
         "<subform name=\"r\"><occur min=\"2\" max=\"-1\"/></subform>",
         "",
         {"form1[0].r[0]=", "form1[0].r[1]="}},
        {"unnamed fields add field[0], named ones count up",
         "<field/><field/><field name=\"a\"/><field name=\"a\"/>",
         "",
         {"form1[0].field[0]=", "form1[0].field[0]=", "form1[0].a[0]=", "form1[0].a[1]="}},
        {"unnamed subforms, areas and draws add no segment",
         "<subform><area><draw><value><text>Hi</text></value></draw><field name=\"f\"/></area>"
         "</subform>",
         "",
         {"form1[0]=", "form1[0]=", "form1[0]=Hi", "form1[0].f[0]="}},
        {"a radio group's data value picks its member",
         "<exclGroup name=\"g\"><field name=\"r\"><items><text>1</text></items></field>"
         "<field name=\"r\"><items><text>2</text></items></field><field name=\"s\"/></exclGroup>",
         "<form1><g>2</g></form1>",
         {"form1[0].g[0]=2", "form1[0].g[0].r[0]=", "form1[0].g[0].r[1]=2", "form1[0].g[0].s[0]="}},
        {"blank data gives the default, other data is trimmed",
         "<field name=\"a\"><value><text> dflt </text></value></field>"
         "<field name=\"b\"><value><text>dflt</text></value></field>",
         "<form1><a>  </a><b> set </b></form1>",
         {"form1[0].a[0]=dflt", "form1[0].b[0]=set"}},
        {"choice texts become save values",
         "<field name=\"c\"><ui><choiceList/></ui><items><text>One</text></items>"
         "<items save=\"1\"><text>1</text></items></field>",
         "<form1><c>One</c></form1>",
         {"form1[0].c[0]=1"}},
        {"page areas: named, unnamed by position, empty ones left out",
         "<pageSet><pageArea name=\"P1\"><field name=\"a\"/></pageArea><pageArea/>"
         "<pageArea><field/></pageArea></pageSet><field name=\"z\"/>",
         "",
         {"form1[0].z[0]=", "P1[0]=", "P1[0].a[0]=", "#pageArea[2]=", "#pageArea[2].field[0]="}},
    };
    for (const auto& c : cases) {
        const XfaTemplate form = script_form_of(c.form);
        // A data tree is parsed even for cases without data, but those pass a null pointer below.
        // That keeps "no data" distinct from data that is present and has no matching elements.
        const XfaDataNode data = script_data_of(c.data.empty() ? "<form1/>" : c.data);
        const ScriptTree tree = build_script_nodes(form, c.data.empty() ? nullptr : &data, {});
        EXPECT_EQ(tree.root.som_path, "form1[0]") << c.name;
        EXPECT_EQ(script_nodes_of(tree), c.nodes) << c.name;
        // None of these small forms may touch a budget, so a set flag would point to wrong
        // counting.
        EXPECT_FALSE(tree.truncated) << c.name;
    }
}

// The data holds 80 rows and the tree stops at 50, so the last row kept has index 49.
TEST(BuildScriptNodes, CapsInstancesAtFifty) {
    const XfaTemplate form = script_form_of("<subform name=\"r\"><occur max=\"-1\"/></subform>");
    const XfaDataNode data = script_data_of("<form1>" + script_repeated("<r/>", 80) + "</form1>");
    const ScriptTree tree = build_script_nodes(form, &data, {});
    ASSERT_EQ(tree.root.children.size(), 50u);
    EXPECT_EQ(tree.root.children.back().som_path, "form1[0].r[49]");
    EXPECT_EQ(tree.root.children.back().instance_index, 49u);
    EXPECT_TRUE(tree.root.children.back().repeatable);
    // A maximum of -1 in the markup reaches the node as an absent limit, not as a number.
    EXPECT_EQ(tree.root.children.back().max_occurs, std::nullopt);
}

// Six elements give seven children, because the subform with a minimum of 2 makes two nodes
// without data. The positions used below follow from that: s twice, then n, t, the group, the draw
// and the area.
TEST(BuildScriptNodes, NodeRecords) {
    const XfaTemplate form = script_form_of(
        "<subform name=\"s\"><occur min=\"2\" max=\"3\"/></subform>"
        "<field name=\"n\" access=\"readOnly\" presence=\"invisible\"><ui><numericEdit/></ui>"
        "<value><integer>4</integer></value></field>"
        "<field name=\"t\" access=\"protected\"/>"
        "<exclGroup/><draw name=\"d\"/><area name=\"ar\"/>");
    XfaOverrides overrides;
    // The trailing blank is deliberate input: override words must come through unchanged, neither
    // trimmed nor matched against the known words.
    overrides.presence["form1[0].t[0]"] = "hidden ";
    overrides.access["form1[0].t[0]"] = "any text";
    // Names only the first instance; the second must keep the template's word, which shows that
    // overrides are keyed by the full path with its index.
    overrides.presence["form1[0].s[0]"] = "inactive";
    const ScriptTree tree = build_script_nodes(form, nullptr, overrides);
    EXPECT_EQ(tree.root.kind, script_kind::kSubform);
    EXPECT_EQ(tree.root.name, "form1");
    ASSERT_EQ(tree.root.children.size(), 7u);
    const js::ScriptNode& s0 = tree.root.children[0];
    EXPECT_EQ(s0.kind, script_kind::kSubform);
    EXPECT_EQ(s0.presence, "inactive");
    EXPECT_EQ(s0.min_occurs, 2u);
    EXPECT_EQ(s0.max_occurs, 3u);
    EXPECT_TRUE(s0.repeatable);
    EXPECT_EQ(tree.root.children[1].som_path, "form1[0].s[1]");
    EXPECT_EQ(tree.root.children[1].presence, "visible");
    const js::ScriptNode& n = tree.root.children[2];
    EXPECT_EQ(n.kind, script_kind::kField);
    EXPECT_TRUE(n.numeric);
    EXPECT_EQ(n.access, "readOnly");
    EXPECT_EQ(n.presence, "invisible");
    // Fields have no occurrence settings here, so this is the default from make_node.
    EXPECT_EQ(n.max_occurs, 1u);
    const js::ScriptNode& t = tree.root.children[3];
    EXPECT_EQ(t.presence, "hidden ");
    EXPECT_EQ(t.access, "any text");
    EXPECT_FALSE(t.numeric);
    const js::ScriptNode& g = tree.root.children[4];
    EXPECT_EQ(g.kind, script_kind::kExclGroup);
    // An unnamed group takes the name "group" and uses it in its path as well, unlike unnamed
    // subforms, areas and draws.
    EXPECT_EQ(g.name, "group");
    EXPECT_EQ(g.som_path, "form1[0].group[0]");
    EXPECT_EQ(tree.root.children[5].kind, script_kind::kDraw);
    EXPECT_EQ(tree.root.children[6].kind, script_kind::kArea);
    // Areas do not set an access word, so the default must remain.
    EXPECT_EQ(tree.root.children[6].access, "open");
}

// Covers order, filtering and the language flag together. The blank exit script must vanish, and
// the click script with a JavaScript content type must be the only one not marked as FormCalc.
TEST(BuildScriptNodes, GathersScriptsInTemplateOrder) {
    const XfaTemplate form = script_form_of(
        "<event activity=\"initialize\"><script>a=1</script></event>"
        "<field name=\"f\"><event activity=\"click\"><script contentType=\"application/"
        "x-javascript\">go()</script></event><event activity=\"exit\"><script>  </script></event>"
        "<calculate><script>1+1</script></calculate>"
        "<validate><message><text>Too big</text></message><script>$ lt 3</script></validate>"
        "</field>"
        "<exclGroup name=\"g\"><event activity=\"change\"><script>x</script></event>"
        "<field name=\"r\"><validate><script>true</script></validate></field></exclGroup>");
    const ScriptTree tree = build_script_nodes(form, nullptr, {});
    // The order is the walk's order: the root's event, then the field's events, calculate and
    // validate, then the group ahead of its member. Only the validate script with a message
    // element carries a message.
    const std::vector<ScriptEntry> expected = {
        {"form1[0]", "initialize", "a=1", std::nullopt, true},
        {"form1[0].f[0]", "click", "go()", std::nullopt, false},
        {"form1[0].f[0]", "calculate", "1+1", std::nullopt, true},
        {"form1[0].f[0]", "validate", "$ lt 3", "Too big", true},
        {"form1[0].g[0]", "change", "x", std::nullopt, true},
        {"form1[0].g[0].r[0]", "validate", "true", std::nullopt, true},
    };
    EXPECT_EQ(tree.scripts, expected);
}

// Checks the two budgets separately, since they cut different things: a full script list still
// lets nodes be made, while the node budget stops the nodes themselves.
TEST(BuildScriptNodes, BudgetsSetTruncated) {
    // 20,000 scripted fields fill the list; the next scripted node adds nothing.
    const XfaTemplate scripted = script_form_of(script_repeated(
        "<field><event activity=\"click\"><script>x</script></event></field>", 20'001));
    const ScriptTree by_scripts = build_script_nodes(scripted, nullptr, {});
    EXPECT_EQ(by_scripts.scripts.size(), 20'000u);
    EXPECT_TRUE(by_scripts.truncated);
    // The last field loses its script but keeps its node, because 20,001 fields and the root are
    // far below the node budget.
    EXPECT_EQ(by_scripts.root.children.size(), 20'001u);

    XfaTemplate wide;
    wide.root.props.name = "form1";
    // Five draws more than the node limit, built directly so that no markup of that size has to be
    // parsed.
    wide.root.children.resize(kMaxScriptNodes + 5, XfaNode{XfaDraw{}});
    const ScriptTree by_nodes = build_script_nodes(wide, nullptr, {});
    EXPECT_TRUE(by_nodes.truncated);
    // The root takes one of the 200,000 units, which leaves 199,999 for its children.
    EXPECT_EQ(by_nodes.root.children.size(), kMaxScriptNodes - 1);

    const ScriptTree small = build_script_nodes(script_form_of("<field/>"), nullptr, {});
    EXPECT_FALSE(small.truncated);
}

TEST(BuildScriptNodes, StopsBelowSixtyFourLevels) {
    XfaSubform top;
    // Builds from the inside out: the first pass makes the innermost subform and each later pass
    // wraps the result so far, giving 80 nested subforms with the last one as root.
    for (int i = 0; i < 80; ++i) {
        XfaSubform outer;
        outer.props.name = "s";
        if (i > 0) outer.children.push_back(XfaNode{std::move(top)});
        top = std::move(outer);
    }
    const ScriptTree tree = build_script_nodes(XfaTemplate{std::move(top), {}, {}}, nullptr, {});
    std::size_t levels = 0;
    // Follows the first child down and counts the steps. The root is at depth 0 and children are
    // made for depths 1 to 64, so 64 steps are possible although the template has 79 levels below
    // its root.
    for (const js::ScriptNode* node = &tree.root; !node->children.empty();
         node = &node->children[0]) {
        ++levels;
    }
    EXPECT_EQ(levels, 64u);
}

// The table covers each place a script can sit, then a hand-made chain pins down the exact depth
// limit.
TEST(TemplateHasScripts, LooksForAnyNonBlankScript) {
    const struct {
        const char* name;
        std::string form;
        bool scripted;
    } cases[] = {
        {"no scripts", "<field name=\"a\"/><draw/>", false},
        {"a blank script", "<field><event><script> \n </script></event></field>", false},
        {"a field's calculate", "<field><calculate><script>1</script></calculate></field>", true},
        {"inside an area", "<area><field><validate><script>1</script></validate></field></area>",
         true},
        {"a group member",
         "<exclGroup><field><event><script>x</script></event></field></exclGroup>", true},
        {"a subform's event", "<subform><event><script>x</script></event></subform>", true},
    };
    for (const auto& c : cases) {
        const XfaTemplate form = script_form_of(c.form);
        bool found = false;
        // Starts at 1 because these nodes are one level below the root, matching the depth the
        // builder uses for them.
        for (const XfaNode& child : form.root.children) found |= template_has_scripts(1, child);
        EXPECT_EQ(found, c.scripted) << c.name;
    }

    // Below 64 levels nothing is looked at.
    XfaField scripted_field;
    scripted_field.calculate = XfaScript{"calculate", "1", true};
    XfaNode node{std::move(scripted_field)};
    // Wraps the field in 64 subforms, so it lies exactly 64 levels below the outermost node.
    for (int i = 0; i < 64; ++i) {
        XfaSubform outer;
        outer.children.push_back(std::move(node));
        node = XfaNode{std::move(outer)};
    }
    // From 0 the field is at depth 64 and still seen; from 1 it would be at 65, so the search
    // stops one level short of it.
    EXPECT_TRUE(template_has_scripts(0, node));
    EXPECT_FALSE(template_has_scripts(1, node));
}

}  // namespace
}  // namespace ts::xfa
