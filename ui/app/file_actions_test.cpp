// The file actions on real files: generated documents, one PDF from
// several files, one PDF per file into a folder, reading chosen files for
// their purposes, and the pickers and continuations of file picks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "edit/page_fonts.hpp"
#include "engine/source_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/editing/image_picks.hpp"
#include "ui/export_ui/export_actions.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/earlier_versions.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/files/image_pickers.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// The pick and apply functions take a purpose as a plain byte, so the enum values are converted
// once here.
constexpr auto kInsert = static_cast<std::uint8_t>(FilePickPurpose::InsertFiles);
constexpr auto kWordList = static_cast<std::uint8_t>(FilePickPurpose::LoadWordList);
constexpr auto kFont = static_cast<std::uint8_t>(FilePickPurpose::LoadFont);

// The content is only filler; callers care about the file's size or its extension.
std::string write_bytes(const fs::path& path, std::size_t size, char fill = 'a') {
    return testing::write_file(path, std::string(size, fill));
}

// A PDF rewritten by qpdf, so the reader sees another writer's output.
std::string write_qpdf_pdf(const fs::path& path, std::size_t pages) {
    const std::string plain = testing::write_pdf(path.string() + ".plain", pages);
    // The paths are put in single quotes for the shell, so they must not contain one themselves.
    // qpdf has to be installed and on the search path.
    const std::string command = "qpdf '" + plain + "' '" + path.string() + "'";
    // An EXPECT is used because a fatal ASSERT can't be used in a function that returns a value.
    // The command is printed to show what failed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path.string();
}

cos::SharedBytes shared(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const cos::Bytes>(std::move(bytes));
}

// The purpose's open dialog answered with `paths`, taken by the frame step.
void pick_with_answer(App& app, std::uint8_t purpose, std::vector<std::string> paths) {
    // The preset answer takes the place of a real dialog and must be set before the pick starts.
    // The chosen paths are acted on in run_file_picks, not in the pick call.
    app.transfers.preset_file_answer = std::move(paths);
    pick_files_for_purpose(app.transfers, app.notice, app.gui_context, app.documents, purpose,
                           true);
    run_file_picks(file_pick_targets(app), area_scope(app));
}

// A missing notice and an empty one look the same here, which is what the checks for silence need.
std::string notice_of(const App& app) { return app.notice.notice.value_or(""); }

const engine::Session* active_session(const App& app) {
    return app.documents.active_tab ? tab_session(app.documents, *app.documents.active_tab)
                                    : nullptr;
}

// Opens two good documents and one broken one, then repeats a failure and a success with
// callbacks, so that tab count, ids and notices can be followed through one App.
TEST(GeneratedDocuments, OpenAsUnsavedTabsWithConsecutiveIds) {
    App app = default_app();
    EXPECT_TRUE(
        open_generated_document(area_scope(app), "a.pdf", shared(testing::pdf_bytes(1)), "first"));
    EXPECT_TRUE(
        open_generated_document(area_scope(app), "b.pdf", shared(testing::pdf_bytes(2)), "second"));
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.tabs[1].document_id, app.documents.tabs[0].document_id + 1);
    EXPECT_EQ(app.documents.active_tab, 1u);
    // The second open's notice has replaced the first.
    EXPECT_EQ(notice_of(app), "second");
    const engine::Session* session = active_session(app);
    ASSERT_NE(session, nullptr);
    // A generated document exists on no disk yet, so it starts as changed, with one edit counted
    // and no path.
    EXPECT_TRUE(session->dirty);
    EXPECT_EQ(session->edit_count, 1u);
    EXPECT_FALSE(session->file_path);

    const std::string bytes = "not a pdf";
    // A failed open returns false, adds no tab and shows the reason in place of the success text
    // it was given.
    EXPECT_FALSE(open_generated_document(area_scope(app), "c.pdf",
                                         shared({bytes.begin(), bytes.end()}), "never shown"));
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_TRUE(
        notice_of(app).starts_with("Couldn't open the result: the file is not a "
                                   "readable PDF: "))
        << notice_of(app);

    // The caller's steps: the one for a failure with its reason, the other
    // only once the tab was added.
    std::vector<std::string> ends;
    // Both callbacks write to the same list, so its size shows that exactly one of them ran for
    // each open.
    OpenEnd end;
    end.opened = [&ends](const AreaScope& opened) {
        ends.push_back("opened with " + std::to_string(opened.documents.tabs.size()) + " tabs");
    };
    end.failed = [&ends](const AreaScope&, const std::string& e) {
        ends.push_back("failed: " + e);
    };
    open_new_document_tab(area_scope(app), "d.pdf", shared({bytes.begin(), bytes.end()}), end);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].starts_with("failed: the file is not a readable PDF: ")) << ends[0];
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    open_new_document_tab(area_scope(app), "e.pdf", shared(testing::pdf_bytes(1)), end);
    ASSERT_EQ(ends.size(), 2u);
    // Two tabs were open and the failed "d.pdf" added none, so three means the callback ran after
    // the new tab was in place.
    EXPECT_EQ(ends[1], "opened with 3 tabs");
}

