// Inserting pages from chosen and dropped files, the replacement pick, and
// the result on disk as qpdf reads it.

#include "ui/organize/page_insertion.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/panels/pages_tab.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using Pages = std::vector<std::uint64_t>;

// Pages of `count` pages `width` points wide, so a page's width tells
// which file it came from.
std::vector<std::uint8_t> pdf_of_width(std::size_t count, int width) {
    // All pages are copies of one, so a width names the file but not the page within it. The left
    // edge is 0, which makes the third MediaBox number the width.
    return render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(
        count, {"/MediaBox [0 0 " + std::to_string(width) + " 100]", "<< >>", ""}));
}

// Pages 200, 201, ... points wide.
std::vector<std::uint8_t> numbered_pdf(std::size_t count) {
    // Each page gets a width of its own, 200 + i for index i, so a test can check the order of the
    // pages and not just the file they came from.
    std::vector<render::fixtures::TestPage> pages;
    for (std::size_t i = 0; i < count; ++i)
        pages.push_back({"/MediaBox [0 0 " + std::to_string(200 + i) + " 100]", "<< >>", ""});
    return render::fixtures::make_pdf(pages);
}

// ReadFile holds cos::Bytes, so the bytes are copied over from the fixture's vector element by
// element.
ReadFile read_file(std::string name, std::vector<std::uint8_t> bytes) {
    return {std::move(name), cos::Bytes(bytes.begin(), bytes.end())};
}

// An app with one tab open on the given bytes, set up directly in the engine and the tab list
// without a file on disk. The accessors look the tab and session up again at each call, so a check
// after an edit reads the state of that moment.
struct InsertApp {
    App app = default_app();
    explicit InsertApp(const std::vector<std::uint8_t>& bytes) {
        // The engine opens the document first, because the tab is built from the document's id and
        // the pages of its session.
        const DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session_of(app.documents, id)), app.documents.default_view));
        // Set after the tab is in the list, since it is an index into that list. Without an active
        // tab the insertion calls would do nothing.
        app.documents.active_tab = 0;
    }
    // Index 0 is valid because the constructor adds the tab.
    DocumentTab& tab() { return app.documents.tabs[0]; }
    const engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // Page widths in document order. The test pages are whole points wide, so the cast to int
    // loses nothing.
    std::vector<int> widths() {
        std::vector<int> out;
        for (const auto& page : session().structure.inspected.pages)
            out.push_back(static_cast<int>(page.size[0]));
        return out;
    }
    // Empty text stands for no notice, so a test can compare without checking the optional first.
    std::string notice() const { return app.notice.notice.value_or(""); }
};

// Half-open, like the page spans it is compared with: range(1, 4) is {1, 2, 3}, and equal bounds
// give the empty set.
std::set<std::uint64_t> range(std::uint64_t from, std::uint64_t to) {
    std::set<std::uint64_t> out;
    for (std::uint64_t i = from; i < to; ++i) out.insert(i);
    return out;
}

TEST(InsertPages, PositionsFollowTheRememberedPlaceTheSelectionOrTheCurrentPage) {
    // `start` is the 0-based index where the first new page must land. The selection {2, 7} gives
    // 8, the place after its last page. With no selection, current page 4 of 5 gives 5, which is
    // the page count. A remembered 40 in a document of 10 pages is cut to 10.
    const struct {
        std::size_t pages;
        std::optional<std::uint64_t> remembered;
        std::set<std::uint64_t> selected;
        std::uint64_t current;
        std::uint64_t start;
    } cases[] = {
        {10, 4, {}, 0, 4},  // the remembered place
        {10, std::nullopt, {2, 7}, 0, 8},
        {5, std::nullopt, {}, 4, 5},  // after the last page
        {10, 40, {}, 0, 10},          // past the end: at the end
        {10, std::nullopt, {}, 0, 1},
    };
    for (const auto& c : cases) {
        // An insertion changes the document, the selection and the remembered place, so each case
        // starts from a new app.
        InsertApp a(pdf_of_width(c.pages, 200));
        a.tab().pending_insert_position = c.remembered;
        a.tab().selected_pages = c.selected;
        a.tab().view.current_page = c.current;
        insert_files_at_position(area_scope(a.app), {read_file("two.pdf", pdf_of_width(2, 300)),
                                                     read_file("three.pdf", pdf_of_width(3, 400))});
        // With 10 pages and start 4 this builds four 200s, then 300, 300, 400, 400, 400, then the
        // other six 200s: the files in the order given, with nothing between them.
        std::vector<int> expected(c.pages, 200);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.start),
                        {300, 300, 400, 400, 400});
        EXPECT_EQ(a.widths(), expected) << c.start;
        EXPECT_EQ(a.session().undo.size(), 2u) << "one step a file";
        // The selection spans the pages of both files, not just those of the last one: start 8
        // selects 8 to 12.
        EXPECT_EQ(a.tab().selected_pages, range(c.start, c.start + 5)) << c.start;
        EXPECT_EQ(a.tab().page_grid_target, c.start) << "the page grid shows the new pages";
        // A position left in place would pull the next insertion to the same spot instead of
        // letting it follow the selection or the current page.
        EXPECT_FALSE(a.tab().pending_insert_position) << "the position is taken";
    }
}

