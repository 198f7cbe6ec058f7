/*
 * Checks measured sizes, caption extents, text placing and field names against figures worked out
 * by hand. Most tests parse a small template fragment, start a layout with a default page area and
 * call one function on its state. Fresh states keep the memo, call counter and names of one case
 * from reaching the next; the cache and naming tests share one state on purpose, because there the
 * order of calls is what is being tested.
 */
#include "xfa/content_measure.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

const XfaNode& first_child(const XfaTemplate& form) { return form.root.children.at(0); }

// Measures the first node of a fragment at depth 1 with a default style. The template is a local
// that lives through the call, as the node is passed by reference into it.
MeasuredSize measured(std::string_view node, double available = 200) {
    const XfaTemplate form = form_of(node);
    StartedLayout layout({default_page_area()});
    return measure_node(layout.state, first_child(form), available, StyleContext{}, 1);
}

TEST(MeasureNode, FieldHeights) {
    const struct {
        const char* field;
        double height;
    } cases[] = {
        {"<field><ui><textEdit multiLine=\"1\"/></ui><font size=\"10pt\"/></field>", 38.5},
        {"<field><ui><textEdit/></ui><font size=\"10pt\"/></field>", 15.5},
        {"<field><ui><textEdit multiLine=\"1\"><margin topInset=\"2pt\" bottomInset=\"3pt\"/>"
         "</textEdit></ui><font size=\"10pt\"/><margin topInset=\"1pt\" bottomInset=\"1pt\"/>"
         "</field>",
         38.5 + 5 + 2},
        {"<field><ui><checkButton/></ui><font size=\"8pt\"/></field>", 10},
        {"<field><ui><checkButton/></ui><font size=\"12pt\"/></field>", 13.8},
        {"<field><ui><checkButton size=\"20pt\"/></ui><font size=\"12pt\"/></field>", 20},
        {"<field h=\"30pt\" minH=\"40pt\"/>", 40},
        // A caption above adds its reserve; a reserve of 0 adds nothing.
        {"<field><ui><textEdit/></ui><font size=\"10pt\"/><caption reserve=\"12pt\" "
         "placement=\"top\"><value><text>Name</text></value></caption></field>",
         27.5},
        {"<field><ui><textEdit/></ui><font size=\"10pt\"/><caption reserve=\"0pt\" "
         "placement=\"top\"><value><text>Name</text></value></caption></field>",
         15.5},
    };
    for (const auto& c : cases) {
        const MeasuredSize size = measured(c.field);
        EXPECT_NEAR(size.h, c.height, 1e-9) << c.field;
        // None of the fields declares a width, so each takes the whole 200 on offer.
        EXPECT_NEAR(size.w, 200, 1e-9) << c.field;
    }
}

TEST(MeasureNode, MultiLineValueFromTheTemplate) {
    // Courier 10 at an inner width of 60 - 4: two words of five a line at most.
    const MeasuredSize size = measured(
        "<field><ui><textEdit multiLine=\"1\"/></ui><font typeface=\"Courier\" size=\"10pt\"/>"
        "<value><text>aaaa bbbb cccc dddd eeee ffff</text></value></field>",
        60);
    EXPECT_NEAR(size.h, 5 * 11.5 + 4, 1e-9);
}

TEST(MeasureNode, PictureDrawsKeepTheirAspect) {
    // A 200 by 100 PNG header in base64.
    const std::string png = "iVBORw0KGgoAAAANSUhEUgAAAMgAAABkCAIAAAAAAAAA";
    // The inner width of 50 is scaled by 100 / 200, which gives 25.
    const MeasuredSize picture = measured(
        "<draw><value><image contentType=\"image/png\">" + png + "</image></value></draw>", 50);
    EXPECT_NEAR(picture.h, 25, 1e-9);
    // These bytes give no usable picture size, so the height falls back to the inner width.
    const MeasuredSize unknown = measured(
        "<draw><value><image contentType=\"image/png\">AAECAwQF</image></value></draw>", 50);
    EXPECT_NEAR(unknown.h, 50, 1e-9);
}

