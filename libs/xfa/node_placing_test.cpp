/*
 * Lays small template fragments onto a page and checks the lines and fills that come out, and also
 * checks column and row measuring. Most tests build a Placed, which parses the fragment and runs
 * place_node in its constructor, so the page is ready once the object exists. Rectangles are
 * recognised by their position in the page's item list, four lines each, so the order in which
 * edges are drawn matters to the checks.
 */
#include "xfa/node_placing.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

// Owns the layout and the parsed form, so the reference from page() holds only while this object
// lives. The fragment's first node is placed; at(0) throws if there is none.
struct Placed {
    StartedLayout layout{{default_page_area()}};
    XfaTemplate form;

    Placed(std::string_view node, LayoutRect rect) : form(form_of(node)) {
        // Fatal GoogleTest assertions cannot be used in a constructor, so a failed placement is
        // recorded and the test carries on.
        EXPECT_TRUE(place_node(layout.state, form.root.children.at(0), rect, {}, 1, 0));
    }
    const LaidOutPage& page() const { return layout.state.pages[0]; }
};

std::string box(double w, double h, std::string_view attributes = "") {
    return fmt::format(
        "<draw w=\"{}pt\" h=\"{}pt\" {}><value><rectangle><edge/></rectangle>"
        "</value></draw>",
        w, h, attributes);
}

std::vector<std::pair<double, double>> rectangle_corners(const LaidOutPage& page) {
    std::vector<std::pair<double, double>> out;
    // Each rectangle draw gives four edges; the top edge comes first.
    const auto lines = items_of<page_item::Line>(page);
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // round; an incomplete last group is left out.
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4)
        out.emplace_back(lines[i]->x1, lines[i + 3]->y1);
    return out;
}

TEST(PlaceNode, LineWrappingLeftAndRight) {
    const Placed rl("<subform layout=\"rl-tb\" w=\"250pt\">" + box(100, 10) + box(100, 10) +
                        box(100, 10) + "</subform>",
                    {0, 0, 250, 100});
    // From the right edge, 250 - 100 gives 150 and then 50; the third box has no room left for its
    // 100 and starts again at 150, 10 lower.
    EXPECT_EQ(rectangle_corners(rl.page()),
              (std::vector<std::pair<double, double>>{{150, 0}, {50, 0}, {150, 10}}));
    // A child wider than the line stays on an empty line; an overshoot of
    // 0.05 or less stays on the line.
    const Placed lr("<subform layout=\"lr-tb\">" + box(300, 10) + box(150.05, 10) + box(99.99, 10) +
                        "</subform>",
                    {0, 0, 250, 100});
    // The 300 wide box fills the first line alone. The next two add up to 250.04, which is 0.04
    // over, so both stay on the second line.
    EXPECT_EQ(rectangle_corners(lr.page()),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {150.05, 10}}));
}

TEST(TableColumnWidths, EvenSplitByTheWidestRow) {
    const XfaTemplate form = form_of(
        "<subform layout=\"table\"><subform layout=\"row\"><draw/><draw/></subform>"
        "<subform layout=\"row\"><draw/><draw/><draw/><draw/></subform></subform>"
        "<subform layout=\"table\" columnWidths=\"10pt 20pt\"/>");
    const auto& table = std::get<XfaSubform>(form.root.children[0].record);
    // The four-cell row sets the count, 200 / 4 = 50; the two-cell row has no say.
    EXPECT_EQ(table_column_widths(table, 200), (std::vector<double>{50, 50, 50, 50}));
    const auto& declared = std::get<XfaSubform>(form.root.children[1].record);
    EXPECT_EQ(table_column_widths(declared, 200), (std::vector<double>{10, 20}));
}

TEST(MeasureRow, SpansAndCellsPastTheColumns) {
    const XfaTemplate form = form_of(
        "<subform layout=\"row\"><draw colSpan=\"2\" h=\"5pt\"/><draw h=\"30pt\"/>"
        "<draw w=\"15pt\" h=\"5pt\"/><draw h=\"5pt\"/><margin topInset=\"1pt\" "
        "bottomInset=\"2pt\"/></subform>");
    const auto& row = std::get<XfaSubform>(form.root.children[0].record);
    StartedLayout layout({default_page_area()});
    const RowMeasure m = measure_row(layout.state, row, {10, 20, 30}, 100, {}, 1);
    ASSERT_EQ(m.cells.size(), 4u);
    EXPECT_EQ(m.cells[0].w, 30);  // two columns
    EXPECT_EQ(m.cells[1].x, 30);
    EXPECT_EQ(m.cells[1].w, 30);
    EXPECT_EQ(m.cells[2].w, 15);  // past the columns: its own w
    EXPECT_EQ(m.cells[3].x, 75);
    EXPECT_EQ(m.cells[3].w, 25);  // the rest of the width
    // The tallest cell, 30, plus the insets 1 and 2.
    EXPECT_EQ(m.height, 33);
}

