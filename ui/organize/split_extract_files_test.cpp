// Split and Extract pages writing into a chosen folder: the part names,
// names never replacing a file already there, names that fit the file
// system, real parts checked with qpdf, and the deletion after extracting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "base/utf8.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/files/result_files.hpp"
#include "ui/organize/extract_pages.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/organize/split_files.hpp"
#include "ui/organize/split_run.hpp"
#include "ui/testing/file_runs.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
using Marks = std::vector<std::pair<std::uint64_t, std::string>>;

// The page pairs count from 1 and include both ends, while the bookmarks carry 0-based page
// indices: a bookmark at 2 names the part that starts on page 3. The last argument chooses
// bookmark names over page names.
TEST(SplitFiles, PartsAreNamedByPagesOrBookmarksAndMadeUniqueWhateverTheCase) {
    EXPECT_EQ(split_part_names("Report", {{1, 2}, {3, 3}}, {}, false),
              (std::vector<std::string>{"Report (pages 1-2).pdf", "Report (page 3).pdf"}));
    // "Intro" and "intro" count as the same name, because a file system may ignore case. The later
    // one gets the number and keeps its own spelling.
    EXPECT_EQ(split_part_names("R", {{1, 2}, {3, 4}, {5, 5}},
                               {{2, "Intro"}, {2, "Second on page 3"}, {4, "intro"}}, true),
              (std::vector<std::string>{"R (pages 1-2).pdf", "R - Intro.pdf", "R - intro (2).pdf"}))
        << "before the first bookmark: the page name; the first bookmark of a page names it";
    EXPECT_EQ(split_part_names("R", {{1, 1}, {2, 2}}, {{0, "A"}, {1, "a"}}, true),
              (std::vector<std::string>{"R - A.pdf", "R - a (2).pdf"}));
    // A generated name can clash with a real title. "X" becomes "X (2)" because "x" is taken, and
    // the third title, already "x (2)", now meets that name and gets a further " (2)".
    EXPECT_EQ(
        split_part_names("R", {{1, 1}, {2, 2}, {3, 3}}, {{0, "x"}, {1, "X"}, {2, "x (2)"}}, true),
        (std::vector<std::string>{"R - x.pdf", "R - X (2).pdf", "R - x (2) (2).pdf"}));

    // Letters and digits of any script stay, as do spaces, parentheses, commas, dots, underscores
    // and hyphens. Each other character here, the tab included, turns into one underscore, so
    // "costs/revenue" can't be read as a folder and a file.
    const struct {
        const char* title;
        const char* name;
    } titles[] = {
        {"Q1: costs/revenue & more", "Q1_ costs_revenue _ more"},
        {"Caf\u00e9 \u00fcber (draft), v1.2_x-y", "Caf\u00e9 \u00fcber (draft), v1.2_x-y"},
        {"\u0661\u0662\u0663 \u0968\u0969", "\u0661\u0662\u0663 \u0968\u0969"},  // other digits
        {"\u65e5\u672c\u8a9e!", "\u65e5\u672c\u8a9e_"},
        {"tab\there", "tab_here"},
    };
    for (const auto& t : titles) EXPECT_EQ(file_name_title(t.title), t.name) << t.title;
}

TEST(SplitFiles, LongTitlesAndBasesAreCutSoEveryNameFits) {
    const std::string long_title(300, 'x');
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\u00e9";  // 400 bytes of two-byte letters
    // The third part has no bookmark at its start, so it falls back to a page name, while the
    // first two share one title and must still come out different after the cut.
    const std::vector<std::string> names =
        split_part_names(wide, {{1, 1}, {2, 2}, {3, 3}}, {{0, long_title}, {1, long_title}}, true);
    for (const std::string& name : names) {
        // The suffix " (9999)" is 7 bytes long. A name must leave that much free, because the
        // folder step may add a number of its own when the file already exists.
        EXPECT_LE(name.size() + 7, kMaxFileNameBytes) << "room for the folder's \" (9999)\"";
        EXPECT_TRUE(name.ends_with(".pdf")) << name;
        EXPECT_TRUE(base::is_valid_utf8(name)) << "cut between characters";
    }
    // With ".pdf" there is room for 237 bytes before the extension, but the letters take two bytes
    // each, so the cut falls back to 236 and the name is 236 + 4 = 240 bytes long.
    EXPECT_EQ(names[0].size(), 240u);
    EXPECT_NE(names[0], names[1]) << names[1];
    // The page number has to survive the cut. Were the end of the name cut along with the base,
    // long names would lose the part that tells them apart.
    EXPECT_TRUE(names[2].ends_with(" (page 3).pdf")) << names[2];
    // 236 bytes are left for the base beside ".pdfx": 118 letters.
    EXPECT_EQ(fitted_file_name(wide, ".pdfx"), wide.substr(0, 236) + ".pdfx");
    EXPECT_EQ(fitted_file_name(wide, ".pdf"), wide.substr(0, 236) + ".pdf") << "237 is mid-letter";
}

