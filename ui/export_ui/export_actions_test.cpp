// The exports and imports of data files, the spreadsheet merge, the office
// exports and the comment summary on real files, with answers preset in
// place of the file dialogs and taken as the next frame takes them.
#include "ui/export_ui/export_actions.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/form_data_export.hpp"
#include "engine/save_session.hpp"
#include "forms/testing/form_pdf.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/data_exchange.hpp"
#include "ui/files/data_merge.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/office_export.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// One page with the text fields Name and City holding these values.
std::string form_pdf(std::string_view name, std::string_view city) {
    // Each field and its widget are one object, listed both in the form's Fields and in the page's
    // Annots. The values are pasted unescaped into PDF literal strings, so they must not contain
    // backslashes or unbalanced parentheses; an empty value gives "/V ()".
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>");
    pdf.object(4, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V ({}) /P 3 0 R "
                              "/Rect [10 10 90 30] >>",
                              name));
    pdf.object(5, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (City) /V ({}) /P 3 0 R "
                              "/Rect [10 40 90 60] >>",
                              city));
    return pdf.finish();
}

// Binary mode keeps line ends as they were written, which the exact comparisons rely on. A file
// that can't be opened reads as an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What qpdf reads as the form's field values.
std::string qpdf_fields(const fs::path& path) {
    // Needs qpdf on the search path. The exit status isn't looked at: if the tool fails, the
    // output lacks the expected values and the caller's search fails instead.
    const std::string command = "qpdf --json --json-key=acroform '" + path.string() + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the output, which ends the loop; a short read is appended
        // with its actual length.
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// The folder is declared before the app, so it is destroyed after it: the app is gone before the
// files it opened are cleaned up.
struct Exchange {
    TestFolder folder;
    App app = default_app();

    fs::path path(const std::string& name) const { return folder.path() / name; }
    // Writes and opens a form; it becomes the active tab.
    engine::DocumentId open_form(const std::string& name, std::string_view a = "Ada",
                                 std::string_view b = "Oslo") {
        // Going through open_paths gives the test a real session and tab, so the commands find the
        // form by way of the active tab as they do in the program.
        open_paths(area_scope(app), testing::write_file(path(name), form_pdf(a, b)));
        EXPECT_TRUE(app.documents.active_tab);
        return app.documents.tabs.at(*app.documents.active_tab).document_id;
    }
    // The dialog the command starts answers `paths` (none: cancelled).
    template <class Command>
    void answered(std::vector<std::string> paths, Command command) {
        // The order matters: the answer must be in place when the command starts its dialog, and
        // the continuation runs only when the picks are run afterwards. Without that last call
        // nothing would be written or imported.
        app.transfers.preset_file_answer = std::move(paths);
        command();
        run_file_picks(file_pick_targets(app), area_scope(app));
    }
    // No notice and an empty one read the same here, so a test for silence has to reset the notice
    // beforehand.
    std::string notice() const { return app.notice.notice.value_or(""); }
    bool dialog_open() const { return app.transfers.file_lists->file_dialog_open; }
};

// A round trip: values exported from one form are imported into a second one whose fields are
// empty, so Ada and Oslo can only have come from the data file.
TEST(DataExchange, ExportedValuesComeBackAsOneUndoStepOfTheImport) {
    Exchange x;
    x.open_form("form.pdf");
    const std::string xfdf = x.path("form.xfdf").string();
    // The flags ask for form data without comments.
    x.answered({xfdf}, [&] { export_comment_or_form_data(area_scope(x.app), false, true); });
    EXPECT_EQ(x.notice(), "Exported to " + xfdf);
    const std::string written = read_text(xfdf);
    EXPECT_NE(written.find("<xfdf"), std::string::npos) << written;
    EXPECT_NE(written.find("Ada"), std::string::npos) << written;
    EXPECT_NE(written.find("Oslo"), std::string::npos) << written;

    const engine::DocumentId copy = x.open_form("cleared.pdf", "", "");
    x.answered({xfdf}, [&] { pick_data_to_import(area_scope(x.app)); });
    const engine::Session& session = *session_of(x.app.documents, copy);
    // Two fields change but the history grows by one entry, so a single undo takes the whole
    // import back.
    ASSERT_EQ(session.undo.size(), 1u) << x.notice();
    EXPECT_EQ(session.undo.back().label.text, "Import form.xfdf");
    // The document is written out and read by qpdf, so the values are confirmed in the saved file
    // by a separate PDF reader and not just in the session.
    auto saved = engine::save_rewritten(x.app.documents.engine, copy);
    ASSERT_TRUE(saved) << saved.error().message();
    const fs::path out = x.path("imported.pdf");
    testing::write_file(out, std::string((*saved)->begin(), (*saved)->end()));
    const std::string fields = qpdf_fields(out);
    // qpdf's JSON puts "u:" in front of Unicode strings, hence the prefix before the plain value.
    EXPECT_NE(fields.find("\"value\": \"u:Ada\""), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"value\": \"u:Oslo\""), std::string::npos) << fields;
}