// The middle file of three fails in both cases, once because its path doesn't exist and once
// because its bytes are no PDF. The pages of the third file must then follow those of the first
// without a gap.
TEST(InsertPages, AFileThatFailsIsReportedAndTheOthersGoInBackToBack) {
    const TestFolder folder;
    // The lambda keeps the PDF in a local because both iterators must come from the same vector;
    // two calls to pdf_of_width would give two unrelated ones.
    const std::string one = testing::write_file(folder.path() / "one.pdf", [] {
        const auto b = pdf_of_width(2, 300);
        return std::string(b.begin(), b.end());
    }());
    const std::string three = testing::write_file(folder.path() / "three.pdf", [] {
        const auto b = pdf_of_width(1, 400);
        return std::string(b.begin(), b.end());
    }());
    // This path is never written, so reading it fails.
    const std::string missing = (folder.path() / "two.pdf").string();
    const std::string junk_text = "not a document";
    // A ChosenFile carries either a path or bytes already in memory; the table uses both. An empty
    // notice_start matches any text, so for the second case the check that the notice isn't empty
    // is the one that counts.
    const struct {
        std::vector<ChosenFile> files;
        std::string notice_start;
    } cases[] = {
        {{{"one.pdf", one, nullptr}, {"two.pdf", missing, nullptr}, {"three.pdf", three, nullptr}},
         "Couldn't read two.pdf: "},
        {{{"one.pdf", one, nullptr},
          {"sheet.xls", std::nullopt,
           std::make_shared<const cos::Bytes>(junk_text.begin(), junk_text.end())},
          {"three.pdf", three, nullptr}},
         ""},
    };
    for (const auto& c : cases) {
        InsertApp a(pdf_of_width(4, 200));
        a.tab().pending_insert_position = 1;
        insert_pages_from_chosen_file(area_scope(a.app), c.files);
        // The remembered place 1 puts one.pdf at 1 and 2 and three.pdf at 3. The failed file takes
        // up no index.
        EXPECT_EQ(a.widths(), (std::vector<int>{200, 300, 300, 400, 200, 200, 200}));
        // Two steps for three files: the failed one leaves nothing to undo.
        EXPECT_EQ(a.session().undo.size(), 2u);
        EXPECT_EQ(a.tab().selected_pages, range(1, 4));
        EXPECT_FALSE(a.notice().empty()) << "the failing file is named";
        EXPECT_TRUE(a.notice().starts_with(c.notice_start)) << a.notice();
    }
}