// A document in the App's one tab; its id.
engine::DocumentId open_tab(App& app, const std::vector<std::uint8_t>& pdf,
                            const std::string& name) {
    // The session is opened first, since the tab below is built from that session's pages.
    const engine::DocumentId id =
        engine::testing::open_in(app.documents.engine, engine::testing::shared(pdf), name);
    app.documents.tabs.push_back(
        new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                app.documents.default_view));
    // The new tab becomes the active one, so a split or extract started afterwards works on this
    // document even when other tabs are open.
    app.documents.active_tab = app.documents.tabs.size() - 1;
    return id;
}

// `pages` pages, through qpdf, with a top-level bookmark at each of `marked`
// titled by `titles`.
std::vector<std::uint8_t> bookmarked(int pages, const std::vector<int>& marked,
                                     const std::vector<std::string>& titles) {
    render::fixtures::PdfBuilder pdf;
    // The catalog, page tree and outline root get their object numbers before they have bodies,
    // because pages and bookmarks written earlier must already refer to them.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int outlines = pdf.reserve();
    std::vector<int> page_objects;
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int content = pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f");
        page_objects.push_back(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 200 100] /Contents " +
                                       std::to_string(content) + " 0 R >>"));
        kids += std::to_string(page_objects.back()) + " 0 R ";
    }
    std::vector<int> items;
    // All bookmark numbers are reserved before any body is written, since /Next points to an item
    // that comes later in the list.
    for (std::size_t i = 0; i < marked.size(); ++i) items.push_back(pdf.reserve());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // Titles go in as literal PDF strings, so they must hold no backslash or unbalanced
        // parenthesis. The entries of `marked` are 0-based and must be below `pages`, and `titles`
        // needs at least as many entries as `marked`.
        std::string body = "<< /Title (" + titles[i] + ") /Parent " + std::to_string(outlines) +
                           " 0 R /Dest [" + std::to_string(page_objects[marked[i]]) + " 0 R /Fit]";
        // The items form a doubly linked list: the first has no /Prev and the last no /Next. Of
        // three bookmarks, only the middle one carries both links.
        if (i > 0) body += " /Prev " + std::to_string(items[i - 1]) + " 0 R";
        if (i + 1 < items.size()) body += " /Next " + std::to_string(items[i + 1]) + " 0 R";
        pdf.set(items[i], body + " >>");
    }
    // The outline root names its first and last item, so `marked` must not be empty.
    pdf.set(outlines, "<< /Type /Outlines /First " + std::to_string(items.front()) + " 0 R /Last " +
                          std::to_string(items.back()) + " 0 R /Count " +
                          std::to_string(items.size()) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R /Outlines " +
                         std::to_string(outlines) + " 0 R >>");
    return cos::testing::qpdf_transform(pdf.finish(catalog), "");
}

int qpdf_pages(const fs::path& file) {
    // The path is quoted because part names contain spaces and parentheses, which the shell would
    // otherwise interpret.
    const auto shown = cos::testing::run_command("qpdf --show-npages '" + file.string() + "'");
    // A failed run gives -1, which no page count can equal, so a broken file fails the comparison
    // instead of stopping the test with an exception from the number parsing.
    return shown.exit_code == 0 ? std::stoi(shown.output) : -1;
}

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // A directory iterator gives no particular order. Sorting lets the tests address files by
    // index, as in "Book - One", "Book - Three", "Book - Two_ more".
    std::ranges::sort(files);
    return files;
}

// Polls as the frames do until the split's worker has handed over its
// parts (or a minute has gone).
void finish_split(App& app) {
    // The deadline turns a worker that never finishes into a failed test instead of a hang. The
    // steady clock keeps it independent of changes to the system time.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.organize.split_runs.current && std::chrono::steady_clock::now() < give_up) {
        // The worker's result is taken over by polling on this thread, so merely waiting for the
        // worker would never clear `current`.
        poll_split(app.organize.split_runs, area_scope(app));
        std::this_thread::yield();
    }
    // A fatal assertion in a helper returns from the helper only. The calling test goes on, and
    // its own checks have to cope with a split that is still running.
    ASSERT_FALSE(app.organize.split_runs.current) << "the split did not finish";
}