TEST(MeasureNode, ContainerWidthsByLayout) {
    // Two draws of equal height, so that width and height show directly whether they stand side by
    // side, wrap or stack.
    const auto two = [](std::string_view layout, double first, double second) {
        return fmt::format(
            "<subform layout=\"{}\"><draw w=\"{}pt\" h=\"5pt\"/><draw w=\"{}pt\" h=\"5pt\"/>"
            "</subform>",
            layout, first, second);
    };
    EXPECT_NEAR(measured(two("lr-tb", 50, 100), 200).w, 150, 1e-9);
    // 150 + 100 is more than 200, so the row wraps and the subform takes the full width instead of
    // the sum.
    EXPECT_NEAR(measured(two("lr-tb", 150, 100), 200).w, 200, 1e-9);
    EXPECT_NEAR(measured(two("tb", 50, 80), 200).w, 80, 1e-9);
    // Stacked, the two heights of 5 add up.
    EXPECT_NEAR(measured(two("tb", 50, 80), 200).h, 10, 1e-9);
    // Wrapped onto two lines, the height is also 10, though the layout is a flowing one.
    EXPECT_NEAR(measured(two("lr-tb", 150, 100), 200).h, 10, 1e-9);
    // Positioned children: the largest right edge, anchors counted.
    EXPECT_NEAR(measured("<subform><draw x=\"20pt\" w=\"50pt\" h=\"5pt\"/><draw x=\"100pt\" "
                         "w=\"40pt\" h=\"30pt\" anchorType=\"topCenter\"/></subform>",
                         500)
                    .w,
                120, 1e-9);
}

// Watches the call counter, not the sizes alone, because a hit and a fresh measurement return the
// same figures. A hit costs exactly one call, as the children are not visited.
TEST(MeasureNode, RepeatedMeasurementsComeFromTheCache) {
    const XfaTemplate form = form_of(
        "<subform layout=\"tb\"><draw w=\"10pt\" h=\"5pt\"/><draw w=\"10pt\" "
        "h=\"5pt\"/></subform>");
    StartedLayout layout({default_page_area()});
    const MeasuredSize first = measure_node(layout.state, first_child(form), 100, {}, 1);
    // Covers the subform and its draws, which are visited once for the width and again for the
    // height.
    const std::uint64_t calls = layout.state.measure_calls;
    StyleContext elsewhere;
    elsewhere.som_path = "other[3]";  // the SOM path is not part of the key
    const MeasuredSize again = measure_node(layout.state, first_child(form), 100, elsewhere, 1);
    EXPECT_EQ(layout.state.measure_calls, calls + 1);
    EXPECT_EQ(again.h, first.h);
    // Another look is measured again, then cached too.
    StyleContext bigger;
    bigger.size = 12;
    measure_node(layout.state, first_child(form), 100, bigger, 1);
    // The hit above added 1, and the larger font costs as many calls as the first measurement did.
    EXPECT_EQ(layout.state.measure_calls, calls + 1 + calls);
    measure_node(layout.state, first_child(form), 100, bigger, 1);
    // Both looks are now stored under one key, so this is a hit and adds a single call.
    EXPECT_EQ(layout.state.measure_calls, calls + 2 + calls);
}

// Once the budget is spent, nodes measure as declared and nothing more can be placed.
TEST(MeasureNode, TheWorkBudgetGivesDeclaredSizesAndStopsPlacing) {
    const XfaTemplate form = form_of(
        "<subform layout=\"tb\" w=\"70pt\"><draw w=\"10pt\" h=\"5pt\"/></subform>"
        "<draw h=\"9pt\"/>");
    StartedLayout layout({default_page_area()});
    // Set by hand to exhaust the budget without doing the work.
    layout.state.measure_calls = 2'000'000;
    const MeasuredSize subform = measure_node(layout.state, form.root.children[0], 100, {}, 1);
    EXPECT_EQ(subform.w, 70);
    // The subform declares no height and its child is no longer visited, so the 5 of the draw
    // doesn't count.
    EXPECT_EQ(subform.h, 0);
    const MeasuredSize draw = measure_node(layout.state, form.root.children[1], 100, {}, 1);
    // Here the width is what is missing, and the available 100 stands in for it.
    EXPECT_EQ(draw.w, 100);
    EXPECT_EQ(draw.h, 9);
    const auto placed = place_item(layout.state, page_item::FilledRect{});
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.error().message(), "the form is nested too deeply to lay out");
    // A node deeper than 64 levels measures as declared.
    StartedLayout fresh({default_page_area()});
    // Uses a fresh state, so that only the depth of 65 can be the cause and not the spent budget.
    EXPECT_EQ(measure_node(fresh.state, form.root.children[0], 100, {}, 65).h, 0);
}