// The upper-case TSV shows that case doesn't matter, and the name without an extension shows that
// XFDF is the fallback.
TEST(DataExchange, TheChosenExtensionDecidesTheFormat) {
    // Only the beginning of each file is compared, enough to tell the formats apart: a tab or a
    // comma between the column names, or the XML header.
    const struct {
        const char* file;
        std::string starts;
    } cases[] = {
        {"data.TSV", "Name\tCity"},
        {"data.csv", "Name,City\n"},
        {"data", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xfdf"},
        {"..", ""},  // a folder: nothing can be written there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder and app for each case, so no file or notice carries over from the one
        // before.
        Exchange x;
        x.open_form("form.pdf");
        const std::string target = x.path(c.file).string();
        x.answered({target}, [&] { export_comment_or_form_data(area_scope(x.app), false, true); });
        // An empty expected beginning marks the case that must fail; its notice is compared only
        // up to the colon, as the system's reason follows it.
        if (c.starts.empty()) {
            EXPECT_TRUE(x.notice().starts_with("Couldn't write " + target + ": ")) << x.notice();
            continue;
        }
        EXPECT_EQ(read_text(target).substr(0, c.starts.size()), c.starts);
    }
}

// Four ways to end without a result: a format the form doesn't support, a cancelled dialog, a
// read-only target and an import file that doesn't exist.
TEST(DataExchange, RefusalsWriteNothing) {
    Exchange x;
    x.open_form("form.pdf");
    const fs::path xdp = x.path("form.xdp");
    // This form is a plain AcroForm without XFA, so the .xdp extension is refused after the path
    // is chosen and before a file is created.
    x.answered({xdp.string()}, [&] { export_comment_or_form_data(area_scope(x.app), false, true); });
    EXPECT_EQ(x.notice(), engine::kXdpNeedsXfa);
    EXPECT_FALSE(fs::exists(xdp));

    // Cleared so that the empty notice below proves the cancelled dialog said nothing, rather than
    // the XDP refusal still standing there.
    x.app.notice.notice.reset();
    x.answered({}, [&] { export_comment_or_form_data(area_scope(x.app), false, true); });
    EXPECT_EQ(x.notice(), "");
    // Counts the folder's entries, which would reveal a file written under an unexpected name too.
    EXPECT_EQ(std::distance(fs::directory_iterator(x.folder.path()), {}), 1);  // form.pdf

    const fs::path locked = x.path("locked.xfdf");
    testing::write_file(locked, "old");
    // Takes away the write permission while leaving the file readable, so its old content can be
    // compared after the refused export.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    x.answered({locked.string()}, [&] { export_comment_or_form_data(area_scope(x.app), true, false); });
    EXPECT_EQ(x.notice(), "Couldn't write " + locked.string() +
                              ": the file is read-only; save a copy with Save As");
    EXPECT_EQ(read_text(locked), "old");

    x.answered({x.path("absent.xfdf").string()}, [&] { pick_data_to_import(area_scope(x.app)); });
    EXPECT_TRUE(x.notice().starts_with("Couldn't read " + x.path("absent.xfdf").string() + ": "))
        << x.notice();
    // The failed import must not leave a step in the history, even an empty one.
    EXPECT_TRUE(session_of(x.app.documents, x.app.documents.tabs[0].document_id)->undo.empty());
}

// Both exports are asked for before the picks are run, so the first dialog still counts as open
// when the second asks.
TEST(DataExchange, ASecondExportWhileADialogIsOpenIsRefused) {
    Exchange x;
    x.open_form("form.pdf");
    const std::string first = x.path("first.xfdf").string();
    x.app.transfers.preset_file_answer = std::vector<std::string>{first};
    export_comment_or_form_data(area_scope(x.app), false, true);
    export_comment_or_form_data(area_scope(x.app), true, false);
    // The second request is refused with a notice and leaves the first one's pick in place;
    // running the picks then completes the first export and clears the open flag.
    EXPECT_EQ(x.notice(), kAnotherDialogOpen);
    EXPECT_TRUE(x.dialog_open());
    run_file_picks(file_pick_targets(x.app), area_scope(x.app));
    EXPECT_EQ(x.notice(), "Exported to " + first);
    EXPECT_FALSE(x.dialog_open());
}

// Polls the exports as frames do until none is running.
void finish_office_exports(App& app) {
    // A steady clock is used because changes to the system time don't move it; the limit turns a
    // hanging worker into a failed test.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    poll_office_exports(area_scope(app));
    while (!app.transfers.office_exports.empty()) {
        // A fatal assertion returns from this helper only, so the calling test goes on with its
        // own checks after a timeout.
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the export never finished";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        poll_office_exports(area_scope(app));
    }
}

// Pages that say "Page one", "Page two", ... in Helvetica.
std::string write_worded_pdf(const fs::path& path, std::size_t pages) {
    // The words repeat after four pages: index 4, the fifth page, says "Page one" again. Tests
    // that look for distinct words should therefore use at most four pages.
    static constexpr std::array<std::string_view, 4> kWords = {"one", "two", "three", "four"};
    std::vector<render::fixtures::TestPage> made;
    for (std::size_t i = 0; i < pages; ++i)
        made.push_back(
            {"/MediaBox [0 0 300 200]",
             "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
             fmt::format("BT /F1 14 Tf 30 100 Td (Page {}) Tj ET", kWords.at(i % 4))});
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(made);
    return testing::write_file(path, std::string(bytes.begin(), bytes.end()));
}

// Covers a document whose security settings forbid extraction, then an ordinary one exported to
// the end in the same app.
TEST(OfficeExport, ARefusalOpensNoDialogAnExportIsWritten) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app),
               testing::write_protected_pdf(folder.path() / "p.pdf", "", "o", "--extract=n"));
    export_document_as(area_scope(app), 0);
    EXPECT_EQ(app.notice.notice.value_or(""),
              "The document's security settings don't allow copying text and images");
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
    // No run was queued either, which shows that the permission is checked before the worker
    // starts and not when its result arrives.
    EXPECT_TRUE(app.transfers.office_exports.empty());

    open_paths(area_scope(app), testing::write_pdf(folder.path() / "plain.pdf"));
    const std::string path = (folder.path() / "plain.rtf").string();
    // Set before the export is asked for, because the export polls once right away and a quick
    // worker could open the save dialog within that call.
    app.transfers.preset_file_answer = std::vector<std::string>{path};
    export_document_as(area_scope(app), 3);
    // Two stages: polling to the end starts the save dialog, and running the picks afterwards lets
    // its continuation write the file.
    finish_office_exports(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(app.notice.notice.value_or(""), "Exported to " + path);
    // Format 3 is RTF, recognised here by its opening control words.
    EXPECT_TRUE(read_text(path).starts_with("{\\rtf1\\ansi"));
}