TEST(SplitFiles, ThirtyPagesAtThreeBookmarksIntoAFolderTwiceReplaceNothing) {
    TestFolder folder;
    App app = default_app();
    // The marks are 0-based, so the parts begin on pages 1, 10 and 20 and hold 9, 10 and 11 pages,
    // which add up to the 30 checked below.
    open_tab(app, bookmarked(30, {0, 9, 19}, {"One", "Two: more", "Three"}), "Book.pdf");
    // The preset answer takes the place of the folder dialog. It stays in force after use: the
    // second split below sets no new answer and still writes into this folder.
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    // The steps depend on each other in this order: the split starts its worker, polling takes
    // over the finished parts, the pick hands them the chosen folder, and the file runs have to
    // end before the folder is inspected.
    run_split(app.organize.split_runs, area_scope(app), split_request::AtBookmarks{});
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, "Wrote 3 files to " + folder.path().string());
    std::vector<fs::path> files = files_in(folder.path());
    ASSERT_EQ(files.size(), 3u);
    int pages = 0;
    for (const fs::path& file : files) {
        // Adding up the pages of all parts shows that none was lost or put into two parts. A file
        // that qpdf can't read would lower the sum by one.
        pages += qpdf_pages(file);
        std::ifstream in(file, std::ios::binary);
        const cos::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_QPDF_ACCEPTS(bytes);
    }
    EXPECT_EQ(pages, 30);
    EXPECT_EQ(files[0].filename(), "Book - One.pdf");
    EXPECT_EQ(files[2].filename(), "Book - Two_ more.pdf");
    // The size is kept so that the second split can be shown to leave the first split's file as it
    // was.
    const auto first_size = fs::file_size(files[0]);

    run_split(app.organize.split_runs, area_scope(app), split_request::AtBookmarks{});
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    files = files_in(folder.path());
    // Three old files and three new ones. A replaced file would leave fewer than six.
    ASSERT_EQ(files.size(), 6u);
    EXPECT_TRUE(fs::exists(folder.path() / "Book - One (2).pdf"));
    EXPECT_TRUE(fs::exists(folder.path() / "Book - Three (2).pdf"));
    EXPECT_EQ(fs::file_size(folder.path() / "Book - One.pdf"), first_size);
    EXPECT_EQ(*app.notice.notice, "Wrote 3 files to " + folder.path().string());
}

TEST(SplitFiles, ALongTitleGivesNamesThatFitAndAMissingFolderIsReported) {
    TestFolder folder;
    App app = default_app();
    const std::string title(300, 'T');
    open_tab(app, bookmarked(3, {0, 1}, {title, title}), "t.pdf");
    // Both bookmarks carry the same 300-letter title, so the two names are equal after the cut and
    // differ only by the number added to the second.
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    run_split(app.organize.split_runs, area_scope(app), split_request::AtBookmarks{});
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    const std::vector<fs::path> files = files_in(folder.path());
    ASSERT_EQ(files.size(), 2u) << *app.notice.notice;
    for (const fs::path& file : files) EXPECT_LE(file.filename().string().size(), 255u);
    // "t - " and 233 letters make 237 bytes, and ".pdf" brings the name to 241. The twin with "
    // (2)" has 245, still within the 255 bytes checked above.
    EXPECT_TRUE(fs::exists(folder.path() / ("t - " + title.substr(0, 233) + ".pdf")));
    EXPECT_TRUE(fs::exists(folder.path() / ("t - " + title.substr(0, 233) + " (2).pdf")));

    // The subfolder is never created. The split itself succeeds, and the failure shows only when
    // the first part is written, so the notice names that part.
    app.transfers.preset_file_answer = std::vector<std::string>{(folder.path() / "gone").string()};
    run_split(app.organize.split_runs, area_scope(app), split_request::EveryNPages{1});
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't write t (page 1).pdf: "))
        << *app.notice.notice;
}