// Courier 10 is 6 wide per letter, so "Name" takes 4 * 6 + 2 = 26. The 21 letters of the longer
// caption would need 128 and are cut to 0.6 * 100 = 60. On top the extent is one line, 11.5. A
// reserve holds room without text and for an invisible caption, but not for a hidden one or on a
// button.
TEST(MeasureCaption, ExtentsByPlacement) {
    const auto caption = [](std::string_view attributes, std::string_view text) {
        return fmt::format(
            "<field><font typeface=\"Courier\" size=\"10pt\"/><caption {}><value><text>{}</text>"
            "</value></caption></field>",
            attributes, text);
    };
    const struct {
        std::string field;
        CaptionPlacement placement;
        double extent;
    } cases[] = {
        {caption("", "Name"), CaptionPlacement::Left, 26},
        {caption("placement=\"inline\"", "Name"), CaptionPlacement::Left, 26},
        {caption("placement=\"right\"", "A much longer caption"), CaptionPlacement::Right, 60},
        {caption("placement=\"top\"", "Name"), CaptionPlacement::Top, 11.5},
        {caption("reserve=\"30pt\"", ""), CaptionPlacement::Left, 30},
        {caption("", "  "), CaptionPlacement::None, 0},
        {caption("presence=\"hidden\" reserve=\"30pt\"", "Name"), CaptionPlacement::None, 0},
        {caption("presence=\"invisible\" reserve=\"30pt\"", "Name"), CaptionPlacement::Left, 30},
        {"<field><ui><button/></ui><caption reserve=\"30pt\"><value><text>Go</text></value>"
         "</caption></field>",
         CaptionPlacement::None, 0},
    };
    for (const auto& c : cases) {
        const XfaTemplate form = form_of(c.field);
        StartedLayout layout({default_page_area()});
        const XfaField& field = std::get<XfaField>(first_child(form).record);
        // measure_caption lays only the caption's own font over the style it is given, so the
        // field's Courier has to be resolved into that style first.
        const CaptionMeasure m =
            measure_caption(layout.state, field, 100, resolve_style(field.props, {}));
        EXPECT_EQ(m.placement, c.placement) << c.field;
        EXPECT_NEAR(m.extent, c.extent, 1e-9) << c.field;
    }
}

// Each case runs in a box 60 wide, where one line holds ten letters of Courier 10. Two words of
// five with a space need 66, which fits at 60 / 0.9 = 66.7 but not at 60 / 0.95 = 63.2.
TEST(PlaceDrawText, ShrinksToFitBetweenSevenAndNineTenths) {
    // Courier 10 lines of 11.5: the factor is the first whose height at
    // w / g fits h / g + 1.
    const struct {
        const char* text;
        double box_h;
        double size;
    } cases[] = {
        {"aaaaa", 20, 10},                                           // fits: no shrinking
        {"aaaaa aaaaa", 20, 9},                                      // one line from 60 / 0.9 wide
        {"aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa aaaaa", 20, 7},  // nothing fits
        {"aaaaa aaaaa", 3, 10},                                      // too low to shrink
    };
    for (const auto& c : cases) {
        StartedLayout layout({default_page_area()});
        StyleContext style;
        ASSERT_TRUE(place_draw_text(layout.state, XfaValue{std::string(c.text)},
                                    {100, 100, 60, c.box_h}, style, paragraph_format(style)));
        const auto texts = items_of<page_item::Text>(layout.state.pages[0]);
        ASSERT_FALSE(texts.empty()) << c.text;
        EXPECT_NEAR(texts[0]->size, c.size, 1e-9) << c.text;
        // The baseline lies 8.95 below the top at size 10 and has to shrink with the text: at size
        // 9 it is 8.055. An unscaled offset would fail here.
        EXPECT_NEAR(texts[0]->y, 100 + 8.95 * c.size / 10, 1e-9) << c.text;
    }
}

