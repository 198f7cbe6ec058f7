// Prepare Form gestures in frames of the real page painter over a two-page
// form opened through the engine: clicks select, a drag moves, a handle
// resizes (with a form tool chosen too), a drag or click with a form tool on
// empty page space creates a field, a band selects, and the edits they
// queue, applied and saved, read back through qpdf.
#include "ui/prepare/prepare_gestures.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/form_pdf.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/prepare/arrange_fields.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Two 300 × 400 pages: "Name" and "Zip" on the first, "City" on the second.
std::string two_page_form() {
    forms::testing::FormPdf pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] /DA "
               "(/Helv 0 Tf 0 g) >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [10 0 R 11 0 R] >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [12 0 R] >>");
    const auto widget = [](std::string_view name, std::string_view rect, int page) {
        return fmt::format(
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T ({}) /P {} 0 R /Rect [{}] /F 4 "
            "/DA (/Helv 12 Tf 0 g) >>",
            name, page, rect);
    };
    pdf.object(10, widget("Name", "20 300 164 322", 3));
    pdf.object(11, widget("Zip", "20 200 100 222", 3));
    pdf.object(12, widget("City", "20 300 164 322", 4));
    return pdf.finish();
}

using PrepRect = std::array<double, 4>;

struct PrepareGestures : ::testing::Test {
    engine::Engine engine;
    engine::DocumentId id =
        engine::testing::open_in(engine, engine::testing::shared(two_page_form()));
    testing::ToolFrames f;
    PrepareState state;
    PrepareInputs prepare{state, session().form_fields};

    void SetUp() override {
        f.prepare = &prepare;
        f.lay_out(session_pages(session()));
    }
    engine::Session& session() { return *engine::find_session(engine, id); }

    // A PDF point of page 0 (or 1) as the content point the frames take:
    // one screen point per point, the second page 410 points lower.
    static ViewPoint at(double x, double y, int page = 0) {
        return {static_cast<float>(x), static_cast<float>(400 - y + 410 * page)};
    }
    // The edit the frames queued, applied as the document view applies it,
    // then the next frame's tidy.
    void apply_queued() {
        ASSERT_TRUE(f.pending_edit);
        const auto applied =
            engine::apply_to_document(engine, id, *std::exchange(f.pending_edit, {}));
        ASSERT_TRUE(applied) << applied.error().text();
        prepare.fields = session().form_fields;
        tidy_field_selection(state, *prepare.fields);
    }
    const forms::FormField* field(std::string_view name) {
        for (const forms::FormField& field : *session().form_fields)
            if (field.name == name) return &field;
        return nullptr;
    }
    void with_shift(bool held) { ImGui::GetIO().KeyShift = held; }
};

void expect_pdf_rect_near(const PrepRect& got, const PrepRect& want) {
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
}
void expect_pdf_rect_near(const cos::Rect& got, const PrepRect& want) {
    expect_pdf_rect_near(PrepRect{got.x0, got.y0, got.x1, got.y1}, want);
}

const SelectedWidget kNameWidget{"Name", 0}, kZipWidget{"Zip", 0}, kCityWidget{"City", 0};

TEST_F(PrepareGestures, ClicksSelectAndADragMovesThePrimaryWidget) {
    f.click(at(60, 311));
    EXPECT_EQ(state.selected, kNameWidget);
    with_shift(true);
    f.click(at(40, 211));
    with_shift(false);
    EXPECT_EQ(state.also_selected, std::vector<SelectedWidget>{kZipWidget});
    EXPECT_FALSE(f.pending_edit) << "selecting changes nothing";

    // A drag started on the other selected widget makes it primary and
    // leaves the rest of the selection as it was.
    f.drag(at(40, 211), at(70, 211));
    EXPECT_EQ(state.selected, kZipWidget);
    EXPECT_EQ(state.also_selected, std::vector<SelectedWidget>{kZipWidget});
    ASSERT_TRUE(f.pending_edit);
    const auto* moved = f.pending_edit->as<engine::edits::SetFieldProperties>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->name, "Zip");
    forms::FieldPropertyChanges only_rect;
    only_rect.rect = moved->changes.rect;
    EXPECT_TRUE(forms::field_property_changes_eq(moved->changes, only_rect));
    ASSERT_TRUE(moved->changes.rect);
    expect_pdf_rect_near(moved->changes.rect->rect, {50, 200, 130, 222});

    // A click on empty page space clears the selection.
    f.pending_edit.reset();
    f.click(at(250, 50));
    EXPECT_FALSE(state.selected);
    EXPECT_TRUE(state.also_selected.empty());
}