// A split held on its worker, in the clock its parts are written with; a
// part cut on the test's own thread goes through.
struct HeldSplit {
    // Members are destroyed in reverse order, so `release` goes before the App and the folder. A
    // worker still waiting at the gate when a test ends early would otherwise hold up the App's
    // teardown.
    TestFolder folder;
    App app = default_app();
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};
    HeldSplit() {
        open_tab(app, engine::testing::text_pages(3), "Three.pdf");
        app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
        // The hook owns a share of the gate, so the gate lives as long as the engine can call the
        // hook. It compares thread ids because the frame's thread must not stop here: it is the
        // one that later opens the gate.
        app.documents.engine.now_hook = [gate = gate, frame = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != frame) gate->pass();
            return std::int64_t{0};
        };
        // The split starts last, once the hook is in place. Started earlier, the worker could read
        // the clock without ever meeting the gate.
        run_split(app.organize.split_runs, area_scope(app), split_request::EveryNPages{1});
    }
};

TEST(SplitFiles, PartsAreCutOnAWorkerWhileTheFramesGoOnAndWrittenOnceReady) {
    HeldSplit held;
    App& app = held.app;
    // Reaching the gate shows that the cutting runs on another thread, because the hook lets the
    // test's own thread through without touching the gate.
    ASSERT_TRUE(held.gate->reached_by(std::chrono::seconds(30))) << "the frame cut the parts";
    // One frame's work is done while the worker is held. These calls have to return without
    // waiting for the split, and they must find nothing to hand over yet.
    poll_split(app.organize.split_runs, area_scope(app));
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    ASSERT_TRUE(split_progress(app.organize.split_runs));
    // One page to a part gives three parts, and the gate stops the worker before the first is
    // complete, so the count is certain to be 0.
    EXPECT_EQ(split_progress(app.organize.split_runs)->message, "Splitting… 0 of 3");
    EXPECT_TRUE(split_progress(app.organize.split_runs)->cancellable);
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open) << "no folder asked for yet";
    EXPECT_FALSE(app.notice.notice);
    EXPECT_TRUE(files_in(held.folder.path()).empty());

    // From here on the parts can be finished. Once `current` is cleared the progress goes with it,
    // and only then does the pick have files to write.
    held.gate->release();
    finish_split(app);
    EXPECT_FALSE(split_progress(app.organize.split_runs));
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    EXPECT_EQ(files_in(held.folder.path()).size(), 3u);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, "Wrote 3 files to " + held.folder.path().string());
}

TEST(SplitFiles, ACancelledSplitAsksForNoFolderAndSaysNothing) {
    HeldSplit held;
    App& app = held.app;
    ASSERT_TRUE(held.gate->reached_by(std::chrono::seconds(30)));
    OptimizationCancel* cancel = split_cancel(app.organize.split_runs);
    ASSERT_NE(cancel, nullptr);
    {
        // The worker may look at the flag from its own thread, so it is set under the mutex. The
        // inner block lets the mutex go before the progress is asked for and the worker goes on.
        const std::lock_guard lock(cancel->mutex);
        cancel->cancel_requested = true;
    }
    EXPECT_FALSE(split_progress(app.organize.split_runs)->cancellable) << "Cancel is pressed once";
    // The request is made before the gate opens, so the worker is certain to find it when it
    // continues, and the test does not depend on timing.
    held.gate->release();
    finish_split(app);
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
    // The folder answer is still preset, so a pick left behind by the cancelled split would write
    // files here and be noticed.
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    EXPECT_TRUE(files_in(held.folder.path()).empty());
    EXPECT_FALSE(app.notice.notice);
}

TEST(SplitFiles, ASecondSplitReplacesARunningOneWithoutWaitingForIt) {
    HeldSplit held;
    App& app = held.app;
    ASSERT_TRUE(held.gate->reached_by(std::chrono::seconds(30)));
    // The first worker is still held in its first part.
    run_split(app.organize.split_runs, area_scope(app), split_request::EveryNPages{2});
    // The new split's worker meets the same gate, so neither split can finish before these checks,
    // and the progress seen is that of a running split.
    ASSERT_TRUE(split_progress(app.organize.split_runs));
    EXPECT_TRUE(split_progress(app.organize.split_runs)->cancellable)
        << "the box is the new split's";
    held.gate->release();
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    // Three pages, two to a part, give pages 1-2 and page 3. Had the first split's three parts
    // come through as well, there would be more files than these two.
    EXPECT_EQ(files_in(held.folder.path()).size(), 2u) << "the first split's parts are dropped";
    EXPECT_EQ(*app.notice.notice, "Wrote 2 files to " + held.folder.path().string());
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A replaced split is kept in `dropped` until its worker has stopped, so that nobody has to
    // wait for it. Polling is what removes it, hence the loop goes on after the new split is done.
    while (!app.organize.split_runs.dropped.empty() && std::chrono::steady_clock::now() < give_up) {
        poll_split(app.organize.split_runs, area_scope(app));
        std::this_thread::yield();
    }
    EXPECT_TRUE(app.organize.split_runs.dropped.empty())
        << "the replaced split is let go once it stops";
}