// Three underlined spaces give a line but no text item, and the run without underline gives only
// text, so two items remain. The line is 3 * 6 = 18 long, lies at 50 + 0.1 * 10 = 51 and is 0.06 *
// 10 = 0.6 thick.
TEST(PlaceTextLines, UnderlinesAndBlankRuns) {
    StartedLayout layout({default_page_area()});
    PlacedRun spaces;
    spaces.text = "   ";
    spaces.underline = true;
    spaces.size = 10;
    spaces.family = StandardFamily::Courier;
    spaces.x = 5;
    spaces.y = 50;
    PlacedRun plain = spaces;
    plain.text = "ab";
    plain.underline = false;
    ASSERT_TRUE(place_text_lines(layout.state, {spaces, plain}));
    const auto& items = layout.state.pages[0].items;
    ASSERT_EQ(items.size(), 2u);
    const auto& line = std::get<page_item::Line>(items[0]);
    EXPECT_NEAR(line.x2 - line.x1, 18, 1e-9);
    EXPECT_NEAR(line.y1, 51, 1e-9);
    EXPECT_NEAR(line.width, 0.6, 1e-9);
    EXPECT_EQ(std::get<page_item::Text>(items[1]).text, "ab");
}

// All uses share one state, so the rows depend on the ones before. "Sum_2" takes its name as a
// first use, which makes the second "Sum" skip to 3. "Total_2" was already handed out to a
// "Total", so it is numbered in turn as "Total_2_2".
TEST(UniqueFieldName, NumbersLaterUsesAndSkipsTakenNames) {
    StartedLayout layout({default_page_area()});
    const struct {
        const char* name;
        const char* unique;
    } uses[] = {
        {"Total", "Total"}, {"Total", "Total_2"},     {"Total", "Total_3"}, {"a.b", "a_b"},
        {"   ", "field"},   {"x\x01y", "xy"},         {"Sum", "Sum"},       {"Sum_2", "Sum_2"},
        {"Sum", "Sum_3"},   {"Total_2", "Total_2_2"},
    };
    for (const auto& u : uses) EXPECT_EQ(unique_field_name(layout.state, u.name), u.unique);
}

// The same rule through a whole layout: the third field would be the second use of "Total", finds
// "Total_2" taken by a real field and becomes "Total_3".
TEST(UniqueFieldName, AFieldNamedLikeANumberedUseStaysUnique) {
    const LaidOutForm form = laid_out(
        form_of("<field name=\"Total\" w=\"50pt\" h=\"12pt\"/><field name=\"Total_2\" w=\"50pt\" "
                "h=\"12pt\"/><field name=\"Total\" w=\"50pt\" h=\"12pt\"/>"));
    std::vector<std::string> names;
    for (const FieldBox* field : fields_of(form)) names.push_back(field->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Total", "Total_2", "Total_3"}));
}

TEST(ResolveEmbeddedText, PageNumbersCountsAndFieldValues) {
    XfaTemplate form =
        form_of("<field id=\"f\" name=\"f\"><value><text>value</text></value></field>");
    // One field of each kind, so that a page number and a page count can be told apart by id.
    form.page_number_fields = {{"n", PageNumberKind::PageNumber}, {"c", PageNumberKind::PageCount}};
    std::vector<XfaPageArea> areas = {default_page_area()};
    LayoutState state;
    // The state points to the form and the areas, so both are declared before it and outlive it.
    state.form = &form;
    state.page_areas = &areas;
    state.page_area_uses = {0};
    // Field values are found only among the collected defaults, so this has to come before "f" is
    // resolved.
    collect_field_defaults(form.root.children, state.field_defaults, 0);
    ASSERT_TRUE(start_page(state, 0));
    // The second page makes the current number 2, which a fixed answer of 1 would not match.
    ASSERT_TRUE(start_page(state, 0));
    EXPECT_EQ(resolve_embedded_text(state, "n"), "2");
    // The count stays a mark even though two pages exist at this point.
    EXPECT_EQ(resolve_embedded_text(state, "c"), kPageCountMark);
    EXPECT_EQ(resolve_embedded_text(state, "f"), "value");
    // An unknown name is not an error; it leaves an empty text.
    EXPECT_EQ(resolve_embedded_text(state, "nothing"), "");
}

}  // namespace
}  // namespace ts::xfa