// The document is closed directly after the request, so the export can succeed only if it doesn't
// depend on the tab or its session.
TEST(OfficeExport, TheWorkerExportsTheDocumentAsItWasWhenAsked) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), write_worded_pdf(folder.path() / "words.pdf", 3));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const std::string path = (folder.path() / "words.html").string();
    app.transfers.preset_file_answer = std::vector<std::string>{path};
    export_document_as(area_scope(app), 2);
    // The tab goes while the pages are read: the export works from its copy.
    close_tab(area_scope(app), 0);
    ASSERT_TRUE(app.documents.tabs.empty());
    finish_office_exports(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(app.notice.notice.value_or(""), "Exported to " + path);
    const std::string html = read_text(path);
    // Each page has its own word, so a page lost when the tab closed would show up by name in the
    // failure.
    for (const char* words : {"Page one", "Page two", "Page three"})
        EXPECT_NE(html.find(words), std::string::npos) << words;
}

TEST(OfficeExport, AnExportStillRunningIsStoppedWhenTheProgramEnds) {
    TestFolder folder;
    // Two hundred pages give the worker enough to do that it is likely still busy when the app is
    // destroyed.
    const std::string file = write_worded_pdf(folder.path() / "long.pdf", 200);
    {
        // The inner block ends the app before the folder, and lets the test fail or hang at that
        // point if the thread can't be stopped.
        App app = default_app();
        open_paths(area_scope(app), file);
        export_document_as(area_scope(app), 0);
        EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
    }  // the run's thread is told to stop and joined here, without a dialog
}