TEST(SplitFiles, ADocumentThatCannotBeCutIsReportedWithoutAWorker) {
    App app = default_app();
    const std::string view_only = engine::testing::view_only_file();
    open_tab(app, {view_only.begin(), view_only.end()}, "v.pdf");
    run_split(app.organize.split_runs, area_scope(app), split_request::EveryNPages{1});
    // `current` is checked straight after the call, without polling: the refusal comes from the
    // call itself and no run was ever set up.
    EXPECT_FALSE(app.organize.split_runs.current);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't split: ")) << *app.notice.notice;
}

TEST(SplitFiles, ABadNameStopsBeforeTheFolderIsAsked) {
    TestFolder folder;
    App app = default_app();
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    // The content is no PDF at all. This step writes bytes as they are given, and only the names
    // matter to the test.
    const auto bytes = std::make_shared<const cos::Bytes>(cos::Bytes{'x'});
    save_files_to_folder(app.transfers, app.notice, app.gui_context,
                         {{"good.pdf", bytes}, {"a/b.pdf", bytes}, {"..", bytes}}, "t");
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    // "good.pdf" comes first in the list and is still not written: all names are checked before
    // any file is made. The notice names the first bad one, "a/b.pdf", and not the ".." after it.
    EXPECT_TRUE(files_in(folder.path()).empty());
    EXPECT_EQ(*app.notice.notice, "Couldn't write a/b.pdf: the name is not a plain file name");
}

TEST(SplitFiles, NoPartsAskForNoFolderAndWriteNothing) {
    TestFolder folder;
    App app = default_app();
    // A folder is preset although none should be asked for, so that a pick started by mistake
    // would go through and leave a notice behind.
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    save_files_to_folder(app.transfers, app.notice, app.gui_context, {},
                         "Choose a folder for the split files");
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
    run_file_picks(file_pick_targets(app), area_scope(app));
    ASSERT_TRUE(finish_file_runs(app));
    EXPECT_TRUE(files_in(folder.path()).empty());
    EXPECT_FALSE(app.notice.notice) << "not even \"Wrote 0 files\"";
}

// Polls as the frames do until the extract's worker has handed over its
// files and the frame went on with them (or a minute has gone).
void finish_extract(App& app, OpenGenerated open = open_generated_document) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.organize.extract_runs.current && std::chrono::steady_clock::now() < give_up) {
        // `open` is the step that opens an extracted copy as a document. Passing it through lets a
        // test put a failing one in its place.
        poll_extract(app.organize.extract_runs, area_scope(app), extract_hand_over(app, open));
        std::this_thread::yield();
    }
    ASSERT_FALSE(app.organize.extract_runs.current) << "the extract did not finish";
}

struct ExtractCase {
    TestFolder folder;
    App app = default_app();
    engine::DocumentId id = 0;
    ExtractCase() {
        id = open_tab(app, engine::testing::text_pages(10), "Report.pdf");
        // The selection is 0-based, so these are pages 2 and 5, the numbers that appear in the
        // file names.
        app.documents.tabs[0].selected_pages = {1, 4};
        // The values are the typed name, whether the pages are deleted afterwards, and whether
        // each page becomes a file of its own.
        app.dialogs.dialog_states.extract = {"Report", true, true};
        app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    }
    // The session is looked up afresh on each call, so the count reflects the latest edit. The
    // document must still be open, because the result of the lookup is used without a check.
    std::size_t pages() {
        return session_pages(*engine::find_session(app.documents.engine, id)).size();
    }
};

TEST(ExtractFiles, TwoPagesAsFilesWithDeletionLeaveEightPagesInOneStep) {
    ExtractCase c;
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    ASSERT_TRUE(finish_file_runs(c.app));
    const std::vector<fs::path> files = files_in(c.folder.path());
    ASSERT_EQ(files.size(), 2u) << *c.app.notice.notice;
    // With the typed name equal to the document's own, each file gets its page number as a suffix,
    // counted from 1.
    EXPECT_EQ(files[0].filename(), "Report (page 2).pdf");
    EXPECT_EQ(files[1].filename(), "Report (page 5).pdf");
    EXPECT_EQ(qpdf_pages(files[0]), 1);
    EXPECT_EQ(c.pages(), 8u);
    // Both pages are removed by one edit, so a single undo brings the document back to ten pages.
    EXPECT_EQ(engine::find_session(c.app.documents.engine, c.id)->undo.size(), 1u);
}

