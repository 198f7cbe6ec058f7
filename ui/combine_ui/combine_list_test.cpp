// Adding to the Combine list, its undo history, unlocking and the bound on
// the bytes it holds.
#include "ui/combine_ui/combine_list.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ui/app/app.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/combine_ui/combine_folder.hpp"
#include "ui/combine_ui/combine_order.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::lettered_pdf;
using testing::qpdf_made;
using testing::shared_text;

// Gives a file input with no note and a fixed modification time, which the first test looks for in
// the entry.
CombineInput file_input(std::string name, const std::string& bytes) {
    return {CombineFromFile{}, std::move(name), std::nullopt, shared_text(bytes), 1700000000};
}

// The fixture passes a default CombineWork, which runs inline, so the entries are in the list as
// soon as add returns and no frame or worker is needed.
struct CombineList : ::testing::Test {
    App app = default_app();
    void add(std::vector<CombineInput> inputs) {
        add_combine_files(app.combine, app.documents, app.notice, std::move(inputs), {});
    }
    std::string notice() const { return app.notice.notice.value_or(""); }
};

TEST_F(CombineList, AddsCheckedFilesAsOneUndoStepAndShowsTheView) {
    // With a document tab active the view can't be showing, so the later check proves that adding
    // brought it up.
    app.documents.active_tab = 0;
    // One good PDF, one type that can't be converted and one PDF in name only. The last two are
    // listed with a problem instead of being refused, so the list grows to three.
    add({file_input("a.pdf", lettered_pdf('A', 3)), file_input("notes.zip", "PK\3\4 zipped"),
         file_input("broken.PDF", "not really a PDF")});
    ASSERT_EQ(app.combine.combine_files.size(), 3u);
    EXPECT_TRUE(combine_view_shown(app.documents));
    const CombineEntry& a = app.combine.combine_files[0];
    EXPECT_TRUE(is_ready(a));
    EXPECT_EQ(a.page_count, 3u);
    // Compares the two handles, not the contents: both must lead to the same buffer.
    EXPECT_EQ(a.pdf_bytes, a.input_bytes) << "a PDF is kept as it is";
    EXPECT_EQ(a.modified, 1700000000);
    const CombineEntry& zip = app.combine.combine_files[1];
    EXPECT_EQ(
        zip.problem,
        "Can't be read: this file type can't be converted; use a PDF, an image or a .txt file");
    EXPECT_EQ(zip.page_count, 0u);
    const CombineEntry& broken = app.combine.combine_files[2];
    EXPECT_TRUE(is_unreadable(broken));
    EXPECT_TRUE(broken.problem->starts_with("Can't be read: ")) << *broken.problem;
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(app.combine.combine_files[i].id, i);
        EXPECT_EQ(app.combine.combine_files[i].render_key, i);
    }
    ASSERT_EQ(app.combine.undo_steps.size(), 1u);
    // The step holds the list from before the addition, which was empty, rather than the three
    // files added.
    EXPECT_TRUE(app.combine.undo_steps[0].files.empty());

    add({file_input("a.pdf", lettered_pdf('A', 3))});
    // The first three files took ids 0 to 2, so the next one gets 3.
    EXPECT_EQ(app.combine.combine_files.back().id, 3u) << "ids are not reused";
    step_combine_history(app.combine, nullptr, true);
    EXPECT_EQ(app.combine.combine_files.size(), 3u) << "one undo takes back one addition";
    // Passing false steps forward again, bringing back the fourth entry from the redo side.
    step_combine_history(app.combine, nullptr, false);
    EXPECT_EQ(app.combine.combine_files.size(), 4u);
}

TEST_F(CombineList, TextFilesArriveAsConvertedPdfs) {
    add({file_input("notes.txt", "Hello from a text file\n")});
    ASSERT_EQ(app.combine.combine_files.size(), 1u);
    const CombineEntry& entry = app.combine.combine_files[0];
    EXPECT_TRUE(is_ready(entry)) << entry.problem.value_or("");
    // The converted PDF lives in a buffer of its own beside the text it came from.
    EXPECT_NE(entry.pdf_bytes, entry.input_bytes);
    EXPECT_EQ(entry.page_count, 1u);
}