// A protected file among the chosen ones asks for its password; its pages then
// go where they would have gone, before those of the file after it. A wrong
// password asks again; Cancel inserts nothing more.
TEST(InsertPages, AProtectedFileAsksForItsPassword) {
    const TestFolder folder;
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        return testing::write_file(folder.path() / name, std::string(bytes.begin(), bytes.end()));
    };
    const std::string one = write("one.pdf", pdf_of_width(2, 300));
    const std::string three = write("three.pdf", pdf_of_width(1, 400));
    const std::string plain = write("plain.pdf", pdf_of_width(1, 500));
    const std::string locked = (folder.path() / "locked.pdf").string();
    // The arguments after --encrypt are the user password, the owner password and the key length,
    // and the bare -- ends them. Opening the file therefore needs "secret". The test needs qpdf on
    // the search path.
    const std::string command =
        "qpdf --encrypt secret owner 256 -- '" + plain + "' '" + locked + "'";
    // An assertion that ends the test, because without locked.pdf the checks below would mean
    // nothing.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<ChosenFile> files{
        {"one.pdf", one, nullptr}, {"locked.pdf", locked, nullptr}, {"three.pdf", three, nullptr}};
    // Both ways out of the prompt start from the same three files in a new app, since the first
    // run has already changed its document.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "answered");
        InsertApp a(pdf_of_width(4, 200));
        a.tab().pending_insert_position = 1;
        insert_pages_from_chosen_file(area_scope(a.app), files);
        // The files that need no password don't wait for the prompt: three.pdf is already at index
        // 3 while locked.pdf is still out.
        EXPECT_EQ(a.widths(), (std::vector<int>{200, 300, 300, 400, 200, 200, 200}));
        ASSERT_TRUE(a.app.requests.password_request) << a.notice();
        EXPECT_EQ(a.app.requests.password_request->name, "locked.pdf");
        // Needing a password is not a failure, so no notice appears beside the prompt.
        EXPECT_TRUE(a.notice().empty()) << a.notice();
        if (cancel) {
            // No value stands for Cancel; a string, right or wrong, is an answer.
            submit_password_prompt(area_scope(a.app), std::nullopt);
            EXPECT_FALSE(a.app.requests.password_request);
            // 4 + 2 + 1 pages: what went in before the prompt stays after Cancel.
            EXPECT_EQ(a.widths().size(), 7u);
            continue;
        }
        submit_password_prompt(area_scope(a.app), "wrong");
        // The wrong password leaves a request open again, now with a message, and the page count
        // doesn't move.
        ASSERT_TRUE(a.app.requests.password_request);
        EXPECT_EQ(a.app.requests.password_request->message, "Incorrect password. Try again.");
        EXPECT_EQ(a.widths().size(), 7u);
        submit_password_prompt(area_scope(a.app), "secret");
        EXPECT_FALSE(a.app.requests.password_request);
        // The page 500 wide lands at index 3, before the page of three.pdf, although that one went
        // in earlier. The place kept for the locked file must hold while the prompt is open.
        EXPECT_EQ(a.widths(), (std::vector<int>{200, 300, 300, 500, 400, 200, 200, 200}))
            << a.notice();
        EXPECT_EQ(a.session().undo.size(), 3u);
        // Undo steps follow the time of insertion, not the page order, so the locked file's step
        // is the newest even though its page lies in the middle.
        EXPECT_EQ(a.session().undo.back().label.text, "Insert pages from locked.pdf");
    }
}

// Inserted after the last page, the new pages lie past the end the document
// had while the insertion ran: they are selected once they are there.
TEST(InsertPages, AnInsertionOutlivingTheFramesWaitSelectsItsPagesOnceTheyAreIn) {
    InsertApp a(pdf_of_width(3, 200));
    // Current page 2 is the last of three, so the insertion starts at 3, an index the document
    // doesn't have yet.
    a.tab().view.current_page = 2;
    // Set up before the insertion, so that the edit is still running when the call returns.
    // finish() then lets it complete.
    testing::HeldEdits held(a.app);
    insert_files_at_position(area_scope(a.app), {read_file("two.pdf", pdf_of_width(2, 300))});
    ASSERT_TRUE(held.running());
    EXPECT_TRUE(a.tab().selected_pages.empty()) << "the selection waits for the pages";
    held.finish();
    EXPECT_EQ(a.widths(), (std::vector<int>{200, 200, 200, 300, 300})) << a.notice();
    // The new pages are 3 and 4. Checked against the old count of three pages, both would have
    // been out of range.
    EXPECT_EQ(a.tab().selected_pages, range(3, 5));
}

// Without a tab, files that arrive are dropped silently and open no dialog, while the three
// commands that ask the user for files answer with a notice.
TEST(InsertPages, NothingWithoutATabAndPicksSaySo) {
    App app = default_app();
    insert_files_at_position(area_scope(app), {read_file("a.pdf", pdf_of_width(1, 200))});
    // This file has neither a path nor bytes, yet without a tab not even that is reported.
    insert_pages_from_chosen_file(area_scope(app), {{"a.pdf", std::nullopt, nullptr}});
    use_as_replacement_source(area_scope(app), read_file("a.pdf", pdf_of_width(1, 200)));
    EXPECT_FALSE(app.notice.notice);
    EXPECT_FALSE(app.requests.dialog);
    // The unary plus turns each lambda into a plain function pointer. The lambdas have different
    // types, and the braced list needs one common type.
    for (const auto pick :
         {+[](App& a) { pick_files_to_insert(a.transfers, a.notice, a.gui_context, a.documents); },
          +[](App& a) {
              pick_files_to_insert_at(a.transfers, a.notice, a.gui_context, a.documents, 3);
          },
          +[](App& a) {
              pick_replacement_pages(a.transfers, a.notice, a.gui_context, a.documents);
          }}) {
        // A new app for each pick, so a notice left by the one before can't satisfy the check.
        App empty = default_app();
        pick(empty);
        EXPECT_EQ(empty.notice.notice.value_or(""), "Open a document first");
    }
}