// The typed name stands alone only if it differs from the document's name and a single page is
// extracted. Two pages need the number to stay apart. A name of just spaces and dots counts as
// none, and with no selection the current page, here the first, is taken.
TEST(ExtractFiles, SeparateFilesAreNamedByTheTypedNameOnlyForOnePage) {
    const struct {
        const char* typed;
        std::set<std::uint64_t> selected;
        std::vector<std::string> files;
        const char* notice;
    } cases[] = {
        {"Summary", {4}, {"Summary.pdf"}, "Wrote 1 file to "},
        {"Report", {4}, {"Report (page 5).pdf"}, "Wrote 1 file to "},
        {"Summary", {1, 4}, {"Summary (page 2).pdf", "Summary (page 5).pdf"}, "Wrote 2 files to "},
        {" . ", {}, {"Report (page 1).pdf"}, "Wrote 1 file to "},
    };
    for (const auto& t : cases) {
        // Each case gets its own folder and document. In a shared folder the repeated "Report" and
        // "Summary" names would be numbered, and the listing would include files of earlier cases.
        ExtractCase c;
        c.app.documents.tabs[0].selected_pages = t.selected;
        c.app.dialogs.dialog_states.extract = {t.typed, false, true};
        run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                          c.app.dialogs.dialog_states.extract);
        finish_extract(c.app);
        run_file_picks(file_pick_targets(c.app), area_scope(c.app));
        ASSERT_TRUE(finish_file_runs(c.app));
        std::vector<std::string> names;
        for (const fs::path& file : files_in(c.folder.path())) names.push_back(file.filename());
        EXPECT_EQ(names, t.files) << t.typed;
        EXPECT_EQ(*c.app.notice.notice, t.notice + c.folder.path().string()) << t.typed;
        EXPECT_EQ(c.pages(), 10u) << "nothing deleted unless asked";
    }
}

TEST(ExtractFiles, AnEditWhileTheFolderIsChosenKeepsThePages) {
    ExtractCase c;
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    // The preset answer is taken on the next run of the picks: edit first.
    ASSERT_TRUE(apply_edit(edit_scope(c.app), engine::edits::RotatePages{{0}, 90}));
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    ASSERT_TRUE(finish_file_runs(c.app));
    // The edit holds back the deletion only; the files are written all the same. It turned page 1,
    // which is not among the extracted pages, so an edit anywhere in the document is enough.
    EXPECT_EQ(files_in(c.folder.path()).size(), 2u);
    EXPECT_EQ(c.pages(), 10u);
    EXPECT_EQ(*c.app.notice.notice,
              "The pages were extracted but not deleted, because the document changed while you "
              "were choosing a folder.");
}

TEST(ExtractFiles, ADocumentClosedWhileTheFolderIsChosenIsNotTouched) {
    ExtractCase c;
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    // The tab and the active index are dropped along with the session, so that nothing in the App
    // still refers to the closed document when the pick runs.
    c.app.documents.tabs.clear();
    c.app.documents.active_tab.reset();
    ASSERT_TRUE(engine::close_session(c.app.documents.engine, c.id));
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    // What follows the writing has only an id that no longer finds a session. It has to end in the
    // notice, while the files need nothing from the document since their bytes are ready.
    ASSERT_TRUE(finish_file_runs(c.app));
    EXPECT_EQ(files_in(c.folder.path()).size(), 2u) << "the files were made before";
    EXPECT_EQ(*c.app.notice.notice,
              "The pages were extracted but not deleted, because the document changed while you "
              "were choosing a folder.");
}

TEST(ExtractFiles, OneDocumentWhoseCopyFailsToOpenDeletesNothing) {
    ExtractCase c;
    // The last value is now false: the pages go into one document that is opened in the App, and
    // no folder is involved.
    c.app.dialogs.dialog_states.extract = {"Report", true, false};
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    // This opener reports failure and never calls the function it is given for afterwards. The
    // source pages may go only once the copy is open, so they have to stay.
    finish_extract(c.app, [](const AreaScope& scope, const std::string&, cos::SharedBytes,
                             const std::string&, std::function<void(const AreaScope&)>) {
        set_notice_text(scope.notice, "the open failed");
        return false;
    });
    EXPECT_EQ(c.app.documents.tabs.size(), 1u);
    EXPECT_EQ(c.pages(), 10u);
    EXPECT_TRUE(engine::find_session(c.app.documents.engine, c.id)->undo.empty());
    EXPECT_EQ(*c.app.notice.notice, "the open failed") << "the open's own notice stays";
}

