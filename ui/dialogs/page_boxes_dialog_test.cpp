// Set Page Boxes: the margins loaded from the page, when they are loaded
// again, the preview's geometry and place, and the box OK writes into a
// real file.
#include "ui/dialogs/page_boxes_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/pointer_drag.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// A Letter page whose other three boxes equal the MediaBox, so only the CropBox can have margins
// other than 0.
organize::PageBoxes boxes_with_crop(organize::BoxRect crop) {
    const organize::BoxRect media{0, 0, 612, 792};
    return {media, crop, media, media, media};
}

// The first table measures boxes in points. In its second row the right edge is 612 - 611.994 =
// 0.006 away, which rounds up to 0.01. The third row's crop box is larger than the page on every
// side, so each difference is negative and becomes 0. The second table goes the other way, from a
// typed value to points.
TEST(PageBoxesDialog, MarginsAreMeasuredFromTheMediaBoxRoundedAndNeverNegative) {
    const struct {
        organize::BoxRect crop;
        std::uint8_t kind;
        std::array<double, 4> margins;
    } cases[] = {
        {{10.004, 20, 600, 780}, 1, {10.0, 20.0, 12.0, 12.0}},
        {{10.006, 0.5, 611.994, 792}, 1, {10.01, 0.5, 0.01, 0.0}},
        {{-5, -5, 700, 800}, 1, {0, 0, 0, 0}},
        {{36, 36, 576, 756}, 0, {0, 0, 0, 0}},  // the MediaBox itself
        {{36, 36, 576, 756}, 3, {0, 0, 0, 0}},  // the TrimBox is the media box here
    };
    for (const auto& c : cases) {
        const auto margins = box_margins(boxes_with_crop(c.crop), c.kind);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(margins[i], c.margins[i]) << c.crop.x0 << " side " << i;
    }
    const struct {
        double shown;
        std::uint8_t unit;
        double points;
    } typed[] = {{1.0, 0, 72.0}, {25.4, 1, 72.0}, {2.54, 2, 72.0}, {10, 1, 28.3464566929},
                 {-3, 3, 0},     {-5, 1, 0},      {0.5, 3, 0.5},   {std::nan(""), 1, 0}};
    for (const auto& t : typed)
        EXPECT_NEAR(margin_in_points(t.shown, t.unit), t.points, 1e-9) << t.shown;
}

TEST(PageBoxesDialog, MarginsReloadOnOpeningOnAnotherPageOrBoxAndOtherwiseKeepTheEdit) {
    const std::vector<organize::PageBoxes> pages = {boxes_with_crop({10, 10, 602, 782}),
                                                    boxes_with_crop({20, 20, 592, 772})};
    // A state as constructed must count as not loaded, with the CropBox chosen; the first reload
    // below depends on both.
    PageBoxesDialogState state;
    state.boxes_unit = 3;
    reload_box_margins(state, 1, 0, pages);
    EXPECT_EQ(state.boxes_unit, 1) << "opening takes the Units preference";
    EXPECT_EQ(state.boxes_margins, (std::array<double, 4>{10, 10, 10, 10}));
    // Stands in for an edit by the user. The reload that follows has the same page and kind, so it
    // must touch neither the margin nor the unit.
    state.boxes_margins[0] = 50;
    state.boxes_unit = 2;
    reload_box_margins(state, 1, 0, pages);
    EXPECT_EQ(state.boxes_margins[0], 50) << "an edit on the same page stays";
    EXPECT_EQ(state.boxes_unit, 2);
    reload_box_margins(state, 1, 1, pages);
    EXPECT_EQ(state.boxes_margins, (std::array<double, 4>{20, 20, 20, 20}));
    // Only the kind changes here and the page stays 1, so this checks the kind as a reason of its
    // own to load.
    state.boxes_kind = 0;
    reload_box_margins(state, 1, 1, pages);
    EXPECT_EQ(state.boxes_margins, (std::array<double, 4>{}));
    state.boxes_margins = {5, 5, 5, 5};
    // Page 7 of two is stale but out of range, so the margins set just before must remain.
    reload_box_margins(state, 1, 7, pages);
    EXPECT_EQ(state.boxes_margins[0], 5) << "a page that does not exist loads nothing";
}

