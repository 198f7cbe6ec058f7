/*
 * Exports measurements from real sessions and checks the bytes on disk together with the notice
 * shown. Some cases write through the fixed export folder, which saves within export_measurements
 * itself. The others preset the dialog's answer, and there the file is written only when
 * run_file_picks handles the pick, so the notice can be checked before and after it.
 */
#include "ui/comments/measure_export.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/replace_file.hpp"
#include "engine/save_session.hpp"
#include "measure/measure_page.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::CommentApp;

// The first line of the export; a document without measurements yields exactly this text.
constexpr std::string_view kHeader = "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n";

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Measures through the tool's own finish, as clicks would leave it.
void measure(CommentApp& f, MeasureKind kind, std::vector<measure::Point> points,
             std::string label) {
    DocumentTab& tab = f.app.documents.tabs[0];
    tool_record<CommentTabRecord>(tab).measure.vertices = std::move(points);
    // The scale counts one inch for 72 points, so lengths in these tests are easy to check by
    // hand.
    tool_record<CommentTabRecord>(tab).measure.scale =
        measure::scale_at_point(*f.session().document, 0, {0, 0}, 1.0 / 72, "in").value();
    tool_record<CommentTabRecord>(tab).measure.label = std::move(label);
    finish_measurement(tool_record<CommentTabRecord>(tab).measure, tab.pending_edit, f.session(), 0,
                       kind, "Ann");
    ASSERT_TRUE(tab.pending_edit);
    // The exchange takes the edit out and leaves pending_edit empty, so the assertion above proves
    // something new on a second call with the same tab.
    apply_edit(edit_scope(f.app), *std::exchange(tab.pending_edit, std::nullopt));
    ASSERT_FALSE(f.session().edit_error) << *f.session().edit_error;
}

std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches would count as well.
    // None of the parts searched for here can overlap themselves.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Covers the way from drawing to file twice: the rewritten PDF must carry the measure
// dictionaries, and the CSV must carry the values.
TEST(MeasurementsExport, ADistanceAndAnAreaAreSavedAndExported) {
    CommentApp f;
    TestFolder folder;
    // From x = 10 to x = 82 is 72 points, which is 1 inch at this scale.
    measure(f, MeasureKind::Distance, {{10, 10}, {82, 10}}, "width");
    // The label holds a comma and quotation marks, the characters that CSV has to quote.
    measure(f, MeasureKind::Area, {{10, 10}, {82, 10}, {82, 82}}, "floor, \"north\"");

    const auto saved = engine::save_rewritten(f.app.documents.engine, f.session().id);
    ASSERT_TRUE(saved.has_value());
    const auto pdf = folder.path() / "measured.pdf";
    std::ofstream(pdf, std::ios::binary)
        .write(reinterpret_cast<const char*>((*saved)->data()),
               static_cast<std::streamsize>((*saved)->size()));
    const auto json = folder.path() / "measured.json";
    // qpdf rewrites the PDF's objects as JSON, so the dictionaries can be counted as plain text.
    // The test needs qpdf on the path, and the single quotes keep the folder's name in one piece
    // for the shell.
    const std::string command = "qpdf --json '" + pdf.string() + "' > '" + json.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string described = read_all(json);
    EXPECT_EQ(count_of(described, "\"/Measure\": {"), 2u) << "one measure dictionary each";

    f.app.transfers.export_folder = folder.path().string();
    export_measurements(f.app.documents, f.app.transfers, f.app.notice, f.app.gui_context);
    EXPECT_EQ(f.app.notice.notice, "Saved measurements.");
    const std::string csv = read_all(folder.path() / "measurements.csv");
    ASSERT_TRUE(csv.starts_with(kHeader)) << csv;
    // One line end for the header and one for each of the two measurements.
    EXPECT_EQ(count_of(csv, "\r\n"), 3u) << csv;
    EXPECT_NE(csv.find("\r\n1,1,distance,1,\"in\",\"width\",\"Ann\","), std::string::npos)
        << "72 points are one inch: " << csv;
    // The field is wrapped in quotation marks and each one inside it is doubled, so "north" ends
    // in three: two for its own mark and one that closes the field.
    EXPECT_NE(csv.find("\"floor, \"\"north\"\"\""), std::string::npos) << csv;
}

