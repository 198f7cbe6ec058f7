// The filling overlay over the pages: values waiting for a fresh page
// image, the focus frame, the hover outline and the field highlight, and
// the rows of a list box under hostile layouts.
#include "ui/forms/form_fill_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/tool_frames.hpp"

namespace ts::ui {
namespace {

// Option i has the value "i" and the one-letter label "x", so a test names a selection by its
// index as text, and a drawn row costs exactly one glyph. The box is 60 points high and 200 wide,
// the side that counts once it is turned.
forms::FormField overlay_list_field(std::size_t options, forms::ListBoxLayout layout,
                                    std::vector<std::string> values = {}) {
    forms::FormField field;
    field.name = "choices";
    field.kind = forms::FieldKind::List;
    for (std::size_t i = 0; i < options; ++i) field.options.push_back({std::to_string(i), "x"});
    field.value = std::move(values);
    field.widgets.resize(1);
    field.widgets[0].page = 0;
    field.widgets[0].rect = {20, 100, 220, 160};  // 60 points high
    field.widgets[0].list_layout = layout;
    return field;
}

// Four rows of 13.8 take 55.2 of the 60 points and a fifth does not fit. Selecting "8" needs rows
// 5 to 8, so the first is 8 − 4 + 1 = 5. "2" and "8" together span seven rows, more than four, so
// the list starts at 2. A top index of 9 among ten options is pulled back to 10 − 4 = 6, which
// keeps the box full.
TEST(ListBoxRows, TheFirstRowKeepsTheSelectionInView) {
    const forms::ListBoxLayout standard{0, 2.0, 13.8, 12.0};
    const struct {
        const char* what;
        forms::ListBoxLayout layout;
        std::vector<std::string> values;
        std::uint64_t first, visible;
    } cases[] = {
        {"nothing selected", standard, {}, 0, 4},
        {"the selection shown", standard, {"2"}, 0, 4},
        {"the 9th scrolls to the last row", standard, {"8"}, 5, 4},
        {"a span too wide starts at its first", standard, {"2", "8"}, 2, 4},
        {"above the top index", {6, 2.0, 13.8, 12.0}, {"1"}, 1, 4},
        {"a top index past the end", {9, 2.0, 13.8, 12.0}, {}, 6, 4},
        {"a value without an option", standard, {"none"}, 0, 4},
        {"a zero row height", {0, 2.0, 0, 12.0}, {}, 0, 1},
        {"a negative row height", {0, 2.0, -3, 12.0}, {}, 0, 1},
        {"a row height that is not a number", {0, 2.0, NAN, 12.0}, {}, 0, 1},
        {"an endless row height", {0, 2.0, INFINITY, 12.0}, {}, 0, 1},
        {"a tiny row height", {0, 2.0, 1e-9, 12.0}, {}, 0, kMaxListRows},
    };
    // The visible count says how many rows would fit, not how many exist: with ten options the
    // tiny row height still reports kMaxListRows. Zero, negative, NaN and infinite heights must
    // come out as one row, since dividing by them gives no usable count.
    for (const auto& c : cases) {
        const forms::FormField field = overlay_list_field(10, c.layout, c.values);
        const ListRows rows = list_box_rows(field, field.widgets[0]);
        EXPECT_EQ(rows.first, c.first) << c.what;
        EXPECT_EQ(rows.visible, c.visible) << c.what;
    }
    forms::FormField turned = overlay_list_field(10, standard);
    // A quarter turn stacks the rows along the 200-point side: 14 rows take 193.2 points and a
    // 15th would need 207.
    turned.widgets[0].rotation = 90;  // 200 points across now count
    EXPECT_EQ(list_box_rows(turned, turned.widgets[0]).visible, 14u);
    turned.widgets[0].list_layout.reset();
    EXPECT_EQ(list_box_rows(turned, turned.widgets[0]).visible, 14u) << "the default layout";
}

// Drives the overlay through whole tool frames: a test fills in the fields, the stale set and the
// inputs, calls frame, and measures the returned draw list by colour. The colours are matched
// exactly, so a colour changed in the overlay has to be changed here too.
struct FillOverlay : ::testing::Test {
    testing::ToolFrames f;
    std::vector<forms::FormField> fields;
    std::set<std::pair<std::string, std::uint64_t>> stale;
    FormFillInputs inputs;
    const Color32 kBox{255, 255, 244, 255};
    const Color32 kInk{0, 0, 0, 255};
    // This is kFocus at an alpha of 204/255 = 0.8: 20, 115 and 230 become 16, 92 and 184.
    const Color32 kHover{16, 92, 184, 204};  // premultiplied
    const Color32 kFocus{20, 115, 230, 255};
    // This is kOutline at an alpha of 48/255: 110, 142 and 245 round to 21, 27 and 46.
    const Color32 kTint{21, 27, 46, 48};  // premultiplied
    const Color32 kRequired{227, 34, 34, 255};
    const Color32 kOutline{110, 142, 245, 255};