TEST(PageBoxesDialog, ThePreviewScalesTheLongerSideTo180AndInsetsTheBox) {
    // The preview reads only the MediaBox and the margins passed in, so the other boxes may stay
    // empty.
    organize::PageBoxes a4{{0, 0, 595, 842}, {0, 0, 595, 842}, {}, {}, {}};
    const BoxPreview whole = box_preview(a4, {0, 0, 0, 0}, 100, 50);
    EXPECT_NEAR(whole.page[2] - whole.page[0], 127.2, 0.05);
    EXPECT_FLOAT_EQ(whole.page[3] - whole.page[1], 180);
    // The left edge's and the right edge's distances from the square's left side add up to 200
    // only if the page is centred.
    EXPECT_NEAR(whole.page[0] - 100 + whole.page[2] - 100, 200, 1e-3) << "centred";
    // The square starts at y = 50 and the 180-high page leaves 20, half of it above: 60.
    EXPECT_FLOAT_EQ(whole.page[1], 60);
    ASSERT_TRUE(whole.box);
    EXPECT_EQ(*whole.box, whole.page) << "zero margins sit on the page outline";

    const double s = 180.0 / 842.0;
    // Four different margins, so a swapped side would show. The fourth, 40, is the top one and
    // moves the upper edge by 40 * 180 / 842, about 8.55.
    const BoxPreview inset = box_preview(a4, {10, 20, 30, 40}, 0, 0);
    ASSERT_TRUE(inset.box);
    EXPECT_NEAR((*inset.box)[0] - inset.page[0], 10 * s, 1e-3);
    EXPECT_NEAR((*inset.box)[1] - inset.page[1], 40 * s, 1e-3)
        << "the top margin moves the top edge down";
    EXPECT_NEAR(inset.page[2] - (*inset.box)[2], 30 * s, 1e-3);
    EXPECT_NEAR(inset.page[3] - (*inset.box)[3], 20 * s, 1e-3);
    // 300 + 295 is exactly the width of 595, the limiting case in which the box has no width left.
    EXPECT_FALSE(box_preview(a4, {300, 0, 295, 0}, 0, 0).box) << "margins that meet draw no box";
}

// The dialog's body over a Letter page, with the margins and unit set in
// `state`, and what its margin fields show.
struct BoxesFrames {
    explicit BoxesFrames(std::uint8_t unit, std::array<double, 4> margins = {72, 72, 72, 72}) {
        state.boxes_unit = unit;
        state.boxes_margins = margins;
        // With the kind marked as loaded and page 0 drawn, reload_box_margins finds nothing stale
        // and leaves the given margins and unit alone.
        state.boxes_loaded_kind = state.boxes_kind;  // margins already loaded
        frame();
    }
    // Draws one frame and replaces `recorded`, so node pointers taken from fields() before must
    // not be used afterwards.
    void frame() {
        recorded = testing::recorded_widgets(ui.context(), [&] {
            ui.frame([&] {
                DialogFrame outcome;
                page_boxes_body(state, state.boxes_unit, 0, pages, outcome,
                                theme_palette(ui.context()));
            });
        });
    }
    // The number fields from the top: Top, Bottom, Left, Right, then the
    // page range's two.
    std::vector<std::pair<std::uint64_t, const WidgetNode*>> fields() const {
        std::vector<std::pair<std::uint64_t, const WidgetNode*>> out;
        for (const auto& [id, node] : recorded.tree.nodes)
            if (node.role == WidgetRole::Slider) out.emplace_back(id, &node);
        // Sorted by upper edge, because the order of the nodes says nothing about their place. The
        // two range fields can share a row, so their order between themselves is not settled.
        std::ranges::sort(out, {}, [](const auto& field) { return field.second->bounds->y0; });
        return out;
    }
    std::uint64_t button(std::string_view label) const {
        for (const auto& [id, node] : recorded.tree.nodes)
            if (node.role == WidgetRole::Button && node.label == label) return id;
        // The failure does not stop the test; the 0 returned is only a value to go on with.
        ADD_FAILURE() << "no button " << label;
        return 0;
    }
    std::vector<std::string> margins_shown() const {
        std::vector<std::string> shown;
        // The first four fields are the margins; the range's number fields come below them and are
        // left out.
        for (const auto& [id, node] : fields())
            if (shown.size() < 4) shown.push_back(node->value.value_or(""));
        return shown;
    }

    testing::WidgetFrame ui;
    PageBoxesDialogState state;
    std::vector<organize::PageBoxes> pages = {boxes_with_crop({72, 72, 540, 720})};
    testing::RecordedWidgets recorded;
};

