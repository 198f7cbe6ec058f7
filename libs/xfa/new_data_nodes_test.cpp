/*
 * Exercises the limits of add_data_path, the XML written from the resulting tree and from whole
 * batches, and the namespaces and caps of imported elements. Most checks compare the complete
 * output text, so the order of nodes and attributes matters too.
 */
#include "xfa/new_data_nodes.hpp"

#include <gtest/gtest.h>

#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

// The same segment repeated gives a path that nests deeper with each step, as every index is 0.
std::vector<SomSegment> steps(std::size_t count, std::string_view name = "s") {
    return std::vector<SomSegment>(count, SomSegment{std::string(name), 0});
}

std::string written(const NewDataNode& root) {
    std::string out;
    write_new_data_nodes(root, out);
    return out;
}

TEST(AddDataPath, MakesMissingNodesWithinItsLimits) {
    NewDataNode root;
    std::uint64_t budget = kNewDataNodeBudget;
    // Index 2 under an empty root makes three nodes, and only the last one gets the text.
    NewDataNode* third = add_data_path(root, {{"a", 2}}, budget);
    ASSERT_NE(third, nullptr);
    third->text = "v";
    EXPECT_EQ(written(root), "<a></a><a></a><a>v</a>");
    EXPECT_EQ(budget, kNewDataNodeBudget - 3);
    // A node that already exists is returned as it is and costs no budget.
    EXPECT_EQ(add_data_path(root, {{"a", 1}}, budget), &root.children()[1]);
    EXPECT_EQ(budget, kNewDataNodeBudget - 3);

    // Both paths start with a[0], so b and c must end up under one shared a.
    NewDataNode shared;
    add_data_path(shared, {{"a", 0}, {"b", 0}}, budget)->text = "1";
    add_data_path(shared, {{"a", 0}, {"c", 0}}, budget)->text = "2";
    EXPECT_EQ(written(shared), "<a><b>1</b><c>2</c></a>");

    NewDataNode deep;
    // The length is checked before any step is taken, so nothing is made.
    EXPECT_EQ(add_data_path(deep, steps(65), budget), nullptr);
    EXPECT_TRUE(deep.children().empty());
    EXPECT_NE(add_data_path(deep, steps(64), budget), nullptr);

    NewDataNode wide;
    EXPECT_NE(add_data_path(wide, {{"i", 10'000}}, budget), nullptr);
    NewDataNode refused;
    // Here the first step succeeds before the second is refused, so x stays behind.
    EXPECT_EQ(add_data_path(refused, {{"x", 0}, {"y", 10'001}}, budget), nullptr);
    EXPECT_EQ(written(refused), "<x></x>");

    NewDataNode small;
    std::uint64_t three = 3;
    // Index 3 needs four nodes against a budget of three; a refusal must leave the budget unspent.
    EXPECT_EQ(add_data_path(small, {{"a", 3}}, three), nullptr);
    EXPECT_EQ(three, 3u);
    EXPECT_NE(add_data_path(small, {{"a", 2}}, three), nullptr);
    EXPECT_EQ(three, 0u);
}

TEST(WriteNewDataNodes, WritesChildrenOverTextAndNamesAsXml) {
    NewDataNode root;
    std::uint64_t budget = kNewDataNodeBudget;
    // This text disappears once the node gains a child, as the next path gives it one.
    add_data_path(root, {{"g", 0}}, budget)->text = "lost";
    add_data_path(root, {{"g", 0}, {"first name", 0}}, budget)->text = "a<b";
    EXPECT_EQ(written(root), "<g><first_name>a&lt;b</first_name></g>");
}

TEST(NewDataXml, WritesEveryValueAndWarnsOfThoseItCannot) {
    std::vector<std::string> warnings;
    // The first and third values share a[0], so "2" replaces "1". Its control character is dropped
    // with a warning, and the path of 65 steps yields the other warning.
    const std::string xml = new_data_xml({{"f.a", {{"a", 0}}, "1", false},
                                          {"f.b", {{"b", 0}}, "", true},
                                          {"f.a2", {{"a", 0}}, "2\x01", false},
                                          {"f.deep", steps(65), "x", false}},
                                         warnings);
    EXPECT_EQ(xml, "<a>2</a><b></b>");
    EXPECT_EQ(warnings, (std::vector<std::string>{std::string(kDroppedCharactersWarning) + ": f.a2",
                                                  std::string(kPathTooDeepWarning) + ": f.deep"}));
}

TEST(WriteImportElement, DeclaresForeignNamespacesPerElement) {
    ImportedElement element{"e",
                            "urn:one",
                            {{"a", "urn:two", "1&2"}, {"lang", std::string(kXmlNamespace), "en"}},
                            "",
                            {}};
    ImportedElement parent{"form1", std::string(kXfaDataNamespace), {}, "t<", {element, element}};
    std::string out;
    write_import_element(parent, "xfa", 0, out);
    // Both copies of the element declare n0 and n1 afresh, because declarations aren't carried
    // from one element to the next.
    const std::string child =
        "<n0:e xmlns:n0=\"urn:one\" xmlns:n1=\"urn:two\" n1:a=\"1&amp;2\" xml:lang=\"en\"/>";
    EXPECT_EQ(out, "<xfa:form1>t&lt;" + child + child + "</xfa:form1>");

    ImportedElement many{"m", std::nullopt, {}, "", {}};
    for (int i = 0; i < 300; ++i)
        many.attributes.push_back({"a" + std::to_string(i), std::nullopt, "v"});
    std::string attributes;
    write_import_element(many, "xfa", 0, attributes);
    // The cap of 256 attributes keeps a0 to a255.
    EXPECT_NE(attributes.find(" a255=\"v\""), std::string::npos);
    EXPECT_EQ(attributes.find(" a256="), std::string::npos);

    ImportedElement nested{"n", std::nullopt, {}, "", {}};
    // Wrapping 70 times gives 71 levels, of which depths 0 to 64 are written.
    for (int i = 0; i < 70; ++i) nested = ImportedElement{"n", std::nullopt, {}, "", {nested}};
    std::string deep;
    write_import_element(nested, "xfa", 0, deep);
    std::size_t opened = 0;
    // Closing tags begin with "</", so this counts opened elements only.
    for (std::size_t at = deep.find("<n"); at != std::string::npos; at = deep.find("<n", at + 1)) {
        ++opened;
    }
    EXPECT_EQ(opened, 65u);
}

}  // namespace
}  // namespace ts::xfa