TEST_F(PrepareGestures, ADragOnAnUnselectedWidgetSelectsOnlyIt) {
    f.click(at(60, 311));
    f.drag(at(40, 211), at(70, 211));
    EXPECT_EQ(state.selected, kZipWidget);
    EXPECT_TRUE(state.also_selected.empty()) << "the old primary is not added";
    f.pending_edit.reset();
    const auto removal = delete_selected_fields_command(state);
    ASSERT_TRUE(removal);
    const auto* removed = removal->as<engine::edits::DeleteField>();
    ASSERT_TRUE(removed) << "Delete removes the dragged field alone";
    EXPECT_EQ(removed->name, "Zip");
}

TEST_F(PrepareGestures, AHandleResizesAndADragUnderOnePointMovesNothing) {
    f.click(at(60, 311));
    // The bottom-right corner of Name, dragged 20 right and 30 down.
    f.drag_via(at(164, 300), at(174, 290), at(184, 270));
    ASSERT_TRUE(f.pending_edit);
    const auto* resized = f.pending_edit->as<engine::edits::SetFieldProperties>();
    ASSERT_TRUE(resized && resized->changes.rect);
    expect_pdf_rect_near(resized->changes.rect->rect, {20, 270, 184, 322});

    // With Shift the ratio stays: 144 × 22 grows by 20 points of width.
    f.pending_edit.reset();
    with_shift(true);
    f.drag_via(at(164, 300), at(174, 300), at(184, 300));
    with_shift(false);
    ASSERT_TRUE(f.pending_edit);
    const auto* kept = f.pending_edit->as<engine::edits::SetFieldProperties>();
    ASSERT_TRUE(kept && kept->changes.rect);
    const PrepRect r = kept->changes.rect->rect;
    EXPECT_NEAR(r[2] - r[0], 164, 0.01);
    EXPECT_NEAR((r[2] - r[0]) / (r[3] - r[1]), 144.0 / 22, 1e-3);

    // Dragged back to where it started: under a point, no edit.
    f.pending_edit.reset();
    f.drag_via(at(60, 311), at(70, 311), at(60.5, 311));
    EXPECT_FALSE(f.pending_edit);
}

TEST_F(PrepareGestures, FormToolsCreateByDragAndByClick) {
    state.form_tool = FormTool::Text;
    f.drag(at(40, 150), at(140, 120));
    ASSERT_TRUE(f.pending_edit);
    const auto* drawn = f.pending_edit->as<engine::edits::AddField>();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->page, 0u);
    EXPECT_FALSE(drawn->name);
    expect_pdf_rect_near(drawn->rectangle, {40, 120, 140, 150});
    EXPECT_EQ(state.pending_field_count, 3u);

    // A list box by a click, and by a drag of 3 × 40 points: the default
    // size with its top-left corner at the press.
    state.form_tool = FormTool::List;
    f.pending_edit.reset();
    f.click(at(30, 390, 1));
    ASSERT_TRUE(f.pending_edit);
    const auto* clicked = f.pending_edit->as<engine::edits::AddField>();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->page, 1u);
    EXPECT_EQ(clicked->definition, (forms::NewFieldKind{forms::NewFieldKind::ListBox{}}));
    expect_pdf_rect_near(clicked->rectangle, {30, 336, 174, 390});
    f.pending_edit.reset();
    f.drag(at(30, 90), at(33, 50));
    ASSERT_TRUE(f.pending_edit);
    expect_pdf_rect_near(f.pending_edit->as<engine::edits::AddField>()->rectangle,
                         {30, 36, 174, 90});
    EXPECT_FALSE(state.selected) << "creating selects only once the field exists";
    apply_queued();
    ASSERT_TRUE(state.selected);
    EXPECT_EQ(state.selected->field, session().form_fields->back().name);
}

