/*
 * Lays out small forms from their markup and checks what reaches the pages: how often subforms
 * repeat, where rows and breaks open new pages, and what is left out or refused. The helpers build
 * data and markup in which each instance carries one field or text, so counting those items counts
 * the instances. Most tests run the complete layout through laid_out rather than calling
 * flow_subform directly. Expected positions rest on a content area that starts at y 36 and is 720
 * high.
 */
#include "xfa/container_flow.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

// Each Items element is one row, and its value is its index, so a test can tell which rows were
// kept.
std::string rows_data(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += fmt::format("<Items><v>{}</v></Items>", i);
    return "<form1>" + rows + "</form1>";
}

// The subform has no height, so it flows and repeats through flow_subform; the occur element is
// the one thing that varies.
std::string items_subform(std::string_view occur) {
    return fmt::format(
        "<subform name=\"Items\" layout=\"tb\">{}<field name=\"v\" w=\"100pt\" h=\"10pt\"/>"
        "</subform>",
        occur);
}

// Index 49 is the last row kept. Its value shows that the first 50 rows are used, and its path
// shows that the index counts up with the instances.
TEST(FlowSubform, InstancesFromDataAreCutAtFifty) {
    const XfaDataNode data = layout_data_of(rows_data(120));
    const LaidOutForm form = laid_out(form_of(items_subform("<occur max=\"-1\"/>")), &data);
    const auto fields = fields_of(form);
    ASSERT_EQ(fields.size(), 50u);
    EXPECT_EQ(fields[49]->som_path, "form1[0].Items[49].v[0]");
    EXPECT_EQ(fields[49]->value, "49");
    EXPECT_EQ(form.warnings,
              (std::vector<std::string>{"Items: the data holds 120 rows; only the first 50 are "
                                        "laid out (calculations see those)"}));
    EXPECT_EQ(form.field_count, 50u);
}

// Without data, initial sets the count when given, else min does. With data, the three rows are
// raised to min and cut to max, so min 5 gives 5 and max 2 gives 2.
TEST(FlowSubform, InstanceCounts) {
    const XfaDataNode data = layout_data_of(rows_data(3));
    const struct {
        std::string occur;
        bool with_data;
        std::size_t fields;
        // Expected only where rows of the data are dropped by the limit; filling up to min is
        // silent.
        bool warned;
    } cases[] = {
        {"<occur max=\"-1\"/>", true, 3, false},
        {"<occur max=\"2\"/>", true, 2, true},
        {"<occur max=\"1\"/>", true, 1, false},  // the data does not count
        {"<occur initial=\"4\" max=\"-1\"/>", false, 4, false},
        {"<occur min=\"0\" initial=\"0\" max=\"-1\"/>", false, 0, false},
        {"<occur min=\"0\" max=\"-1\"/>", false, 0, false},
        {"<occur min=\"2\" max=\"-1\"/>", false, 2, false},
        {"<occur min=\"5\" max=\"-1\"/>", true, 5, false},  // the data holds fewer
        {"<occur min=\"0\" max=\"-1\"/>", true, 3, false},
    };
    for (const auto& c : cases) {
        const LaidOutForm form =
            laid_out(form_of(items_subform(c.occur)), c.with_data ? &data : nullptr);
        // Each instance holds exactly one field, so the number of fields is the number of
        // instances.
        EXPECT_EQ(fields_of(form).size(), c.fields) << c.occur;
        EXPECT_EQ(!form.warnings.empty(), c.warned) << c.occur;
    }
}

