/*
 * Checks how parse_xfa_datasets turns datasets XML into a tree of nodes with names, text and
 * children. Most inputs are short fragments that data_of places inside a complete datasets
 * element, while nest builds deep ones for the limits. The cases settle which text counts, which
 * inputs give no data at all, and where the tree is cut off.
 */
#include "xfa/datasets.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

constexpr std::string_view kData =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>{}</xfa:data>"
    "</xfa:datasets>";

std::optional<XfaDataNode> data_of(std::string_view inner) {
    return parse_xfa_datasets(fmt::format(fmt::runtime(kData), inner));
}

// nest(2) gives "<n><n>v</n></n>".
std::string nest(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "<n>";
    text += "v";
    for (std::size_t i = 0; i < levels; ++i) text += "</n>";
    return text;
}

TEST(ParseXfaDatasets, BuildsTheDataTree) {
    const std::string xdp = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/>" +
                            fmt::format(fmt::runtime(kData), "<form1><name>Ann</name></form1>") +
                            "</xdp:xdp>";
    const std::optional<XfaDataNode> data = parse_xfa_datasets(xdp);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->name, "data");
    ASSERT_EQ(data->children.size(), 1u);
    EXPECT_EQ(data->children[0].name, "form1");
    ASSERT_EQ(data->children[0].children.size(), 1u);
    EXPECT_EQ(data->children[0].children[0].text, "Ann");

    const std::optional<XfaDataNode> plain = parse_xfa_datasets("<datasets><data/></datasets>");
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->text.empty());
    EXPECT_TRUE(plain->children.empty());
}

// In the last case g gives "a" and b gives "1"; the 2 follows a comment inside b, and c begins
// with a comment, so neither adds anything.
TEST(ParseXfaDatasets, FollowsTheTextRule) {
    const struct {
        std::string_view inner;
        std::string_view text;
    } cases[] = {
        {"<v> 1 </v>", " 1 "},
        // Comments give nothing: a value written back without them compares equal.
        {"<v>x<!--note-->y</v>", "xy"},
        {"<v><![CDATA[<a>&amp;</a>]]></v>", "<a>&amp;</a>"},
        {"<g>\n<a>1</a>\n<b>2</b>\n</g>", "\n1\n2\n"},
        {"<v>a<?pi x?>b</v>", "ab"},
        // A child's leading text counts, text after its first markup does not.
        {"<g>a<b>1<!--c-->2</b><c><!--c-->3</c></g>", "a1"},
    };
    for (const auto& c : cases) {
        const std::optional<XfaDataNode> data = data_of(c.inner);
        ASSERT_TRUE(data.has_value()) << c.inner;
        EXPECT_EQ(data->children.at(0).text, c.text) << c.inner;
    }
}

// The depth limit counts the outer r as well: 1024 nested elements below it make 1025 levels and
// are refused, while 1023 make 1024 and are read.
TEST(ParseXfaDatasets, GivesNothingWithoutData) {
    for (const std::string& text :
         {std::string("<xfa:datasets xmlns:xfa=\"u\"><xfa:dataDescription/></xfa:datasets>"),
          std::string("<datasets/>"), std::string("<datasets><x><data/></x></datasets>"),
          std::string("<datasets><data>"),
          // Only the first datasets element, and only its own children.
          std::string("<r><datasets><a/></datasets><datasets><data/></datasets></r>"),
          std::string("<r><datasets/><data/></r>"),
          std::string("<!DOCTYPE d><datasets><data/></datasets>"),
          "<r>" + nest(1024) + "<datasets><data/></datasets></r>"}) {
        // Only the start of the text is shown on failure, since the nested one has over 7000
        // characters.
        EXPECT_FALSE(parse_xfa_datasets(text).has_value()) << text.substr(0, 60);
    }
    EXPECT_TRUE(
        parse_xfa_datasets("<r>" + nest(1023) + "<datasets><data/></datasets></r>").has_value());
}

// The data node is at depth 0 and does not count. Of 70 nested elements the first 64 become nodes,
// and the deeper ones are left out without the parse failing.
TEST(ParseXfaDatasets, StopsChildrenAtDepth64) {
    const std::optional<XfaDataNode> data = data_of(nest(70));
    ASSERT_TRUE(data.has_value());
    const XfaDataNode* at = &*data;
    std::size_t depth = 0;
    while (!at->children.empty()) {
        at = &at->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 64u);
    EXPECT_EQ(at->name, "n");
}

}  // namespace
}  // namespace ts::xfa