TEST(PageBoxesForm, MarginsShowInTheUnitWithAtMostThreeDecimals) {
    using Shown = std::vector<std::string>;
    // Margins go in as left, bottom, right, top and are read back as Top, Bottom, Left, Right. In
    // the centimetre row the last value, 7.2 points, is therefore the first text: 7.2 * 2.54 / 72
    // = 0.254.
    const struct {
        std::uint8_t unit;
        std::array<double, 4> margins;  // left, bottom, right, top, in points
        Shown shown;                    // Top, Bottom, Left, Right
    } cases[] = {
        {1, {72, 72, 72, 72}, {"25.4 mm", "25.4 mm", "25.4 mm", "25.4 mm"}},
        {2, {72, 36, 0, 7.2}, {"0.254 cm", "1.27 cm", "2.54 cm", "0 cm"}},
        {0, {72, 10, 36, 0}, {"0 in", "0.139 in", "1 in", "0.5 in"}},
        {3, {72, 0.0004, 12.5, 1e4}, {"10000 pt", "0 pt", "72 pt", "12.5 pt"}},
    };
    for (const auto& c : cases) {
        BoxesFrames f(c.unit, c.margins);
        EXPECT_EQ(f.margins_shown(), c.shown) << "unit " << int(c.unit);
        // 0.0004 points shows as "0 pt" but must not become 0 in the state, since drawing a field
        // is not an edit.
        EXPECT_EQ(f.state.boxes_margins, c.margins) << "the stored margins stay in points";
    }
    // A switch from inches to points, then "Set to zero".
    BoxesFrames f(0);
    EXPECT_EQ(f.margins_shown(), (Shown{"1 in", "1 in", "1 in", "1 in"}));
    f.state.boxes_unit = 3;
    // `recorded` still holds the inches of the previous frame until the form is drawn again.
    f.frame();
    EXPECT_EQ(f.margins_shown(), (Shown{"72 pt", "72 pt", "72 pt", "72 pt"}));
    EXPECT_EQ(f.state.boxes_margins[3], 72);
    activate_widget(f.ui.context(), f.button("Set to zero"));
    // The button comes after the margin rows, so the frame that takes the press has already drawn
    // the old margins; the second frame shows the zeros.
    f.frame();
    f.frame();
    EXPECT_EQ(f.margins_shown(), (Shown{"0 pt", "0 pt", "0 pt", "0 pt"}));
}

TEST(PageBoxesForm, MarginsDragByTheUnitsStepAlsoFromAWholeNumber) {
    const struct {
        std::uint8_t unit;
        double step;
        // Ten points of drag times the step, added to 72 points in the unit: 25.4 + 10 * 0.5 =
        // 30.4 mm, and 1 + 10 * 0.01 = 1.1 in. If the drag were rounded to the shown format, the
        // inch field, which shows "1 in", would lose the 0.1.
        double shown_after;  // the Top margin (72 points) after a drag 10 points right
    } cases[] = {{1, 0.5, 30.4}, {2, 0.01, 2.64}, {0, 0.01, 1.1}, {3, 0.5, 77}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(unit_drag_step(c.unit), c.step);
        BoxesFrames f(c.unit);
        const ImVec2 at = testing::centre_of(*f.fields().at(0).second);
        testing::drag_by(at, 10, 0, [&] { f.frame(); });
        // The step is passed to ImGui as a float, so 0.01 is not exact and the tolerance is wider
        // than for typed values.
        EXPECT_NEAR(f.state.boxes_margins[3] * unit_factor(c.unit), c.shown_after, 1e-5)
            << "unit " << int(c.unit);
    }
}

TEST(PageBoxesForm, ATypedMarginIsHeldWithinZeroToTenThousandInTheUnit) {
    const struct {
        std::uint8_t unit;
        const char* typed;
        // The limit of 10000 holds in the unit: 20000 typed in millimetres is cut to 10000 mm,
        // about 28346 points, while 10000 inches is just allowed and gives 720000.
        double points;
    } cases[] = {
        {3, "20000", 10000},  {1, "20000", 10000 * 72 / 25.4},
        {0, "10000", 720000}, {1, "10", 10 * 72 / 25.4},
        {3, "-5", 0},
    };
    for (const auto& c : cases) {
        BoxesFrames f(c.unit);
        // Into the Top field, as a Ctrl+click or Tab does.
        activate_widget(f.ui.context(), f.fields().at(0).first, true);
        // The field needs this frame to turn into a text input; characters queued earlier would
        // have no input to go to.
        f.frame();
        ImGui::GetIO().AddInputCharactersUTF8(c.typed);
        f.frame();
        EXPECT_NEAR(f.state.boxes_margins[3], c.points, 1e-9)
            << c.typed << " in unit " << int(c.unit);
        // A field that was not edited does not write back, so its margin stays exactly 72.
        EXPECT_EQ(f.state.boxes_margins[1], 72) << "the other margins stay";
    }
}