// Subforms of the default positioned layout are blocks in their parent's
// flow, in a positioned parent and on a page area alike; each instance is
// laid out, none when the author's min is 0 and there is no data.
TEST(FlowSubform, BlockInstanceCounts) {
    // Holds a draw and a field, so that both kinds of content can be counted. The tag is a
    // parameter because a subformSet must follow the same counts.
    const auto block = [](std::string_view tag, std::string_view occur) {
        return fmt::format(
            "<{0} name=\"Hint\">{1}<draw name=\"t\" w=\"100pt\" h=\"10pt\"><value><text>"
            "You should not see this</text></value></draw><field name=\"f\" y=\"10pt\" "
            "w=\"100pt\" h=\"10pt\"/></{0}>",
            tag, occur);
    };
    // Puts the block on the page area itself, outside the flow of the root subform.
    const auto on_page = [](std::string_view content) {
        return fmt::format("<pageSet><pageArea name=\"P\">{}</pageArea></pageSet>", content);
    };
    const struct {
        std::string root_inner;
        std::string root_layout;
        std::size_t instances;
    } cases[] = {
        {block("subform", "<occur min=\"0\" max=\"-1\"/>"), "tb", 0},
        {block("subform", "<occur min=\"2\" max=\"-1\"/>"), "tb", 2},
        {block("subform", ""), "tb", 1},
        {block("subformSet", "<occur min=\"0\" max=\"-1\"/>"), "tb", 0},
        {block("subform", "<occur min=\"0\" max=\"-1\"/>"), "position", 0},
        {block("subform", "<occur min=\"2\" max=\"-1\"/>"), "position", 2},
        {on_page(block("subform", "<occur min=\"0\"/>")), "tb", 0},
        {on_page(block("subform", "<occur min=\"2\"/>")), "tb", 2},
    };
    for (const auto& c : cases) {
        const LaidOutForm form = laid_out(
            form_of(c.root_inner, fmt::format("name=\"form1\" layout=\"{}\"", c.root_layout)));
        const std::string label = c.root_layout + " " + c.root_inner;
        EXPECT_EQ(fields_of(form).size(), c.instances) << label;
        std::size_t hidden_texts = 0;
        // The texts are counted as well as the fields, since a block with no instances must not
        // leave its drawn text behind either.
        for (const page_item::Text* text : items_of<page_item::Text>(form)) {
            hidden_texts += text->text.find("should not see") != std::string::npos;
        }
        EXPECT_EQ(hidden_texts, c.instances) << label;
    }
}

// Builds a table with one column. Equal min and max fix the number of rows without any data, and
// the header row is added only when it is also named as the overflow leader.
std::string table_rows(int rows, double height, bool leader) {
    std::string text = "<subform name=\"t\" layout=\"table\" columnWidths=\"100pt\">";
    if (leader) {
        text += "<overflow leader=\"hdr\"/><subform name=\"hdr\" layout=\"row\">" +
                text_draw("Header", "h=\"20pt\"") + "</subform>";
    }
    text += fmt::format(
        "<subform name=\"r\" layout=\"row\"><occur min=\"{0}\" max=\"{0}\"/>{1}"
        "</subform></subform>",
        rows, text_draw("Row", fmt::format("h=\"{}pt\"", height)));
    return text;
}

// Keeps the order in which the items were drawn, so the first entry shows what was placed first on
// the page.
std::vector<std::string> page_texts(const LaidOutPage& page) {
    std::vector<std::string> out;
    for (const auto* text : items_of<page_item::Text>(page)) out.push_back(text->text);
    return out;
}

// The first page holds the header and 35 rows, 36 times 20 points. The other 5 rows follow a
// repeated header, which makes 6 texts on the second page.
TEST(FlowSubform, RowsMoveOnWithTheirLeader) {
    // 36 rows of 20 fill 720 points; a header makes the 36th move on.
    const LaidOutForm form = laid_out(form_of(table_rows(40, 20, true)));
    ASSERT_EQ(form.pages.size(), 2u);
    const auto first = page_texts(form.pages[0]);
    const auto second = page_texts(form.pages[1]);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first.front(), "Header");
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second.front(), "Header");
    const auto header = items_of<page_item::Text>(form.pages[1]).front();
    EXPECT_NEAR(header->y, 36 + 8.95, 1e-9);

    // A leader that overflows itself is not repeated.
    const std::string leader_only =
        "<subform layout=\"table\" columnWidths=\"100pt\"><overflow leader=\"hdr\"/>"
        "<subform name=\"hdr\" layout=\"row\"><occur min=\"40\" max=\"40\"/>" +
        text_draw("H", "h=\"20pt\"") + "</subform></subform>";
    const LaidOutForm alone = laid_out(form_of(leader_only));
    ASSERT_EQ(alone.pages.size(), 2u);
    EXPECT_EQ(page_texts(alone.pages[1]).size(), 4u);
}