TEST_F(CombineList, OpenDocumentsComeOnceWithTheirUnsavedChanges) {
    engine::Session session;
    session.file_name = "Report";
    // A dirty session should bring the unsaved-changes note and no modification time; both are
    // checked below.
    session.dirty = true;
    session.render_source = shared_text(lettered_pdf('R', 2));
    const engine::DocumentId id = engine::add_session(app.documents.engine, std::move(session));
    app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
    // Position 0 comes twice and 7 is past the only tab, so one input is left. The second call
    // then finds the document in the list itself, which covers the other half of the duplicate
    // test.
    add_open_documents(app.combine, app.documents, app.notice, {0, 0, 7}, {});
    add_open_documents(app.combine, app.documents, app.notice, {0}, {});
    ASSERT_EQ(app.combine.combine_files.size(), 1u);
    const CombineEntry& entry = app.combine.combine_files[0];
    // The session is named "Report", so the suffix was added on the way in.
    EXPECT_EQ(entry.name, "Report.pdf");
    EXPECT_EQ(entry.notes, (std::vector<std::string>{"Includes unsaved changes"}));
    EXPECT_FALSE(entry.modified);
    EXPECT_EQ(entry.input_bytes, app.documents.engine.sessions[0].render_source) << "not copied";
    EXPECT_EQ(entry.source, CombineSource{CombineFromDocument{id}});
}

TEST_F(CombineList, StopsAtTheListsByteLimit) {
    const std::string a = lettered_pdf('A', 1);
    // Room for two copies and 10 bytes over: the third file is larger than those 10 and is
    // refused, while the first two stay.
    app.combine.byte_limit = a.size() * 2 + 10;
    add({file_input("a.pdf", a), file_input("b.pdf", a), file_input("c.pdf", a)});
    EXPECT_EQ(app.combine.combine_files.size(), 2u);
    EXPECT_EQ(notice(), "Couldn't add c.pdf: the Combine list holds at most 2 GiB of files");

    // Chosen files past the limit are not even read: an unreadable one is
    // refused for the limit, not for the reading.
    TestFolder folder;
    const auto path_of = [&](const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    };
    const std::string big(a.size() * 4, 'x');
    app.combine = CombineState{};
    // The first file leaves 10 bytes, and the second is four times the first one's size, so it
    // can't fit.
    app.combine.byte_limit = a.size() + 10;
    apply_chosen_files(chosen_file_targets(app), area_scope(app), 1, 0, {path_of("d.pdf", a), path_of("e.pdf", big)});
    ASSERT_EQ(app.combine.combine_files.size(), 1u);
    EXPECT_EQ(app.combine.combine_files[0].name, "d.pdf");
    EXPECT_EQ(notice(), "Couldn't add e.pdf: the Combine list holds at most 2 GiB of files");
}

TEST_F(CombineList, OnePasswordUnlocksEveryFileItOpensAsOneStep) {
    const std::string plain = lettered_pdf('A', 1);
    // The user passwords are "u" and "other", so a single try with "u" opens the first file and
    // leaves the second locked. The third isn't encrypted and starts out ready.
    add({file_input("one.pdf", qpdf_made(plain, "--encrypt u o 256 --")),
         file_input("two.pdf", qpdf_made(plain, "--encrypt other o2 256 --")),
         file_input("ready.pdf", plain)});
    ASSERT_EQ(app.combine.combine_files.size(), 3u);
    ASSERT_TRUE(is_locked(app.combine.combine_files[0]));
    ASSERT_TRUE(is_locked(app.combine.combine_files[1]));
    // Remembered so that the checks below count only the steps made by unlocking.
    const std::size_t steps = app.combine.undo_steps.size();

    EXPECT_FALSE(unlock_combine_files(app.combine, app.notice, {0, 1}, "wrong"));
    EXPECT_EQ(app.combine.undo_steps.size(), steps) << "a wrong password changes nothing";
    EXPECT_TRUE(is_locked(app.combine.combine_files[0]));

    // Cleared so that the text checked next can't be left over from an earlier call.
    app.notice.notice.reset();
    EXPECT_TRUE(unlock_combine_files(app.combine, app.notice, {0, 1, 2}, "u"));
    // Three ids were given, but the ready file isn't tried, which makes the total 2.
    EXPECT_EQ(notice(), "Unlocked 1 of 2 files");
    EXPECT_TRUE(is_ready(app.combine.combine_files[0]));
    EXPECT_EQ(app.combine.combine_files[0].password, "u");
    EXPECT_EQ(
        app.combine.combine_files[0].notes,
        (std::vector<std::string>{"Unlocked: the combined file won't be password-protected"}));
    EXPECT_TRUE(is_locked(app.combine.combine_files[1]));
    EXPECT_FALSE(app.combine.combine_files[2].password) << "a ready file is not tried";
    EXPECT_EQ(app.combine.undo_steps.size(), steps + 1);

    step_combine_history(app.combine, nullptr, true);
    EXPECT_TRUE(is_locked(app.combine.combine_files[0]));
    // Undo puts back the whole entry, so the stored password goes along with the unlocked state.
    EXPECT_FALSE(app.combine.combine_files[0].password);
    EXPECT_TRUE(is_locked(app.combine.combine_files[1]));
}