    void SetUp() override { f.lay_out({testing::page_of(300, 300)}); }

    // A field with one widget at (x0, y0)-(x1, y1) in page space; the page
    // is 300 high, so its top on the screen is 300 − y1.
    forms::FormField& add(std::string name, forms::FieldKind kind, std::array<double, 4> rect) {
        // The reference handed back points into the vector and holds until the next add or clear,
        // so finish with one field before adding another.
        forms::FormField& field = fields.emplace_back();
        field.name = std::move(name);
        field.kind = kind;
        field.widgets.resize(1);
        field.widgets[0].page = 0;
        field.widgets[0].rect = rect;
        return field;
    }
    ImDrawList& frame(std::optional<ViewPoint> pointer = std::nullopt) {
        // Set afresh on each call, because adding a field may have moved the vector's storage
        // since the last frame.
        inputs.fields = fields;
        inputs.stale = &stale;
        f.form_fill = &inputs;
        return f.frame(pointer, false);
    }
    static int vertices_of(const ImDrawList& draw, Color32 colour) {
        int n = 0;
        // A glyph is one quad of four vertices, so this sum divided by four is the number of
        // glyphs in that colour.
        for (const ImDrawVert& v : draw.VtxBuffer) n += v.col == to_imgui(colour);
        return n;
    }
    ViewRect on_screen(ViewRect r) const {
        return {r.min_x + f.origin.x, r.min_y + f.origin.y, r.max_x + f.origin.x,
                r.max_y + f.origin.y};
    }
};

TEST_F(FillOverlay, AStaleValueIsDrawnOverItsWidgetByKind) {
    inputs.filling = true;
    forms::FormField& text = add("name", forms::FieldKind::Text, {20, 240, 120, 260});
    text.value = {"abc"};
    // The grey level 0 makes the text black, which is what lets kInk find its glyphs.
    text.default_appearance = "/Helv 10 Tf 0 g";
    EXPECT_FALSE(testing::colour_bounds(frame(), kBox)) << "nothing is stale yet";

    stale.insert({"name", 0});
    const ImDrawList& drawn = frame();
    const auto box = testing::filled_bounds(drawn, kBox);
    ASSERT_TRUE(box);
    EXPECT_TRUE(testing::near(*box, on_screen({20, 40, 120, 60}), 1.0f));
    // The one-point outline lies around the fill, the fill one point in.
    const auto outline = testing::filled_bounds(drawn, Color32{180, 180, 180, 255});
    ASSERT_TRUE(outline);
    EXPECT_TRUE(testing::near(*outline, on_screen({20, 40, 120, 60}), 0.01f));
    EXPECT_TRUE(testing::near(*testing::colour_bounds(drawn, kBox), on_screen({21, 41, 119, 59})));
    const int plain = vertices_of(drawn, kInk);
    EXPECT_EQ(plain, 3 * 4) << "three glyphs";

    // Six characters of eight bytes show six bullets.
    text.flags = forms::kFlagPassword;
    // Counting bytes would give 8 × 4 = 32 vertices instead of 24. A hex escape takes in every hex
    // digit after it, so a letter from a to f straight after one would change the bytes.
    text.value = {"p\xC3\xA4ss\xC3\xA9x"};
    EXPECT_EQ(vertices_of(frame(), kInk), 6 * 4);

    // The set stays non-empty, so a missing box shows that entries are matched to their widget.
    stale.insert({"other page", 1});
    stale.erase({"name", 0});
    EXPECT_FALSE(testing::colour_bounds(frame(), kBox)) << "an entry of another field or page";
}

TEST_F(FillOverlay, ACheckBoxShowsItsTickUnlessOffAndARadioItsDot) {
    inputs.filling = true;
    forms::FormField& check = add("agree", forms::FieldKind::CheckBox, {20, 240, 40, 260});
    stale.insert({"agree", 0});
    const struct {
        std::vector<std::string> value;
        bool ink;
    } checks[] = {{{"Off"}, false}, {{}, false}, {{""}, false}, {{"Yes"}, true}, {{"On"}, true}};
    // "Off", an empty string and no value count as unticked, and another name ticks the box even
    // though this widget has no on state set. The box is drawn in both cases, as it has to cover
    // the old image.
    for (const auto& c : checks) {
        check.value = c.value;
        const ImDrawList& drawn = frame();
        EXPECT_TRUE(testing::colour_bounds(drawn, kBox));
        EXPECT_EQ(vertices_of(drawn, kInk) > 0, c.ink) << (c.value.empty() ? "" : c.value[0]);
    }
    // This ends the life of the field that check refers to, so check must not be used below.
    fields.clear();
    forms::FormField& radio = add("size", forms::FieldKind::Radio, {20, 240, 40, 260});
    radio.widgets[0].on_state = "L";
    stale = {{"size", 0}};
    const struct {
        std::vector<std::string> value;
        bool dot;
    } radios[] = {{{"L"}, true}, {{"M"}, false}, {{}, false}};
    // A radio button compares the value with its own on state, so "M" leaves it without a dot. A
    // quarter of the 20-point side is a radius of 5, hence a dot 10 across.
    for (const auto& c : radios) {
        radio.value = c.value;
        const auto dot = testing::colour_bounds(frame(), kInk);
        EXPECT_EQ(dot.has_value(), c.dot);
        if (dot) {
            EXPECT_NEAR(dot->width(), 10.0f, 1.5f) << "a quarter of the side as radius";
        }
    }
}

TEST_F(FillOverlay, TheHoverOutlineOnlyOnEditableFieldsNotWaitingAndTheFocusFrame) {
    inputs.filling = true;
    add("text", forms::FieldKind::Text, {20, 240, 120, 260});
    const ViewPoint over{70, 50};  // inside the widget, content coordinates
    // The outline stands one point outside the widget, from 20 − 1 = 19 to 120 + 1 = 121; the
    // focus frame checked below stands three points outside, from 17 to 123.
    const auto hover = testing::colour_bounds(frame(over), kHover);
    ASSERT_TRUE(hover);
    EXPECT_TRUE(testing::near(*hover, on_screen({19, 39, 121, 61}), 1.1f)) << "outside the widget";
    EXPECT_FALSE(testing::colour_bounds(frame(ViewPoint{200, 200}), kHover)) << "pointer elsewhere";

    const struct {
        const char* what;
        forms::FieldKind kind;
        std::uint32_t flags;
        bool stale;
    } none[] = {
        {"a push button", forms::FieldKind::PushButton, 0, false},
        {"a signature", forms::FieldKind::Signature, 0, false},
        {"read-only", forms::FieldKind::Text, forms::kFlagReadOnly, false},
        {"waiting for its image", forms::FieldKind::Text, 0, true},
    };
    // Each case sets the kind, the flags and the stale set anew, so none builds on the one before;
    // the field is put back to editable text afterwards for the focus checks.
    for (const auto& c : none) {
        fields[0].kind = c.kind;
        fields[0].flags = c.flags;
        stale.clear();
        if (c.stale) stale.insert({"text", 0});
        EXPECT_FALSE(testing::colour_bounds(frame(over), kHover)) << c.what;
    }
    fields[0].kind = forms::FieldKind::Text;
    fields[0].flags = 0;
    stale.clear();
    inputs.focus = FieldStop{"text", 0, 0};
    const auto focus = testing::colour_bounds(frame(), kFocus);
    ASSERT_TRUE(focus);
    EXPECT_TRUE(testing::near(*focus, on_screen({17, 37, 123, 63}), 1.1f));
    inputs.focus = FieldStop{"text", 1, 0};
    EXPECT_FALSE(testing::colour_bounds(frame(), kFocus)) << "another widget of the field";
    inputs.filling = false;
    inputs.focus = FieldStop{"text", 0, 0};
    EXPECT_FALSE(testing::colour_bounds(frame(over), kFocus)) << "Prepare Form draws its own";
    EXPECT_FALSE(testing::colour_bounds(frame(over), kHover));
}

TEST_F(FillOverlay, TheHighlightTintsEveryShownWidgetAndOutlinesRequiredOnesInRed) {
    add("plain", forms::FieldKind::Text, {20, 240, 120, 260}).flags = forms::kFlagReadOnly;
    add("needed", forms::FieldKind::Text, {20, 140, 120, 160}).flags = forms::kFlagRequired;
    add("hidden", forms::FieldKind::Text, {200, 20, 280, 40}).widgets[0].hidden = true;
    EXPECT_FALSE(testing::colour_bounds(frame(), kTint)) << "off";
    // The tint does not depend on filling, unlike the hover outline and the focus frame.
    for (const bool filling : {true, false}) {
        inputs.filling = filling;
        inputs.highlight = true;
        const ImDrawList& drawn = frame();
        // On the screen the shown widgets lie at 40–60 and 140–160, so their union runs from 40 to
        // 160. The hidden one would lie at 260–280, 200–280 across, and would stretch it.
        const auto tint = testing::filled_bounds(drawn, kTint);
        ASSERT_TRUE(tint);
        EXPECT_TRUE(testing::near(*tint, on_screen({20, 40, 120, 160}), 1.0f))
            << "both shown widgets, not the hidden one";
        const auto red = testing::colour_bounds(drawn, kRequired);
        ASSERT_TRUE(red);
        EXPECT_TRUE(testing::near(*red, on_screen({20, 140, 120, 160}), 1.0f));
        // The blue bounds end with the first field: on the required field red replaces the blue
        // outline and is not added to it.
        const auto blue = testing::colour_bounds(drawn, kOutline);
        ASSERT_TRUE(blue) << "the read-only field keeps its outline";
        EXPECT_TRUE(testing::near(*blue, on_screen({20, 40, 120, 60}), 1.0f));
    }
}

TEST_F(FillOverlay, AHostileListLayoutDrawsAtMostItsVisibleRows) {
    inputs.filling = true;
    stale.insert({"choices", 0});
    const auto ink_for = [&](std::size_t options, forms::ListBoxLayout layout) {
        fields = {overlay_list_field(options, layout)};
        return vertices_of(frame(), kInk);
    };
    const int four = ink_for(10, {0, 2.0, 13.8, 12.0});
    EXPECT_EQ(four, 4 * 4) << "four rows of one glyph";
    // A row height of 1e-9 would let 60 billion rows fit, so the cap decides: 10,000 rows, 40,000
    // vertices.
    const int tiny = ink_for(20'000, {0, 2.0, 1e-9, 12.0});
    EXPECT_EQ(tiny, int(kMaxListRows) * 4);
    EXPECT_EQ(ink_for(40'000, {0, 2.0, 1e-9, 12.0}), tiny) << "no more for more options";
    // list_box_rows still answers one visible row for these heights, yet nothing may be drawn for
    // it.
    for (const double height : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_EQ(ink_for(10'000, {0, 2.0, height, 12.0}), 0) << height;
}

}  // namespace
}  // namespace ts::ui