TEST(PageBoxesForm, TheGridHasTwelvePointsBetweenColumnsAndEightBetweenRows) {
    BoxesFrames f(1);
    f.frame();  // the label column takes its width from the frame before
    const auto fields = f.fields();
    const WidgetRect top = *fields.at(0).second->bounds, bottom = *fields.at(1).second->bounds;
    // Each row pads its cells by 4 above and below, so two neighbouring rows are 8 apart.
    EXPECT_FLOAT_EQ(static_cast<float>(bottom.y0 - top.y1), 8.0f);
    ImGuiWindow* window = ImGui::FindWindowByName("widgets");
    ASSERT_NE(window, nullptr);
    // The table is found by the id it has in its window, so the name must match the one given to
    // BeginTable. The work limits of a column leave out the padding, so the distance between them
    // is 6 + 6.
    const ImGuiTable* grid = ImGui::TableFindByID(window->GetID("boxes-grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->Columns[1].WorkMinX - grid->Columns[0].WorkMaxX, 12.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(top.x0), grid->Columns[1].WorkMinX) << "fields in column 2";
}

// In the dark theme the page's white fill is the only white above the
// footer; the Letter page is 180 points high, 10 below the square's top.
TEST(PageBoxesForm, ThePictureStandsUnderTheGrid) {
    testing::WidgetFrame ui(true, ImVec2(800.0f, 900.0f));
    PageBoxesDialogState state;
    state.boxes_loaded_kind = state.boxes_kind;
    const std::vector<organize::PageBoxes> pages = {boxes_with_crop({72, 72, 540, 720})};
    const auto draw = [&] {
        ui.frame([&] {
            DialogFrame outcome;
            page_boxes_body(state, 1, 0, pages, outcome, dark_palette());
        });
    };
    // Drawn once before the recording, so the table's columns have settled to their widths.
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const WidgetNode* ok = shown.only(WidgetRole::Button, "OK");
    ASSERT_TRUE(ok && ok->bounds);
    ImGuiWindow* window = ImGui::FindWindowByName("widgets");
    const ImGuiTable* grid = ImGui::TableFindByID(window->GetID("boxes-grid"));
    ASSERT_NE(grid, nullptr);
    std::optional<ImRect> fill;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        // White below the top of the OK button belongs to the footer and is skipped; what remains
        // are the corners of the page's fill.
        if (v.col != IM_COL32_WHITE || v.pos.y >= ok->bounds->y0) continue;
        // The rectangle starts as the first corner found. Starting from an empty one at 0, 0 would
        // stretch it to the window's origin.
        if (!fill) fill = ImRect(v.pos, v.pos);
        fill->Add(v.pos);
    }
    ASSERT_TRUE(fill);
    // The fill begins at the page's top, so 10 is taken off to get the top of the square.
    EXPECT_GE(fill->Min.y - 10.0f, grid->OuterRect.Max.y + 16.0f) << "16 points under the grid";
    // The page is centred in the 200-wide square, so its middle is 100 from the square's left
    // edge.
    EXPECT_NEAR(fill->GetCenter().x, grid->OuterRect.Min.x + 100.0f, 0.5f)
        << "the square starts at the grid's left edge";
}

// The range row drawn alone, and the pointer that finds its fields.
struct RangeFrames {
    // Draws once at construction, so `text` and the field's id are set before a test reads them.
    RangeFrames(std::uint8_t choice, std::uint64_t from, std::uint64_t to, std::uint64_t pages)
        : choice(choice), from(from), to(to), pages(pages) {
        frame();
    }
    void frame() {
        ui.frame([&] {
            // The id depends on ImGui's id stack, so it is asked for inside the same window in
            // which the row is drawn.
            from_field = ImGui::GetID("##boxes-from");
            // The current page is 2 counted from 0, which the row shows as "Current page (3)".
            text = logged_text([&] { page_range_choice(choice, from, to, 2, pages); });
        });
    }
    // Points down and across the row until the first number field is under
    // the pointer.
    ImVec2 find_from_field() {
        // Steps of 8 across cannot miss a field 60 wide. Hovering is worked out while drawing, so
        // each position needs its own frame.
        for (float y = 10; y < 150; y += 4)
            for (float x = 10; x < 300; x += 8) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                frame();
                if (ImGui::GetHoveredID() == from_field) return ImVec2(x, y);
            }
        ADD_FAILURE() << "no first page field";
        return {};
    }
    // Drags the first field `dx` points right in one move.
    void drag_from(float dx) {
        const ImVec2 at = find_from_field();
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[0] = true;
        // The press needs a frame over the field to make it active before the pointer moves. The
        // move is a single one because after the numbers change places the held field shows the
        // smaller one, and further moves would go on from there.
        frame();
        io.MousePos = ImVec2(at.x + dx, at.y);
        frame();
        io.MouseDown[0] = false;
        frame();
    }

    testing::WidgetFrame ui;
    std::uint8_t choice;
    std::uint64_t from, to, pages;
    ImGuiID from_field = 0;
    std::string text;
};