// Goes through both dialogs of a merge, the one for the source files and the one for the
// spreadsheet, then through its failures and the singular form of the notice.
TEST(DataMerge, TwoFilledFormsMakeAHeaderAndTwoRows) {
    Exchange x;
    const std::string a = testing::write_file(x.path("a.pdf"), form_pdf("Ada", "Oslo"));
    const std::string b = testing::write_file(x.path("b.pdf"), form_pdf("Bo", "Rome"));
    x.answered({a, b}, [&] { pick_data_files_to_merge(area_scope(x.app)); });
    // The continuation read both files and opened the save dialog, which
    // the preset answer took at once: the table goes to a.pdf unless the
    // answer changes before the frame takes it.
    std::vector<FilePick> held = x.app.transfers.file_lists->file_picks.take();
    ASSERT_EQ(held.size(), 1u);
    const std::string csv = x.path("report.csv").string();
    // Only the paths are replaced; the pick keeps its continuation, which still carries the merged
    // table. Once queued again, it writes to report.csv and leaves the source a.pdf as it was.
    held[0].paths = {csv};
    queue_file_pick(*x.app.transfers.file_lists, std::move(held[0]));
    run_file_picks(file_pick_targets(x.app), area_scope(x.app));
    EXPECT_EQ(x.notice(), "Merged 2 files into " + csv);
    // The field names make one header row, and the files follow as rows in the order they were
    // chosen.
    EXPECT_EQ(read_text(csv), "Name,City\nAda,Oslo\nBo,Rome\n");

    const std::string junk = "not form data";
    x.answered({}, [&] {
        // Called directly with bytes that aren't form data, which skips the reading step. The
        // error names the file it concerns, and no save dialog opens.
        save_spreadsheet(area_scope(x.app), {{"a.pdf", cos::Bytes(junk.begin(), junk.end())}});
    });
    EXPECT_TRUE(x.notice().starts_with("a.pdf: ")) << x.notice();
    EXPECT_FALSE(x.dialog_open());

    // An unreadable second file stops the merge before any dialog.
    x.app.transfers.preset_file_answer = std::vector<std::string>{x.path("first.csv").string()};
    // The readable files on either side of the missing one don't produce a partial table. The
    // notice gives the bare file name, unlike the import's, which shows the full path.
    read_data_files_to_merge(area_scope(x.app), {a, x.path("absent.xfdf").string(), b});
    EXPECT_EQ(x.notice().rfind("Couldn't read absent.xfdf: ", 0), 0u) << x.notice();
    EXPECT_FALSE(x.dialog_open());

    // A count of one must read "1 file", not "1 files".
    write_spreadsheet(x.app.notice, {"x\n", 1}, csv);
    EXPECT_EQ(x.notice(), "Merged 1 file into " + csv);
}

// Two cases that create no summary: an active tab without a session explains the failure, while no
// active tab at all stays silent.
TEST(CommentSummary, AFailedSummaryLeavesTheTabsAndSaysWhy) {
    Exchange x;
    x.open_form("minutes.pdf");
    x.app.documents.tabs[0].document_id = 999;  // its session is gone
    create_comment_summary(x.app.comment_summary_runs, area_scope(x.app),
                           x.app.dialogs.tool_dialogs.summary_sort);
    // Still one tab: the failed summary neither opened a document of its own nor closed the one it
    // was asked for.
    ASSERT_EQ(x.app.documents.tabs.size(), 1u);
    EXPECT_TRUE(x.notice().starts_with("Couldn't summarize comments: ")) << x.notice();

    // Both are reset, the tab to reach the silent case and the notice so that the earlier failure
    // text can't be mistaken for a new one.
    x.app.documents.active_tab.reset();
    x.app.notice.notice.reset();
    create_comment_summary(x.app.comment_summary_runs, area_scope(x.app),
                           x.app.dialogs.tool_dialogs.summary_sort);
    EXPECT_EQ(x.notice(), "");
}

}  // namespace
}  // namespace ts::ui