TEST(PlaceRow, EveryCellTakesTheFullRowHeight) {
    // The rect is 40 high but the tallest box asks for 30, so the check tells the height handed in
    // from the measured one.
    const Placed row("<subform layout=\"row\">" + box(0, 5) + box(0, 30) + "</subform>",
                     {0, 0, 100, 40});
    const auto lines = items_of<page_item::Line>(row.page());
    ASSERT_EQ(lines.size(), 8u);
    // The left edge of each rectangle runs the full 40 points.
    EXPECT_NEAR(lines[3]->y2 - lines[3]->y1, 40, 1e-9);
    EXPECT_NEAR(lines[7]->y2 - lines[7]->y1, 40, 1e-9);
}

TEST(DrawBox, EdgesClampedAndStyled) {
    const struct {
        const char* edge;
        std::size_t lines;
        double width;
        bool dashed;
        XfaColor colour;
    } cases[] = {
        {"<edge thickness=\"50pt\"/>", 4, 20, false, {0, 0, 0}},
        {"<edge thickness=\"0.05pt\"/>", 4, 0.1, false, {0, 0, 0}},
        {"<edge thickness=\"0pt\"/>", 0, 0, false, {0, 0, 0}},
        {"<edge presence=\"invisible\"/>", 0, 0, false, {0, 0, 0}},
        {"<edge stroke=\"raised\"/>", 4, 0.5, false, {0.55, 0.55, 0.55}},
        {"<edge stroke=\"dotted\"/>", 4, 0.5, true, {0, 0, 0}},
        {"<edge stroke=\"dashDot\"/>", 4, 0.5, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Placed placed(fmt::format("<subform><border>{}<fill><color value=\"255,0,0\"/></fill>"
                                        "</border></subform>",
                                        c.edge),
                            {10, 20, 100, 50});
        const auto fills = items_of<page_item::FilledRect>(placed.page());
        ASSERT_EQ(fills.size(), 1u) << c.edge;
        EXPECT_EQ(fills[0]->colour, (XfaColor{1, 0, 0}));
        const auto lines = items_of<page_item::Line>(placed.page());
        ASSERT_EQ(lines.size(), c.lines) << c.edge;
        if (lines.empty()) continue;
        EXPECT_NEAR(lines[0]->width, c.width, 1e-9) << c.edge;
        // A width of 20 puts the top line at 20 + 10 = 30, one of 0.5 at 20.25, so the stroke
        // stays inside the rect.
        EXPECT_NEAR(lines[0]->y1, 20 + c.width / 2, 1e-9) << c.edge;  // inset by half
        EXPECT_EQ(lines[0]->dashed, c.dashed) << c.edge;
        EXPECT_EQ(lines[0]->colour, c.colour) << c.edge;
    }
}

TEST(PlaceNode, DrawLinesAndInvisibleBlocks) {
    const Placed dotted(
        "<draw w=\"100pt\" h=\"50pt\"><value><line slope=\"/\"><edge stroke=\"dotted\"/></line>"
        "</value></draw>",
        {0, 0, 100, 50});
    const auto lines = items_of<page_item::Line>(dotted.page());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->dashed);  // a dotted draw line is drawn solid
    EXPECT_EQ(lines[0]->y1, 50);     // rising from the bottom-left corner
    EXPECT_EQ(lines[0]->y2, 0);

    const Placed invisible(
        "<subform presence=\"invisible\"><border><edge/></border>" + box(10, 10) + "</subform>",
        {0, 0, 100, 50});
    // The inner box has no presence of its own, yet the parent's setting keeps it off the page
    // along with the border.
    EXPECT_TRUE(invisible.page().items.empty());
}

TEST(PlaceNode, TbBlockStacksRepeatsPastTheArea) {
    const Placed stacked(
        "<subform layout=\"tb\"><subform name=\"r\" w=\"10pt\" h=\"300pt\">"
        "<occur min=\"3\" max=\"3\"/><border><edge/></border></subform></subform>",
        {0, 700, 100, 900});
    const auto lines = items_of<page_item::Line>(stacked.page());
    ASSERT_EQ(lines.size(), 12u);
    // Index 8 opens the third copy's group of four: two copies of 300 lie above it, and 0.25 is
    // half the default thickness of 0.5. All twelve lines are on the first page, so no page break
    // was made.
    EXPECT_NEAR(lines[8]->y1, 700 + 600 + 0.25, 1e-9);
}

}  // namespace
}  // namespace ts::xfa