// No measurements is not an error: the file is still written and reported as saved.
TEST(MeasurementsExport, ADocumentWithoutMeasurementsWritesTheHeaderOnly) {
    CommentApp f;
    TestFolder folder;
    f.app.transfers.export_folder = folder.path().string();
    export_measurements(f.app.documents, f.app.transfers, f.app.notice, f.app.gui_context);
    EXPECT_EQ(read_all(folder.path() / "measurements.csv"), kHeader);
    EXPECT_EQ(f.app.notice.notice, "Saved measurements.");
}

// The measurements fail to read, so they reach the export as failures and not as rows.
TEST(MeasurementsExport, UnsupportedMeasurementsAreCountedThenTheSaveIsReported) {
    // Three distance annotations without any measure dictionary.
    std::string annots;
    for (int i = 0; i < 3; ++i)
        annots +=
            "<< /Type /Annot /Subtype /Line /IT /LineDimension /Rect [0 0 10 10] "
            "/L [0 0 10 10] >> ";
    const auto bytes = render::fixtures::make_pdf(
        {{"/MediaBox [0 0 200 100] /Annots [" + annots + "]", "<< >>", ""}});
    App app = default_app();
    const auto id = engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
    const engine::Session* session = engine::find_session(app.documents.engine, id);
    ASSERT_TRUE(session && session->document);
    app.documents.tabs.push_back(new_tab(id, session_pages(*session), app.documents.default_view));
    app.documents.active_tab = 0;
    TestFolder folder;
    // A preset answer stands in for the dialog, so no window opens and the pick waits for
    // run_file_picks.
    app.transfers.preset_file_answer = std::vector<std::string>{(folder.path() / "m.csv").string()};
    export_measurements(app.documents, app.transfers, app.notice, app.gui_context);
    // Nothing is written yet at this point, so the count of left out measurements is still the
    // notice shown.
    EXPECT_EQ(app.notice.notice, "3 measurements use an unsupported format and are left out.");
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(app.notice.notice, "Saved measurements.");
    EXPECT_EQ(read_all(folder.path() / "m.csv"), kHeader) << "none is written, not even as nan";
}

// The write has to fail as a whole: old bytes kept, the reason shown and the folder left as it
// was.
TEST(MeasurementsExport, APickedReadOnlyFileKeepsItsBytes) {
    CommentApp f;
    TestFolder folder;
    const auto target = folder.path() / "old.csv";
    std::ofstream(target) << "old";
    // Takes the write permission from everyone, the owner included.
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    f.app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    export_measurements(f.app.documents, f.app.transfers, f.app.notice, f.app.gui_context);
    run_file_picks(file_pick_targets(f.app), area_scope(f.app));
    EXPECT_EQ(read_all(target), "old");
    EXPECT_EQ(f.app.notice.notice, std::string(base::kReadOnlyTargetText));
    // Counts the folder's entries; the one expected is old.csv itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

// An answer that is present but lists no path stands for a dialog that was closed without a
// choice.
TEST(MeasurementsExport, ACancelledPickWritesNothingAndSaysNothing) {
    CommentApp f;
    TestFolder folder;
    f.app.transfers.preset_file_answer = std::vector<std::string>{};
    export_measurements(f.app.documents, f.app.transfers, f.app.notice, f.app.gui_context);
    run_file_picks(file_pick_targets(f.app), area_scope(f.app));
    EXPECT_FALSE(f.app.notice.notice);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(MeasurementsExport, AnotherOpenDialogOnlyShowsTheBusyNotice) {
    CommentApp f;
    f.app.transfers.preset_file_answer = std::vector<std::string>{"/nonexistent/x.csv"};
    // Marks a dialog as already open. The preset answer above would name a path, yet the busy
    // check has to win over it.
    f.app.transfers.file_lists->file_dialog_open = true;
    export_measurements(f.app.documents, f.app.transfers, f.app.notice, f.app.gui_context);
    EXPECT_EQ(f.app.notice.notice, "Another file dialog is still open. Finish with it first.");
}

}  // namespace
}  // namespace ts::ui
