/*
 * Drives the panel through real ImGui frames and checks the tab and workspace afterwards.
 * PanelFrames draws it without a screen, finds widgets by their ImGui id and clicks them with a
 * made-up pointer. Two cases call drawing_scale_edit directly, since its conversion and its error
 * need no widgets. An edit made by the panel stays pending until the test applies it, as nothing
 * else in these frames does.
 */
#include "ui/comments/measure_panel.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>

#include "engine/permission_queries.hpp"
#include "measure/measure_page.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

using testing::CommentApp;

// Frames of the panel in a full-size window, with a pointer the test moves.
struct PanelFrames {
    // Tall enough for the panel's rows to lie in view, because find never scrolls.
    testing::HeadlessFrame gui{{400, 1400}};
    App& app;

    // The default position is how ImGui marks a missing pointer, so a plain frame hovers nothing.
    void frame(ImVec2 pointer = {-FLT_MAX, -FLT_MAX}, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = pointer;
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            show_measure_tool({app.documents, app.workspace, app.settings.units, app.transfers,
                               app.notice, app.gui_context});
        });
    }
    // The middle of the host window's item `label`, found by moving the
    // pointer down a column until the toolkit reports it hovered.
    std::optional<ImVec2> find(const char* label) {
        ImGuiWindow* window = ImGui::FindWindowByName("headless-host");
        // ImGui hashes a label together with its window's seed, so the id has to come from the
        // window that holds the widget. The label is the full one, with its "##" part.
        const ImGuiID id = window->GetID(label);
        // Steps of 3 are finer than a button is high, so none is skipped. Each step draws a whole
        // frame, because hovering is worked out while drawing.
        for (float y = 0; y < 1400; y += 3) {
            frame({20, y});
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(20, y);
        }
        return std::nullopt;
    }
    // Three frames: hover, press, release. An ImGui button fires on release over the same item, so
    // a single frame with the button down would not do.
    void click(ImVec2 at) {
        frame(at);
        frame(at, true);
        frame(at);
    }
};

// Measures 72 points along a line on page 0. The unit arguments count only where the page has no
// scale of its own, so a result that departs from them shows that a scale was applied.
double measured_inch(const engine::Session& session, double units_per_point, const char* unit) {
    const auto scale =
        measure::scale_at_point(*session.document, 0, {10, 10}, units_per_point, unit).value();
    return measure::compute_measurement(measure::MeasureKind::Distance, {{10, 10}, {82, 10}}, scale)
        .value()
        .value;
}

TEST(MeasurePanel, TheDrawingScaleFieldsStartFromTheUnitSetting) {
    for (const auto& [units, real, label] :
         {std::tuple{std::uint8_t{0}, 1.0, "in"}, std::tuple{std::uint8_t{1}, 25.4, "mm"}}) {
        CommentApp f;
        f.app.settings.units = units;
        PanelFrames panel{.app = f.app};
        panel.frame();
        const MeasureToolState& state =
            tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
        EXPECT_DOUBLE_EQ(state.page_distance, 72);
        EXPECT_NEAR(state.real_distance, real, 1e-9);
        EXPECT_EQ(state.unit, label);
        EXPECT_EQ(state.scale_fields_page, 0u);
    }
}

TEST(MeasurePanel, TypedFieldsStayUntilThePageChanges) {
    CommentApp f;
    PanelFrames panel{.app = f.app};
    panel.frame();
    // Stands for typing into the field; the second frame is on the same page and must not fill it
    // again.
    tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.real_distance = 3;
    panel.frame();
    EXPECT_DOUBLE_EQ(tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.real_distance,
                     3);
}