// Writes into the folder held on their worker before each file; a file
// written on the test's own thread goes through.
struct HeldWrites {
    // The gate is shared because the hook keeps its own copy, which may outlive this object. A
    // HeldWrites is declared after its App, so it goes first and the gate opens before the App is
    // torn down.
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};
    explicit HeldWrites(App& app) {
        // The hook must be set before the writes begin, so tests create this object ahead of the
        // folder pick.
        app.files.folder_writes.before_write =
            [gate = gate, frame = std::this_thread::get_id()](const std::string&) {
                if (std::this_thread::get_id() != frame) gate->pass();
            };
    }
    // The write's thread reached the gate, and it is not the test's.
    bool held() {
        // The result is empty when nobody arrives within the time, so a write that never started
        // and a write on the wrong thread both come out as false.
        const auto writer = gate->reached_by(std::chrono::seconds(30));
        return writer && *writer != std::this_thread::get_id();
    }
};

TEST(SplitFiles, PartsAreWrittenOnAWorkerWhileTheFramesGoOn) {
    TestFolder folder;
    App app = default_app();
    HeldWrites writes(app);
    open_tab(app, engine::testing::text_pages(3), "Three.pdf");
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    run_split(app.organize.split_runs, area_scope(app), split_request::EveryNPages{1});
    finish_split(app);
    run_file_picks(file_pick_targets(app), area_scope(app));
    // The folder's answer in the line above starts the writing, so this is the earliest point
    // where a worker can be waited for.
    ASSERT_TRUE(writes.held()) << "the frame wrote the parts";
    poll_folder_writes(app.files.folder_writes, area_scope(app));
    const std::optional<ProgressNotice> shown = folder_write_progress(app.files.folder_writes);
    ASSERT_TRUE(shown);
    // The hook runs before each file is written, so while the first is held the count stays at 0.
    EXPECT_EQ(shown->message, "Saving files… 0 of 3");
    EXPECT_FALSE(shown->cancellable);
    EXPECT_FALSE(app.notice.notice) << "no notice before the files are written";

    // Finishing the file runs before opening the gate could not succeed, as the first file would
    // still be waiting there.
    writes.gate->release();
    ASSERT_TRUE(finish_file_runs(app));
    EXPECT_FALSE(folder_write_progress(app.files.folder_writes));
    EXPECT_EQ(files_in(folder.path()).size(), 3u);
    EXPECT_EQ(*app.notice.notice, "Wrote 3 files to " + folder.path().string());
}

TEST(ExtractFiles, ThePagesGoOnlyOnceEveryFileIsWritten) {
    ExtractCase c;
    HeldWrites writes(c.app);
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    ASSERT_TRUE(writes.held());
    poll_folder_writes(c.app.files.folder_writes, area_scope(c.app));
    // The worker stands before the first file. Deleting now would lose the pages if a write failed
    // afterwards, so the document and its undo list must be untouched.
    EXPECT_EQ(c.pages(), 10u) << "nothing deleted while the files are written";
    EXPECT_TRUE(engine::find_session(c.app.documents.engine, c.id)->undo.empty());

    writes.gate->release();
    ASSERT_TRUE(finish_file_runs(c.app));
    EXPECT_EQ(files_in(c.folder.path()).size(), 2u);
    // The deletion follows from the last successful write, without any further call by the test:
    // 10 - 2 = 8 pages, in one undo step.
    EXPECT_EQ(c.pages(), 8u);
    EXPECT_EQ(engine::find_session(c.app.documents.engine, c.id)->undo.size(), 1u);
}

TEST(ExtractFiles, ADocumentChangedOrClosedWhileTheFilesAreWrittenKeepsItsPages) {
    // One change edits the document and the other closes it. Both have to keep the pages and give
    // the same notice.
    const std::function<void(ExtractCase&)> changes[] = {
        [](ExtractCase& c) {
            ASSERT_TRUE(apply_edit(edit_scope(c.app), engine::edits::RotatePages{{0}, 90}));
        },
        [](ExtractCase& c) {
            c.app.documents.tabs.clear();
            c.app.documents.active_tab.reset();
            ASSERT_TRUE(engine::close_session(c.app.documents.engine, c.id));
        },
    };
    for (const auto& change : changes) {
        ExtractCase c;
        HeldWrites writes(c.app);
        run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                          c.app.dialogs.dialog_states.extract);
        finish_extract(c.app);
        finish_extract(c.app);
        run_file_picks(file_pick_targets(c.app), area_scope(c.app));
        ASSERT_TRUE(writes.held());
        // The change comes after the writing has begun and before it can end. A check made only
        // when the folder was chosen would miss it.
        change(c);
        writes.gate->release();
        ASSERT_TRUE(finish_file_runs(c.app));
        // Both files are completed, since their bytes were cut before the change.
        EXPECT_EQ(files_in(c.folder.path()).size(), 2u);
        // After the second change the session is gone, and counting its pages would go through a
        // null pointer.
        if (engine::find_session(c.app.documents.engine, c.id)) {
            EXPECT_EQ(c.pages(), 10u);
        }
        EXPECT_EQ(*c.app.notice.notice,
                  "The pages were extracted but not deleted, because the document changed while "
                  "you were choosing a folder.");
    }
}