TEST_F(PrepareGestures, AFieldJustCreatedIsMovedInSelectMode) {
    state.form_tool = FormTool::Text;
    f.click(at(150, 100));
    apply_queued();
    f.drag(at(150, 50), at(250, 30));
    apply_queued();
    ASSERT_EQ(session().form_fields->size(), 5u);
    state.form_tool = FormTool::None;
    const std::string first = (*session().form_fields)[3].name;
    f.drag(at(160, 95), at(190, 95));
    EXPECT_EQ(state.selected, (SelectedWidget{first, 0}));
    ASSERT_TRUE(f.pending_edit);
    apply_queued();
    expect_pdf_rect_near((*session().form_fields)[3].widgets[0].rect, {180, 78, 324, 100});
}

TEST_F(PrepareGestures, WithAFormToolChosenWidgetsMoveAndResizeAndOnlyEmptySpaceDraws) {
    state.form_tool = FormTool::Text;
    f.click(at(100, 100));  // a 144 × 22 text field at (100, 78), selected
    apply_queued();
    ASSERT_EQ(session().form_fields->size(), 4u);
    const std::string added = session().form_fields->back().name;
    const auto rect_edit = [&](std::string_view name) -> std::optional<PrepRect> {
        if (!f.pending_edit) return std::nullopt;
        const auto* changed = f.pending_edit->as<engine::edits::SetFieldProperties>();
        if (!changed || changed->name != name || !changed->changes.rect) return std::nullopt;
        return changed->changes.rect->rect;
    };

    f.drag(at(110, 95), at(130, 95));
    const auto moved = rect_edit(added);
    ASSERT_TRUE(moved) << "a drag on the field just placed moves it";
    expect_pdf_rect_near(*moved, {120, 78, 264, 100});
    apply_queued();

    // Its bottom-right handle, pressed just outside the field and dragged 20
    // right and 10 down.
    f.drag_via(at(266, 76), at(276, 76), at(286, 66));
    const auto resized = rect_edit(added);
    ASSERT_TRUE(resized) << "a handle of the primary widget resizes it";
    expect_pdf_rect_near(*resized, {120, 68, 284, 100});
    apply_queued();

    f.drag(at(40, 211), at(70, 211));
    EXPECT_EQ(state.selected, kZipWidget) << "a drag on another widget makes it primary";
    const auto zip = rect_edit("Zip");
    ASSERT_TRUE(zip);
    expect_pdf_rect_near(*zip, {50, 200, 130, 222});
    f.pending_edit.reset();
    EXPECT_EQ(session().form_fields->size(), 4u);

    f.drag(at(40, 150), at(140, 120));
    ASSERT_TRUE(f.pending_edit);
    const auto* drawn = f.pending_edit->as<engine::edits::AddField>();
    ASSERT_TRUE(drawn) << "empty page space still draws";
    expect_pdf_rect_near(drawn->rectangle, {40, 120, 140, 150});
}

TEST_F(PrepareGestures, WithAFormToolChosenADoubleClickOnAWidgetOpensItsProperties) {
    state.form_tool = FormTool::CheckBox;
    f.click(at(60, 311));
    f.click(at(60, 311));
    EXPECT_EQ(state.properties_request, kNameWidget);
    EXPECT_EQ(state.selected, kNameWidget);
    EXPECT_TRUE(state.also_selected.empty());
    EXPECT_FALSE(f.pending_edit) << "no field is placed on a widget";
    EXPECT_FALSE(state.pending_field_count);
}

TEST_F(PrepareGestures, ABandSelectsTheWidgetsItMeetsAndEscapeRestores) {
    f.click(at(40, 311, 1));
    ASSERT_EQ(state.selected, kCityWidget);
    f.press_and_move(at(10, 330), at(60, 190));
    EXPECT_FALSE(state.selected) << "a plain band replaces the selection";
    ASSERT_TRUE(state.saved_selection);
    restore_saved_field_selection(state);  // Escape
    EXPECT_EQ(state.selected, kCityWidget);
    f.frame(at(60, 190), false);  // the release of the abandoned band
    EXPECT_FALSE(state.wait_for_release);
    EXPECT_EQ(state.selected, kCityWidget) << "the release was not a click";

    f.drag(at(10, 330), at(60, 190));
    EXPECT_EQ(state.selected, kNameWidget);
    EXPECT_EQ(state.also_selected, std::vector<SelectedWidget>{kZipWidget});
    EXPECT_FALSE(state.saved_selection);

    // With Shift the band adds to the selection.
    f.click(at(40, 311, 1));
    with_shift(true);
    f.drag(at(10, 330), at(60, 190));
    with_shift(false);
    EXPECT_EQ(state.selected, kCityWidget);
    EXPECT_EQ(state.also_selected, (std::vector<SelectedWidget>{kNameWidget, kZipWidget}));
}