TEST(CreateCombined, PdfsAreJoinedAndOtherFilesLeftOut) {
    const TestFolder folder;
    App app = default_app();
    // The unusable file sits between the two PDFs, so joining has to go on past it and name it in
    // the notice.
    const std::string docx = write_bytes(folder.path() / "report.docx", 100);
    create_combined_pdf(app.combined_creations, area_scope(app),
                        std::vector<std::string>{write_qpdf_pdf(folder.path() / "a.pdf", 3), docx,
                                                 write_qpdf_pdf(folder.path() / "b.pdf", 2)});
    // The creation runs outside the call that starts it, so its result may be checked only once
    // the file runs have finished.
    ASSERT_TRUE(finish_file_runs(app));
    EXPECT_EQ(notice_of(app), "Created a PDF from 2 files; left out: report.docx");
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const engine::Session* session = active_session(app);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->file_name, "Combined.pdf");
    EXPECT_TRUE(session->dirty);

    const fs::path out = folder.path() / "combined-out.pdf";
    // The result is written out so that qpdf, a reader independent of this code, can judge its
    // structure.
    testing::write_file(out, std::string(session->file_bytes->begin(), session->file_bytes->end()));
    const std::string check = "qpdf --check '" + out.string() + "' >/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    // The shell's test exits with 0 only if qpdf counts 5 pages, the 3 of the first file plus the
    // 2 of the second.
    const std::string pages = "test \"$(qpdf --show-npages '" + out.string() + "')\" = 5";
    EXPECT_EQ(std::system(pages.c_str()), 0);
}

// The first case has no usable file at all. The second has a missing path between readable ones,
// and that one failure stops the whole creation.
TEST(CreateCombined, NothingUsableOrAnUnreadablePathMakesNoTab) {
    const TestFolder folder;
    struct Case {
        std::vector<std::string> paths;
        std::string notice_start;
    };
    const std::string pdf = testing::write_pdf(folder.path() / "a.pdf");
    const std::vector<Case> cases = {
        {{write_bytes(folder.path() / "x.docx", 10), write_bytes(folder.path() / "y.xls", 10)},
         "None of those files can be made into a PDF; use PDFs, images or .txt files"},
        {{pdf, (folder.path() / "missing.pdf").string(), pdf}, "Couldn't read missing.pdf: "},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh App, so a notice or tab from the one before can't satisfy its
        // checks.
        App app = default_app();
        create_combined_pdf(app.combined_creations, area_scope(app), c.paths);
        ASSERT_TRUE(finish_file_runs(app));
        EXPECT_TRUE(app.documents.tabs.empty());
        EXPECT_TRUE(notice_of(app).starts_with(c.notice_start)) << notice_of(app);
    }
}