TEST(PageBoxesForm, RangeFieldsOfferTheDocumentAndAnEditOrdersTheRange) {
    // The stored range 4 to 5 must not be shown while "All" is chosen; the fields show 1 and 12
    // instead.
    RangeFrames all(0, 4, 5, 12);
    EXPECT_NE(all.text.find("12"), std::string::npos) << "outside a range: the page count";
    EXPECT_EQ(all.text.find("4"), std::string::npos) << all.text;
    EXPECT_NE(all.text.find("Current page (3)"), std::string::npos) << all.text;

    // The fields move by 0.25 a point: 24 points add 6, so 3 becomes 9, passes 7 and the range is
    // stored as 7 to 9. With choice 0 the first field starts from 1, so 8 points give 3, and the
    // end is the page count of 10. With one page, 40 points are held at 1.
    const struct {
        std::uint8_t choice;
        std::uint64_t from, to, pages;
        float drag;
        std::uint64_t from_after, to_after;
    } cases[] = {
        {2, 3, 7, 10, 24.0f, 7, 9},  // past the last page: the numbers change places
        {2, 3, 7, 10, 8.0f, 5, 7},
        {0, 3, 7, 10, 8.0f, 3, 10},  // an edit outside a range starts one from 1
        {2, 1, 1, 1, 40.0f, 1, 1},   // a one-page document
    };
    for (const auto& c : cases) {
        RangeFrames f(c.choice, c.from, c.to, c.pages);
        f.drag_from(c.drag);
        EXPECT_EQ(f.choice, 2) << c.from << "-" << c.to << " by " << c.drag;
        EXPECT_EQ(f.from, c.from_after) << c.from << "-" << c.to << " by " << c.drag;
        EXPECT_EQ(f.to, c.to_after) << c.from << "-" << c.to << " by " << c.drag;
    }
}

TEST(PageBoxesDialog, OkSetsTheCropBoxOnEveryPageOfTheSavedFile) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const std::vector<render::fixtures::TestPage> letter(
        2, {"/MediaBox [0 0 612 792]", "<< >>", "0 0 1 rg 20 20 100 50 re f"});
    const engine::DocumentId id =
        testing::add_tab_of(app, engine::testing::shared(render::fixtures::make_pdf(letter)));
    app.documents.active_tab = 0;
    app.settings.units = 3;
    // The mark for margins not yet loaded, so the first frame reads them from the document.
    app.dialogs.dialog_states.page_boxes.boxes_loaded_kind = 5;
    app.requests.dialog = DialogKind{Dialog::PageBoxes, 0};
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    // The pages name no CropBox, so the box falls together with the MediaBox and all margins are
    // 0.
    EXPECT_EQ(app.dialogs.dialog_states.page_boxes.boxes_margins, (std::array<double, 4>{}));
    app.dialogs.dialog_states.page_boxes.boxes_margins = {36, 36, 36, 36};
    frames.frame();
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // Same labels in the same order as the dialog's own buttons, so the computed centre falls on
    // the real OK.
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    cos::testing::TempFile file(**saved);
    // qpdf rewrites the file as plain text with no object streams, so the page dictionaries can be
    // searched with a regular expression.
    const auto shown = cos::testing::run_command("qpdf --qdf --object-streams=disable " +
                                                 file.path().string() + " -");
    ASSERT_EQ(shown.exit_code, 0) << shown.output;
    // Margins of 36 on a 612 by 792 page give 36, 36, 576, 756. Numbers may be written with or
    // without a decimal part of zeros.
    const std::regex crop(
        R"(/CropBox\s*\[\s*36(\.0*)?\s+36(\.0*)?\s+576(\.0*)?\s+756(\.0*)?\s*\])");
    const auto found =
        std::distance(std::sregex_iterator(shown.output.begin(), shown.output.end(), crop), {});
    // One match for each page: the test leaves the page choice at its default, which has to cover
    // both.
    EXPECT_EQ(found, 2) << shown.output.substr(0, 2000);
}

}  // namespace
}  // namespace ts::ui