// The first row runs past the fresh area but is placed there whole. That marks the area as used,
// so the second row moves on once and is placed the same way, without being split or moved
// further.
TEST(FlowSubform, RowTallerThanAnAreaIsPlacedOnce) {
    const LaidOutForm form = laid_out(form_of(table_rows(2, 1000, false)));
    ASSERT_EQ(form.pages.size(), 2u);
    EXPECT_EQ(page_texts(form.pages[0]).size(), 1u);
    EXPECT_EQ(page_texts(form.pages[1]).size(), 1u);
}

// The first subform starts on a fresh page and its break is skipped. In the doubled form the
// second one finds the page in use, so its break opens page two.
TEST(FlowSubform, BreakBeforeOnAFreshPageAddsNoPage) {
    const std::string broken = "<subform layout=\"tb\"><breakBefore targetType=\"pageArea\"/>" +
                               text_draw("x", "w=\"10pt\" h=\"10pt\"") + "</subform>";
    EXPECT_EQ(laid_out(form_of(broken)).pages.size(), 1u);
    EXPECT_EQ(laid_out(form_of(broken + broken)).pages.size(), 2u);
    // A target named as a content area still opens a new page.
    const std::string content = "<subform layout=\"tb\"><break before=\"contentArea\"/>" +
                                text_draw("x", "w=\"10pt\" h=\"10pt\"") + "</subform>";
    EXPECT_EQ(laid_out(form_of(broken + content)).pages.size(), 2u);
}

TEST(FlowSubform, DeeperThanSixtyFourLevelsIsLeftOut) {
    const auto nest = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<subform layout=\"tb\">";
        text += text_draw("deep", "w=\"100pt\" h=\"12pt\"");
        for (int i = 0; i < levels; ++i) text += "</subform>";
        return text;
    };
    // The root is depth 0: 63 subforms below it put the draw at depth 64.
    EXPECT_EQ(items_of<page_item::Text>(laid_out(form_of(nest(63)))).size(), 1u);
    // One level more puts the draw at depth 65. It is dropped without an error or a warning, so
    // only the missing text shows it.
    const LaidOutForm deeper = laid_out(form_of(nest(64)));
    EXPECT_TRUE(items_of<page_item::Text>(deeper).empty());
    EXPECT_TRUE(deeper.warnings.empty());
}

// An invisible subform that flows loses its border but still shows its children, so the text is
// found and no line is.
TEST(FlowSubform, InvisibleSubforms) {
    const std::string children = text_draw("a", "w=\"100pt\" h=\"10pt\"");
    const LaidOutForm flowing =
        laid_out(form_of("<subform layout=\"tb\" presence=\"invisible\"><border><edge/></border>" +
                         children + "</subform>"));
    EXPECT_EQ(page_texts(flowing.pages[0]), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(items_of<page_item::Line>(flowing).empty());

    // With a fixed height the subform is placed as a block and its children are not drawn, yet it
    // keeps its room: the next text starts at 36 + 100 = 136.
    const LaidOutForm fixed =
        laid_out(form_of("<subform layout=\"tb\" h=\"100pt\" "
                         "presence=\"invisible\">" +
                         children + "</subform>" + text_draw("after", "w=\"100pt\" h=\"12pt\"")));
    const auto texts = items_of<page_item::Text>(fixed);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "after");
    EXPECT_NEAR(texts[0]->y, 136 + 8.95, 1e-9);
}

// The innermost subform is one point high, so the 2,500 instances take up only about 2,500 points,
// a few pages. The failure therefore comes from the number of items and not from the page limit.
TEST(FlowSubform, TooManyItemsFail) {
    // 50 rows of 50 instances of 200 lines each: 500,000 items.
    std::string cell;
    for (int i = 0; i < 200; ++i) cell += "<draw w=\"1pt\" h=\"1pt\"><value><line/></value></draw>";
    const std::string many =
        "<subform name=\"a\" layout=\"tb\"><occur min=\"50\" max=\"50\"/>"
        "<subform name=\"b\" layout=\"tb\"><occur min=\"50\" max=\"50\"/>"
        "<subform w=\"1pt\" h=\"1pt\">" +
        cell + "</subform></subform></subform>";
    EXPECT_EQ(layout_error(form_of(many)), "the form has too many objects to lay out");
}

}  // namespace
}  // namespace ts::xfa
