/*
 * Tests the sibling counting through both overloads, and the two text searches one after the other
 * as a caller would chain them.
 */
#include "xfa/sibling_indices.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

// A draw element serves as a plain node, since the count looks at nothing but the name.
XfaNode draw_named(std::optional<std::string> name) {
    XfaDraw draw;
    draw.props.name = std::move(name);
    return XfaNode{std::move(draw)};
}

TEST(SameNameIndices, CountsEarlierSiblingsOfTheExactName) {
    const struct {
        std::vector<std::optional<std::string>> names;
        std::vector<std::uint64_t> indices;
    } cases[] = {
        {{}, {}},
        {{"a", "b", "a", std::nullopt, "a"}, {0, 0, 1, 0, 2}},
        {{"row", "Row", "row", "ROW"}, {0, 0, 1, 0}},
        {{std::nullopt, std::nullopt}, {0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<XfaNode> children;
        std::vector<XfaField> fields;
        for (const auto& name : c.names) {
            // The same names go in as nodes and as fields, so both overloads must give equal
            // indices.
            children.push_back(draw_named(name));
            fields.emplace_back().props.name = name;
        }
        EXPECT_EQ(same_name_indices(children), c.indices);
        EXPECT_EQ(same_name_indices(fields), c.indices);
    }
}

TEST(LaunchAddress, FindsTheCallAndTheQuoteAfterIt) {
    const std::string script = "if (x) app.launchURL(\"https://example.org\", true);";
    const std::optional<std::size_t> at = find_launch_call(script);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, script.find("app.") + 4);
    // "launchURL(" has 10 characters, so the rest begins right at the opening quote and the offset
    // is 0.
    const QuoteOffset quote = offset_of_first_quote(std::string_view(script).substr(*at + 10));
    EXPECT_TRUE(quote.found);
    EXPECT_EQ(quote.offset, 0u);

    EXPECT_FALSE(find_launch_call("app.launchurl('x')"));
    // The name without its parenthesis is not a call.
    EXPECT_FALSE(find_launch_call("launchURL"));

    const QuoteOffset single = offset_of_first_quote("ab'c\"");
    EXPECT_TRUE(single.found);
    // The apostrophe at 2 comes before the double quote at 4; either kind ends the search.
    EXPECT_EQ(single.offset, 2u);
    const QuoteOffset none = offset_of_first_quote("no quote here");
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.offset, 13u);
}

}  // namespace
}  // namespace ts::xfa