TEST(MeasurePanel, ApplyScaleMakesSeventyTwoPointsMeasureTheRealDistance) {
    CommentApp f;
    PanelFrames panel{.app = f.app};
    panel.frame();
    // The fields now read 72 pt = 2 ft, since the first frame filled in the 72.
    tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.real_distance = 2;
    tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.unit = "ft";
    const auto apply = panel.find("Apply scale##apply");
    ASSERT_TRUE(apply);
    // find also returns disabled widgets, so this has to be checked before the click.
    EXPECT_FALSE(ImGui::GetCurrentContext()->HoveredIdDisabled);
    panel.click(*apply);
    ASSERT_TRUE(f.app.documents.tabs[0].pending_edit);
    const auto* edit =
        f.app.documents.tabs[0].pending_edit->as<engine::edits::SetMeasurementScale>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->name, "Drawing scale");
    // The sample page is 200 by 100 points, and "Entire page" is on by default.
    EXPECT_EQ(edit->area, (cos::Rect{0, 0, 200, 100})) << "the entire page";
    apply_edit(edit_scope(f.app),
               *std::exchange(f.app.documents.tabs[0].pending_edit, std::nullopt));
    ASSERT_FALSE(f.session().edit_error);
    // The arguments alone would give 1 inch; 2 comes from the scale just applied.
    EXPECT_NEAR(measured_inch(f.session(), 1.0 / 72, "in"), 2, 1e-9);
    panel.frame();
    EXPECT_FALSE(tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.message)
        << *tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.message;
}

// The rectangle is 40 high at the top of a page 100 high, so in user space, where y runs up, it
// spans 60 to 100.
TEST(MeasurePanel, AViewportRectangleIsTurnedIntoUserSpace) {
    CommentApp f;
    MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    state.entire_page = false;
    state.viewport = {0, 0, 50, 40};
    const auto edit = drawing_scale_edit(state, f.session(), 0, 200, 100);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->as<engine::edits::SetMeasurementScale>()->area, (cos::Rect{0, 60, 50, 100}));
}

// The call returns no edit and leaves its reason in the state, which is where the panel reads it.
TEST(MeasurePanel, AnEmptyUnitReportsTheScaleError) {
    CommentApp f;
    MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    state.unit.clear();
    EXPECT_FALSE(drawing_scale_edit(state, f.session(), 0, 200, 100));
    ASSERT_TRUE(state.message);
    EXPECT_FALSE(state.message->empty());
}

TEST(MeasurePanel, ApplyScaleIsDisabledWhereCommentsAreForbidden) {
    TestFolder folder;
    // The file opens with the user password but forbids annotations, so the document is readable
    // and only the permission is missing.
    const std::string path =
        testing::write_protected_pdf(folder.path() / "locked.pdf", "user", "owner", "--annotate=n");
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    App app = default_app();
    const auto id = engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes),
                                             "locked.pdf", "user");
    const engine::Session* session = engine::find_session(app.documents.engine, id);
    ASSERT_TRUE(session && session->document);
    ASSERT_FALSE(engine::can_add_comments(*session));
    app.documents.tabs.push_back(new_tab(id, session_pages(*session), app.documents.default_view));
    app.documents.active_tab = 0;
    PanelFrames panel{.app = app};
    panel.frame();
    const auto apply = panel.find("Apply scale##apply");
    ASSERT_TRUE(apply);
    // ImGui still reports a disabled item as hovered, which is how find could locate it; this flag
    // tells the two apart.
    EXPECT_TRUE(ImGui::GetCurrentContext()->HoveredIdDisabled);
    // The click goes through the same steps as in the enabled case, and no edit may come of it.
    panel.click(*apply);
    EXPECT_FALSE(app.documents.tabs[0].pending_edit);
}

TEST(MeasurePanel, KindsAndCalibrationSetTheMeasureMode) {
    CommentApp f;
    PanelFrames panel{.app = f.app};
    panel.frame();
    const auto calibrate = panel.find("Calibrate from two points##calibrate");
    ASSERT_TRUE(calibrate);
    panel.click(*calibrate);
    // Sub value 3 is MeasureKind::Calibrate.
    EXPECT_EQ(f.app.workspace.page_tool, (PageTool{PageToolKind::Measure, 3, 0}));
}