TEST_F(CombineList, UnlockCountsOnlyFilesThatBecameReady) {
    const std::string plain = lettered_pdf('A', 1);
    // The user password opens the first file, but its permissions forbid changes and page
    // assembly, so it takes "u" without becoming ready. The second file doesn't take it at all.
    add({file_input("one.pdf", qpdf_made(plain, "--encrypt u o 256 --modify=none --assemble=n --")),
         file_input("two.pdf", qpdf_made(plain, "--encrypt x o 256 --"))});
    // True because a file took the password, even though none became ready.
    EXPECT_TRUE(unlock_combine_files(app.combine, app.notice, {0, 1}, "u"));
    EXPECT_EQ(notice(), "Unlocked 0 of 2 files");
    EXPECT_EQ(app.combine.combine_files[0].protection, Protection::NeedsPermissionsPassword);
}

TEST_F(CombineList, ClosingEmptiesTheToolAndKeepsTheSortColumn) {
    add({file_input("a.pdf", lettered_pdf('A', 1))});
    // Set directly, without sorting, to values that differ from what closing should leave in the
    // order.
    app.combine.sort_column = 3;
    app.combine.sort_order = 1;
    app.combine.selection = {0};
    const std::uint64_t revision = app.combine.list_revision;
    app.documents.tabs.push_back(new_tab(1, {}, app.documents.default_view));
    close_combine_tool(app.documents, app.combine);
    EXPECT_TRUE(app.combine.combine_files.empty());
    EXPECT_TRUE(app.combine.undo_steps.empty());
    EXPECT_TRUE(app.combine.selection.empty());
    // An emptied tool numbers its entries from 0 again, unlike an undone addition.
    EXPECT_EQ(app.combine.next_entry_id, 0u);
    EXPECT_EQ(app.combine.list_revision, revision + 1);
    EXPECT_EQ(app.combine.sort_column, 3);
    // The column is kept but the order falls back to 2, unsorted, so files added next stay in the
    // order they come.
    EXPECT_EQ(app.combine.sort_order, 2);
    EXPECT_FALSE(app.documents.combine_tab_open);
    EXPECT_EQ(app.documents.active_tab, 0u) << "the last document tab takes over";
}

TEST_F(CombineList, CyclingTabsStopsAtTheCombineTabAfterTheDocuments) {
    app.documents.tabs.push_back(new_tab(1, {}, app.documents.default_view));
    app.documents.tabs.push_back(new_tab(2, {}, app.documents.default_view));
    app.documents.combine_tab_open = true;
    // Starts on the last of two documents, so one step forward has to land on the Combine tab, and
    // the next one wraps to the first document.
    app.documents.active_tab = 1;
    cycle_tab(app.documents, true);
    EXPECT_TRUE(combine_view_shown(app.documents));
    cycle_tab(app.documents, true);
    EXPECT_EQ(app.documents.active_tab, 0u) << "round to the first tab";
    EXPECT_FALSE(combine_view_shown(app.documents));
    cycle_tab(app.documents, false);
    EXPECT_TRUE(combine_view_shown(app.documents)) << "backwards from the first tab";
    cycle_tab(app.documents, false);
    EXPECT_EQ(app.documents.active_tab, 1u);
}