TEST(ChosenFiles, ReadingStopsAtTheFirstFailureAndActsOnNone) {
    const TestFolder folder;
    App app = default_app();
    const std::string pdf = testing::write_pdf(folder.path() / "one.pdf");
    // "two.pdf" is never written, so reading fails at the second path even though the first is
    // good.
    pick_with_answer(app, kInsert, {pdf, (folder.path() / "two.pdf").string(), pdf});
    EXPECT_TRUE(notice_of(app).starts_with("Couldn't read two.pdf: ")) << notice_of(app);
    // A path without a file name falls back to "file.pdf", while an ordinary one keeps its last
    // part.
    EXPECT_EQ(read_chosen_file("/").name, "file.pdf");
    EXPECT_EQ(read_chosen_file(pdf).name, "one.pdf");

    // Unknown purposes do nothing.
    App untouched = default_app();
    // The path doesn't exist, so an attempt to read it would leave an error notice. An empty
    // notice therefore shows that the purpose was turned away before any reading.
    apply_chosen_files(chosen_file_targets(untouched), area_scope(untouched), 9, 0, {(folder.path() / "nothing").string()});
    apply_read_files(chosen_file_targets(untouched), area_scope(untouched), 8, 0, {{"x", {}}});
    EXPECT_TRUE(notice_of(untouched).empty());

}

TEST(ChosenFiles, AWordListUpToOneMegabyteLoads) {
    const TestFolder folder;
    // The padding is a last line of blanks, which the list drops.
    std::string limit = "beta\nalpha\nbeta\ngamma\n";
    // Padded to exactly kMaxWordListBytes, so the first file tests the limit itself and the second
    // is one byte past it.
    limit.resize(kMaxWordListBytes, ' ');
    const std::string fits = testing::write_file(folder.path() / "fits.txt", limit);
    const std::string over = testing::write_file(folder.path() / "over.txt", limit + " ");

    App app = default_app();
    pick_with_answer(app, kWordList, {fits});
    // The repeated "beta" is dropped and the words keep the order of their first appearance, not
    // an alphabetical one.
    EXPECT_EQ(app.redaction.dialogs.redact_search_words, "beta\nalpha\ngamma");
    EXPECT_EQ(app.redaction.dialogs.redact_search_mode, RedactionSearchMode::WordList);

    const std::string refused = "over.txt is too large for a word list (at most 1 MB).";
    App by_path = default_app();
    // The limit is checked on both routes, here for a file given by path and below for bytes
    // already in memory, and both must give the same notice.
    pick_with_answer(by_path, kWordList, {over});
    EXPECT_EQ(notice_of(by_path), refused);
    EXPECT_TRUE(by_path.redaction.dialogs.redact_search_words.empty());
    App already_read = default_app();
    apply_read_files(chosen_file_targets(already_read), area_scope(already_read), kWordList, 0,
                     {{"over.txt", cos::Bytes(kMaxWordListBytes + 1, ' ')}});
    EXPECT_EQ(notice_of(already_read), refused);
}

TEST(ChosenFiles, AFontPastSixteenMebibytesIsRefusedByTheEngine) {
    const TestFolder folder;
    App app = default_app();
    // The font is loaded into a document, so one has to be open for the size check to be reached.
    ASSERT_TRUE(
        open_generated_document(area_scope(app), "doc.pdf", shared(testing::pdf_bytes(1)), ""));
    const std::string font = (folder.path() / "big.ttf").string();
    // truncate stretches the one-byte file to 20 << 20 bytes, which is 20 MiB and so above the 16
    // MiB limit, without writing that much data.
    ASSERT_EQ(::truncate(write_bytes(font, 1).c_str(), 20 << 20), 0);
    // The edit count is noted before the pick, so that the last check can show the refused font
    // left the document unchanged.
    const std::uint64_t edits = active_session(app)->edit_count;
    pick_with_answer(app, kFont, {font});
    EXPECT_NE(notice_of(app).find("the selected font exceeds 16 MiB"), std::string::npos)
        << notice_of(app);
    EXPECT_EQ(active_session(app)->edit_count, edits);
}