TEST(InsertPages, ThePickRemembersOrClearsThePosition) {
    InsertApp a(pdf_of_width(3, 200));
    // The preset answer takes the place of the file dialog and holds no files. Nothing is
    // inserted, so the remembered position is still there to be checked.
    a.app.transfers.preset_file_answer = std::vector<std::string>{};
    pick_files_to_insert_at(a.app.transfers, a.app.notice, a.app.gui_context, a.app.documents, 2);
    EXPECT_EQ(a.tab().pending_insert_position, 2u);
    pick_files_to_insert(a.app.transfers, a.app.notice, a.app.gui_context, a.app.documents);
    // The plain pick clears the 2 remembered before it; otherwise its files would go there instead
    // of following the selection or the current page.
    EXPECT_FALSE(a.tab().pending_insert_position);
}

TEST(ReplacementSource, TheDialogOpensOnTheSelectedRange) {
    // The selection and the current page are 0-based, the dialog's fields 1-based. The selection
    // {2, 4} becomes 3 to 5, which takes in the unselected page between them. With nothing
    // selected, current page 6 becomes 7 to 7.
    const struct {
        std::set<std::uint64_t> selected;
        std::uint64_t current;
        std::uint64_t from;
        std::uint64_t to;
    } cases[] = {{{2, 4}, 0, 3, 5}, {{}, 6, 7, 7}};
    for (const auto& c : cases) {
        InsertApp a(pdf_of_width(8, 200));
        a.tab().selected_pages = c.selected;
        a.tab().view.current_page = c.current;
        use_as_replacement_source(area_scope(a.app), read_file("new.pdf", pdf_of_width(3, 300)));
        // Must hold before the next line dereferences it.
        ASSERT_TRUE(a.app.dialogs.tool_dialogs.replace_pages);
        const ReplacePagesState& state = *a.app.dialogs.tool_dialogs.replace_pages;
        EXPECT_EQ(state.replace_from, c.from);
        EXPECT_EQ(state.replace_to, c.to);
        EXPECT_EQ(state.replacement_page_count, 3u);
        EXPECT_EQ(state.replace_start, 1u);
        EXPECT_EQ(state.replacement_name, "new.pdf");
        // The dialog's state is tied to this document and to its edit count at the moment the
        // dialog opens.
        EXPECT_EQ(state.binding.document, a.tab().document_id);
        EXPECT_EQ(state.binding.edit_counter, a.session().edit_count);
        ASSERT_TRUE(a.app.requests.dialog);
        EXPECT_EQ(a.app.requests.dialog->kind, Dialog::ReplacePages);
    }
}

TEST(ReplacementSource, AnUnreadableFileOpensNoDialogAndKeepsTheLastOne) {
    InsertApp a(pdf_of_width(3, 200));
    use_as_replacement_source(area_scope(a.app), read_file("good.pdf", pdf_of_width(2, 300)));
    // Clears the request made by the good file, so one found later can only come from the bad
    // file.
    a.app.requests.dialog.reset();
    // It has a PDF header but no objects behind it, so there is no document to read.
    const std::string text = "%PDF-1.7 nothing";
    use_as_replacement_source(area_scope(a.app), {"bad.pdf", cos::Bytes(text.begin(), text.end())});
    EXPECT_TRUE(a.notice().starts_with("Couldn't use bad.pdf: ")) << a.notice();
    EXPECT_FALSE(a.app.requests.dialog);
    ASSERT_TRUE(a.app.dialogs.tool_dialogs.replace_pages);
    // The state prepared for good.pdf survives the failed attempt.
    EXPECT_EQ(a.app.dialogs.tool_dialogs.replace_pages->replacement_name, "good.pdf");
}