TEST_F(CombineList, AFolderIsAddedInNaturalOrderAndAPipeInItIsPassedOver) {
    TestFolder folder;
    std::ofstream(folder.path() / "page10.pdf", std::ios::binary) << lettered_pdf('B', 1);
    // Written after page10 and given a smaller number: comparing character by character would put
    // "page10" first, whereas natural order reads 2 before 10.
    std::ofstream(folder.path() / "page2.pdf", std::ios::binary) << lettered_pdf('A', 2);
    std::ofstream(folder.path() / "notes.txt") << "plain words";
    ::mkfifo((folder.path() / "x.pdf").c_str(), 0600);
    add_combine_folder(app.combine, area_scope(app), folder.path().string(), false);
    std::vector<std::string> names;
    for (const CombineEntry& entry : app.combine.combine_files) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "page2.pdf", "page10.pdf"}))
        << notice();
    EXPECT_TRUE(combine_view_shown(app.documents));
}

TEST_F(CombineList, AFolderPastTheFileLimitAddsTheFirstThousandAndSaysSo) {
    TestFolder folder;
    const std::string pdf = lettered_pdf('A', 1);
    // The bound is inclusive, which makes one file more than the limit, the smallest folder that
    // has to be cut short.
    for (std::size_t i = 0; i <= kCombineFolderFileLimit; ++i)
        std::ofstream(folder.path() / ("f" + std::to_string(i) + ".pdf"), std::ios::binary) << pdf;
    add_combine_folder(app.combine, area_scope(app), folder.path().string(), false);
    EXPECT_EQ(app.combine.combine_files.size(), kCombineFolderFileLimit);
    EXPECT_EQ(notice(), "Added the first 1000 files in " + folder.path().filename().string());
}

TEST_F(CombineList, AnEmptyFolderSaysSoAndStillShowsTheView) {
    TestFolder folder;
    // The folder isn't truly empty: it holds a file of a type the tool doesn't take, which must
    // count as nothing found.
    std::ofstream(folder.path() / "archive.zip") << "PK";
    app.documents.active_tab = 0;
    add_combine_folder(app.combine, area_scope(app), folder.path().string(), true);
    EXPECT_TRUE(app.combine.combine_files.empty());
    EXPECT_EQ(notice(),
              "No PDFs, images or text files found in " + folder.path().filename().string());
    EXPECT_TRUE(combine_view_shown(app.documents));
}

TEST_F(CombineList, AddingUnderASortKeepsTheListSorted) {
    add({file_input("b.pdf", lettered_pdf('B', 1)), file_input("c.pdf", lettered_pdf('C', 1))});
    // False sorts descending, so b and c become c, b before the second addition.
    sort_combine_files(app.combine, CombineColumn::Name, false);
    // Given as a, then d, but the list must end with d first and a last; plain appending would
    // give c, b, a, d.
    add({file_input("a.pdf", lettered_pdf('A', 1)), file_input("d.pdf", lettered_pdf('D', 1))});
    std::vector<std::string> names;
    for (const CombineEntry& entry : app.combine.combine_files) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"d.pdf", "c.pdf", "b.pdf", "a.pdf"}));
}

TEST(CombineNames, SourceNamesLoseOnlyExtensionsTheToolTakes) {
    // Covers both cases of letters, extensions the tool doesn't take, a name that starts with its
    // only dot, a name with no dot and one with two.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report.PDF", "Report"}, {"scan.JPEG", "scan"},      {"archive.zip", "archive.zip"},
        {".pdf", ".pdf"},         {"notes.tar", "notes.tar"}, {"plain", "plain"},
        {"a.b.txt", "a.b"}};
    for (const auto& [name, source] : cases) EXPECT_EQ(combine_source_name(name), source) << name;
    EXPECT_TRUE(is_combinable_extension("Jpeg"));
    EXPECT_FALSE(is_combinable_extension("pdfx"));
    // The start of a listed extension such as "jp2" isn't enough; the whole of it must match.
    EXPECT_FALSE(is_combinable_extension("jp"));
    EXPECT_FALSE(is_combinable_extension(""));
}

}  // namespace
}  // namespace ts::ui