TEST_F(PrepareGestures, AMovedLockedFieldIsRefusedByTheEngine) {
    forms::FieldPropertyChanges lock;
    lock.locked = true;
    ASSERT_TRUE(
        engine::apply_to_document(engine, id, engine::edits::SetFieldProperties{"Zip", lock}));
    prepare.fields = session().form_fields;
    f.click(at(40, 211));
    f.drag(at(40, 211), at(70, 211));
    ASSERT_TRUE(f.pending_edit);
    EXPECT_FALSE(engine::apply_to_document(engine, id, *f.pending_edit));
    ASSERT_TRUE(field("Zip"));
    expect_pdf_rect_near(field("Zip")->widgets[0].rect, {20, 200, 100, 222});
}

std::string prepare_command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// Each field's full name with its widgets' /Rect values, as qpdf reads them.
std::map<std::string, std::vector<PrepRect>> qpdf_field_rects(const std::string& path) {
    const auto json = nlohmann::json::parse(prepare_command_output("qpdf --json '" + path + "'"));
    std::map<std::string, std::vector<PrepRect>> rects;
    const auto& objects = json.at("qpdf").at(1);
    for (const auto& field : json.at("acroform").at("fields")) {
        const auto& annotation =
            objects.at("obj:" + field.at("annotation").at("object").get<std::string>());
        const auto& values = annotation.at("value").at("/Rect");
        PrepRect r{};
        for (std::size_t i = 0; i < 4; ++i) r[i] = values.at(i).get<double>();
        rects[field.at("fullname").get<std::string>()].push_back(r);
    }
    return rects;
}

TEST_F(PrepareGestures, AddMoveResizeAlignAndDistributeSaveAFileQpdfReadsBack) {
    state.form_tool = FormTool::Text;
    f.drag(at(150, 100), at(250, 78));  // a 100 × 22 text field at (150, 78)
    apply_queued();
    ASSERT_TRUE(state.selected);
    const std::string added = state.selected->field;
    state.form_tool = FormTool::None;

    f.click(at(60, 311));
    f.drag(at(60, 311), at(90, 311));  // Name 30 to the right
    apply_queued();
    f.drag_via(at(194, 300), at(204, 300), at(214, 290));  // its bottom-right corner
    apply_queued();

    // Name primary, Zip and the new field beside it: Align left, then
    // Distribute vertically.
    toggle_field_selection(state, kZipWidget, true);
    toggle_field_selection(state, {added, 0}, true);
    const auto align = arrange_fields_command(*session().form_fields, *state.selected,
                                              state.also_selected, ArrangeOp::AlignLeft);
    ASSERT_TRUE(align);
    f.pending_edit = *align;
    apply_queued();
    const auto spread =
        arrange_fields_command(*session().form_fields, *state.selected, state.also_selected,
                               ArrangeOp::DistributeVertically);
    ASSERT_TRUE(spread);
    f.pending_edit = *spread;
    apply_queued();

    const auto saved = engine::save_rewritten(engine, id);
    ASSERT_TRUE(saved) << saved.error().text();
    TestFolder folder;
    const std::string path = (folder.path() / "form.pdf").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>((*saved)->data()), (*saved)->size());
    EXPECT_EQ(std::system(("qpdf --check '" + path + "' > /dev/null 2>&1").c_str()), 0);

    const auto rects = qpdf_field_rects(path);
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_TRUE(rects.contains("Name") && rects.contains("Zip") && rects.contains("City") &&
                rects.contains(added));
    // Name: moved to x 50, resized to 164 × 32 (y 290 to 322).
    expect_pdf_rect_near(rects.at("Name")[0], {50, 290, 214, 322});
    expect_pdf_rect_near(rects.at("City")[0], {20, 300, 164, 322});
    // Aligned at x 50; spread from Name's top (322) to the new field's
    // bottom (78): heights 32, 22, 22, two gaps of 84.
    expect_pdf_rect_near(rects.at("Zip")[0], {50, 184, 130, 206});
    expect_pdf_rect_near(rects.at(added)[0], {50, 78, 150, 100});
}

}  // namespace
}  // namespace ts::ui