TEST(MeasurePanel, SavedMeasurementsFollowTheRevisionAndAreChosen) {
    CommentApp f;
    PanelFrames panel{.app = f.app};
    panel.frame();
    const auto* list = std::get_if<measure::MeasurementList>(
        &tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.saved.list);
    ASSERT_TRUE(list);
    // An empty list, not the unread state: the first frame has already read the document.
    EXPECT_TRUE(list->measurements.empty());

    engine::edits::AddMeasurement add;
    add.points = {{10, 10}, {82, 10}};
    add.scale = measure::scale_at_point(*f.session().document, 0, {0, 0}, 1.0 / 72, "in").value();
    add.label = "door";
    // Applied without the panel, so only the changed edit count can tell it to read the list
    // again.
    ASSERT_TRUE(apply_edit(edit_scope(f.app), add));
    panel.frame();
    // Fetched anew, because the refresh has replaced the list the old pointer led into.
    list = std::get_if<measure::MeasurementList>(
        &tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.saved.list);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->measurements.size(), 1u);
    EXPECT_EQ(list->measurements[0].result.text, "1.00 in");

    // Starts from the measuring tool, so the later check for Select proves that the click changed
    // it.
    f.app.workspace.page_tool = PageTool{PageToolKind::Measure, 0, 0};
    ImGuiWindow* host = ImGui::FindWindowByName("headless-host");
    ImGuiWindow* child = nullptr;
    // ImGui builds a child window's name from its parent's name, its own and an id, so the list is
    // found by a part of the name.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->ParentWindow == host &&
            std::string_view(w->Name).find("measurement-list") != std::string_view::npos)
            child = w;
    ASSERT_TRUE(child);
    // Just inside the child's top-left corner, which falls on the first row.
    const ImVec2 line{child->Pos.x + 20, child->Pos.y + 4};
    panel.click(line);
    // Page 0 and annotation index 0, the measurement that was just added.
    EXPECT_EQ(f.app.documents.tabs[0].comment_selection.selected,
              (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    EXPECT_EQ(f.app.workspace.page_tool, PageTool::Select);
    ASSERT_TRUE(tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.live_result);
    EXPECT_EQ(tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.live_result->text,
              "1.00 in");
}

// Whether the last frame drew the glyph of `c` from `font`'s bake.
bool glyph_drawn(const FontRef& font, ImWchar c) { return !testing::drawn_glyphs(font, c).empty(); }

// The live measurement stands out from the lines below it.
TEST(MeasurePanel, TheLiveMeasurementIsAStrongLabel) {
    CommentApp f;
    testing::WidgetFrame ui(false, {400, 1400});
    measure::MeasureResult live;
    live.text = "7 Qz";  // letters drawn nowhere else in the panel
    tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure.live_result = live;
    const auto frame = [&] {
        ui.frame([&] {
            show_measure_tool({f.app.documents, f.app.workspace, f.app.settings.units,
                               f.app.transfers, f.app.notice, f.app.gui_context});
        });
    };
    frame();
    frame();
    const FontId body = toolkit_style(ui.context()).text.body;
    const FontRef strong = font_for(ui.context(), semibold_font(body.size));
    const FontRef plain = font_for(ui.context(), body);
    // If both weights came from one font, the checks below could not tell them apart.
    ASSERT_NE(strong.font, plain.font);
    for (const ImWchar c : {ImWchar('Q'), ImWchar('z')}) {
        // Each letter must come from the semibold font and not from the body font; being drawn
        // somewhere would not be enough.
        EXPECT_TRUE(glyph_drawn(strong, c)) << static_cast<char>(c);
        EXPECT_FALSE(glyph_drawn(plain, c)) << static_cast<char>(c);
    }
}

}  // namespace
}  // namespace ts::ui