TEST(ImagePickers, APickAfterAnEditIsRefused) {
    const TestFolder folder;
    App app = default_app();
    ASSERT_TRUE(
        open_generated_document(area_scope(app), "doc.pdf", shared(testing::pdf_bytes(1)), ""));
    // The file is a PDF under an image name; that doesn't matter here, because the expected notice
    // is about the document and not the image.
    app.transfers.preset_file_answer =
        std::vector<std::string>{testing::write_pdf(folder.path() / "i.png")};
    pick_image_to_add(area_scope(app));
    // Raising the count by hand between the dialog and its answer stands in for a real edit made
    // while the dialog was open.
    session_of(app.documents, app.documents.tabs[0].document_id)->edit_count +=
        1;  // an edit meanwhile
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(notice_of(app), kDocumentChangedNotice);

    // Only one dialog at a time.
    pick_button_icon(area_scope(app), "field");
    // The icon dialog above has not been answered yet, so this second request must be refused.
    pick_replacement_image(app.transfers, app.notice, app.gui_context, app.documents, {});
    EXPECT_EQ(notice_of(app), kAnotherDialogOpen);
    run_file_picks(file_pick_targets(app), area_scope(app));
}

TEST(PickContinuations, ReadersStopAtTheFirstUnreadableFile) {
    const TestFolder folder;
    const std::string good = testing::write_pdf(folder.path() / "good.png");
    const std::string huge = (folder.path() / "huge.png").string();
    // This makes a 200 MiB file without filling it, large enough for the image reader to refuse.
    ASSERT_EQ(::truncate(write_bytes(huge, 1).c_str(), 200 << 20), 0);
    // The byte 0xFF never occurs in valid UTF-8, so this path can't be read as Unicode, and the
    // expected notice shows U+FFFD in its place.
    const std::string not_unicode = (folder.path() / "bad\xFF.png").string();
    write_bytes(not_unicode, 4);
    struct Case {
        std::vector<std::string> paths;
        bool merge;
        std::string notice_start;
    };
    // The failing file comes second, second and first in these lists. Image reading names the full
    // path in its notice, while the data merge gives only the file name.
    const std::vector<Case> cases = {
        {{good, huge, good}, false, "Couldn't read " + huge + ": "},
        {{good, not_unicode},
         false,
         "Couldn't read " + (folder.path() / "bad\uFFFD.png").string() +
             ": The path is not Unicode"},
        {{(folder.path() / "absent.csv").string(), good}, true, "Couldn't read absent.csv: "},
    };
    // The readers are called directly with their paths, so no dialog or frame step takes part.
    for (const Case& c : cases) {
        App app = default_app();
        if (c.merge)
            read_data_files_to_merge(area_scope(app), c.paths);
        else
            read_images_for_new_pdf(area_scope(app), c.paths);
        EXPECT_TRUE(notice_of(app).starts_with(c.notice_start)) << notice_of(app);
    }

    // A one-target dialog acts on the first path only.
    App app = default_app();
    // "first.png" doesn't exist while the second path is readable, so a notice about the first
    // shows that the second was not used in its place.
    on_button_icon_chosen("f")(area_scope(app),
                                    {(folder.path() / "first.png").string(), good});
    EXPECT_TRUE(notice_of(app).find("first.png") != std::string::npos) << notice_of(app);
}

TEST(ChosenFiles, ALoadedFontIsFoundByItsProgram) {
    const fs::path font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs a real font program, so it is skipped where this system font isn't installed.
    if (!fs::exists(font_path)) GTEST_SKIP() << "DejaVu missing";
    std::ifstream in(font_path, std::ios::binary);
    const cos::Bytes font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto document = engine::open_source_bytes("doc", shared(testing::pdf_bytes(1)), std::nullopt);
    ASSERT_TRUE(document);
    // Nothing is found before the font is loaded; afterwards the same bytes lead back to the name
    // that loading returned.
    EXPECT_FALSE(find_loaded_font(*document, 0, font));
    auto name = edit::load_document_font(*document, 0, font);
    ASSERT_TRUE(name) << name.error().message();
    EXPECT_EQ(find_loaded_font(*document, 0, font), *name);
    // One byte shorter is enough for no match, so fonts are told apart by their program and not by
    // a name they share.
    const cos::Bytes other(font.begin(), font.end() - 1);
    EXPECT_FALSE(find_loaded_font(*document, 0, other));
    EXPECT_FALSE(find_loaded_font(*document, 5, font));  // no such page
}

}  // namespace
}  // namespace ts::ui