TEST(ExtractFiles, AFailedWriteIsReportedAndDeletesNothing) {
    ExtractCase c;
    // The folder does not exist, so the first file, page 2, fails. Its name is the one in the
    // notice.
    c.app.transfers.preset_file_answer =
        std::vector<std::string>{(c.folder.path() / "gone").string()};
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    ASSERT_TRUE(finish_file_runs(c.app));
    ASSERT_TRUE(c.app.notice.notice);
    EXPECT_TRUE(c.app.notice.notice->starts_with("Couldn't write Report (page 2).pdf: "))
        << *c.app.notice.notice;
    // A failed write must not lead to the deletion, because the pages would then exist nowhere but
    // in the undo list.
    EXPECT_EQ(c.pages(), 10u);
    EXPECT_TRUE(engine::find_session(c.app.documents.engine, c.id)->undo.empty());
}

TEST(ExtractFiles, AnEngineErrorOnTheFourthOfSixPagesWritesNothing) {
    ExtractCase c;
    // A selection left over from a longer document: the fourth page is gone.
    c.id = open_tab(c.app, engine::testing::text_pages(3), "Short.pdf");
    // The document has indices 0 to 2, so the first three pages can be cut and index 3 fails. The
    // tab is the last one because open_tab appends, and it is also the active one.
    c.app.documents.tabs.back().selected_pages = {0, 1, 2, 3, 4, 5};
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    ASSERT_TRUE(c.app.notice.notice);
    EXPECT_TRUE(c.app.notice.notice->starts_with("Couldn't extract pages: "))
        << *c.app.notice.notice;
    EXPECT_FALSE(c.app.transfers.file_lists->file_dialog_open) << "no folder asked";
    run_file_picks(file_pick_targets(c.app), area_scope(c.app));
    ASSERT_TRUE(finish_file_runs(c.app));
    // The pages cut before the failure are dropped as well: an extract hands over all its files or
    // none.
    EXPECT_TRUE(files_in(c.folder.path()).empty());
    EXPECT_EQ(c.pages(), 3u);
}

TEST(ExtractFiles, OneDocumentWithDeletionOpensTheCopyThenDeletes) {
    ExtractCase c;
    c.app.dialogs.dialog_states.extract = {"Report", true, false};
    run_extract_pages(c.app.organize.extract_runs, area_scope(c.app),
                      c.app.dialogs.dialog_states.extract);
    finish_extract(c.app);
    ASSERT_EQ(c.app.documents.tabs.size(), 2u);
    // Opening the copy adds a second tab, yet the deletion has to act on the source, so the source
    // must be the active document at the end.
    EXPECT_EQ(c.app.documents.active_tab, 0u) << "the source is active again";
    EXPECT_EQ(c.pages(), 8u);
    const engine::Session* copy = tab_session(c.app.documents, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->file_name, "Report (extract).pdf");
    // The copy holds the two selected pages and keeps them after the source has shrunk to eight.
    EXPECT_EQ(session_pages(*copy).size(), 2u);

    // A typed name counts as custom only if something remains besides spaces and dots and it
    // differs from the document's name. Otherwise the base falls back to "Report", which also
    // covers a name left empty.
    const struct {
        const char* typed;
        const char* base;
        bool custom;
    } names[] = {{"Report", "Report", false},
                 {"Summary", "Summary", true},
                 {" . . ", "Report", false},
                 {"", "Report", false}};
    for (const auto& n : names) {
        const ExtractName name = extract_name(n.typed, "Report");
        EXPECT_EQ(name.base, n.base) << n.typed;
        EXPECT_EQ(name.custom, n.custom) << n.typed;
    }
}

}  // namespace
}  // namespace ts::ui