// The page widths of a saved file in qpdf's page order.
std::vector<int> qpdf_page_widths(const std::string& path, const fs::path& scratch) {
    // The listing goes through a file in the scratch folder, because std::system returns the exit
    // status and not the output. A second call overwrites it.
    const std::string json = (scratch / "pages.json").string();
    const std::string command =
        "qpdf --json=2 --json-key=pages --json-key=qpdf '" + path + "' > '" + json + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(json);
    const nlohmann::json doc = nlohmann::json::parse(in);
    // In version 2 of qpdf's JSON, "qpdf" is an array of two: a header first, then the map of
    // objects.
    const nlohmann::json& objects = doc["qpdf"][1];
    std::vector<int> widths;
    for (const auto& page : doc["pages"]) {
        // The pages list names a page by its reference, such as "3 0 R", and the object map has it
        // under "obj:3 0 R". The value found there is the page's dictionary.
        const nlohmann::json& dict = objects["obj:" + page["object"].get<std::string>()]["value"];
        // The right edge equals the width, because the fixtures' boxes begin at 0. The box is read
        // from the page's own dictionary, with no search in a parent node.
        widths.push_back(dict["/MediaBox"][2].get<int>());
    }
    return widths;
}

TEST(InsertPages, DroppedFilesAndADraggedPageSaveAsQpdfReadsThem) {
    const TestFolder folder;
    const fs::path dir = folder.path();
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return testing::write_file(dir / name, std::string(bytes.begin(), bytes.end()));
    };
    const std::string plain = write("plain.pdf", numbered_pdf(10));
    const std::string base = (dir / "base.pdf").string();
    // Passing the file through qpdf makes the starting document one that qpdf has written, rather
    // than one straight from the fixture.
    ASSERT_EQ(std::system(("qpdf '" + plain + "' '" + base + "'").c_str()), 0);
    std::ifstream in(base, std::ios::binary);
    // The empty braces are a default-made iterator, which marks the end of the stream. Binary mode
    // keeps the bytes from being translated.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});

    InsertApp a(bytes);
    a.tab().pending_insert_position = 4;
    insert_pages_from_chosen_file(
        area_scope(a.app), {{"two.pdf", write("two.pdf", pdf_of_width(2, 300)), nullptr},
                            {"three.pdf", write("three.pdf", pdf_of_width(3, 400)), nullptr}});
    EXPECT_EQ(a.session().undo.size(), 2u);
    // Five new pages from index 4: two of two.pdf at 4 and 5, three of three.pdf at 6 to 8.
    EXPECT_EQ(a.tab().selected_pages, range(4, 9));
    const std::string saved = (dir / "saved.pdf").string();
    ASSERT_TRUE(save_tab(a.app.files.saves, area_scope(a.app), a.tab().document_id, saved, true))
        << a.notice();
    // qpdf exits with 0 when it finds neither errors nor warnings, so a warning fails this too.
    EXPECT_EQ(std::system(("qpdf --check '" + saved + "' >/dev/null").c_str()), 0);
    // 10 + 2 + 3 pages. The shell does the comparison, so its result comes back as the exit
    // status.
    EXPECT_EQ(std::system(("test \"$(qpdf --show-npages '" + saved + "')\" = 15").c_str()), 0);
    EXPECT_EQ(qpdf_page_widths(saved, dir),
              (std::vector<int>{200, 201, 202, 203, 300, 300, 400, 400, 400, 204, 205, 206, 207,
                                208, 209}));

    // Page 3 dragged below page 4's centre: the drop index is 5.
    a.tab().selected_pages.clear();
    a.tab().view.current_page = 0;
    // 15 is the page count now that both files are in.
    start_page_drag(a.tab(), 3, 15);
    // The drop index counts places in the order before the move. Index 5 lies between the two
    // 300s; once page 3 is taken out, that place is index 4.
    drop_dragged_pages(a.tab(), *a.tab().dragged_pages, 5);
    // The drop leaves a pending edit on the tab, and the pages move when it is applied. This has
    // to come before the save.
    ASSERT_TRUE(apply_pending_edit(edit_scope(a.app), 0)) << a.notice();
    const std::string moved = (dir / "moved.pdf").string();
    ASSERT_TRUE(save_tab(a.app.files.saves, area_scope(a.app), a.tab().document_id, moved, true))
        << a.notice();
    EXPECT_EQ(std::system(("qpdf --check '" + moved + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(qpdf_page_widths(moved, dir),
              (std::vector<int>{200, 201, 202, 300, 203, 300, 400, 400, 400, 204, 205, 206, 207,
                                208, 209}));
    // The selection follows the dragged page to its new index 4, not to the drop index 5.
    EXPECT_EQ(a.tab().selected_pages, (std::set<std::uint64_t>{4}));
}

}  // namespace
}  // namespace ts::ui
