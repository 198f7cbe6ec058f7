// The page clipboard on real sessions: what a copy and a cut take, where a
// paste lands and what it selects, and that pasted pages are the source's.
#include "ui/editing/page_clipboard.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "render/testing/mupdf_reference.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using Pages = std::set<std::uint64_t>;

// Pages of 200 × 100 points, each filled with its own colour.
std::vector<std::uint8_t> coloured_pdf(const std::vector<std::string>& colours) {
    std::vector<render::fixtures::TestPage> pages;
    // The fill covers the whole MediaBox, so the pixels of a rendered page tell which source page
    // it is.
    for (const std::string& rgb : colours)
        pages.push_back({"/MediaBox [0 0 200 100]", "<< >>", rgb + " rg 0 0 200 100 re f"});
    return render::fixtures::make_pdf(pages);
}

std::string write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The iterator pair carries zero bytes over as well, which a C string would end at.
    return testing::write_file(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty second iterator stands for the end of the stream; a file that can't be opened
    // reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

class PageClipboardTest : public ::testing::Test {
  protected:
    std::size_t open(const std::string& name, std::size_t pages) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / name, pages));
        // An opened file becomes the active tab; the index lets a test come back to this tab or
        // close it after opening another.
        return *app.documents.active_tab;
    }
    // Looked up on each call, so after a second open() it means the newly opened tab.
    DocumentTab& tab() { return *active_document_tab(app.documents); }
    std::uint64_t page_count() {
        return tab_session(app.documents, *app.documents.active_tab)
            ->structure.inspected.pages.size();
    }
    // No notice reads as an empty string, so a comparison fails with a message instead of reading
    // an empty optional.
    std::string notice() { return app.notice.notice.value_or(""); }

    // Declared before `app`, so it is destroyed after it: the app goes while the files it opened
    // still exist.
    TestFolder folder;
    App app = default_app();
};

TEST_F(PageClipboardTest, WithNothingSelectedTheCurrentPageIsCopied) {
    open("a.pdf", 3);
    tab().view.current_page = 1;
    copy_or_cut_pages(edit_scope(app), false);
    EXPECT_EQ(notice(), "Copied 1 page");
    EXPECT_EQ(app.editing.page_clipboard.pages, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(app.editing.page_clipboard.source_name, "a.pdf");
    EXPECT_EQ(app.editing.page_clipboard.source_document, tab().document_id);
    // Comparing the two shared pointers compares addresses, so an equal but separate buffer would
    // fail here.
    EXPECT_EQ(app.editing.page_clipboard.source_bytes, tab_session(app.documents, 0)->file_bytes)
        << "the session's bytes are shared, not copied";
}

TEST_F(PageClipboardTest, ACutThatWouldLeaveNoPageIsRefusedAndCopyingWorks) {
    open("a.pdf", 3);
    tab().selected_pages = {0, 1, 2};
    copy_or_cut_pages(edit_scope(app), true);
    EXPECT_EQ(notice(), "A document needs at least one page: copy instead");
    EXPECT_TRUE(app.editing.page_clipboard.pages.empty()) << "the clipboard is unchanged";
    EXPECT_EQ(page_count(), 3u);
    // The same selection passes as a copy, because only a cut is held to leaving a page.
    copy_or_cut_pages(edit_scope(app), false);
    EXPECT_EQ(notice(), "Copied 3 pages");
    EXPECT_EQ(app.editing.page_clipboard.pages, (std::vector<std::uint64_t>{0, 1, 2}));
}

TEST_F(PageClipboardTest, ACutDeletesThePagesItTook) {
    open("a.pdf", 3);
    tab().selected_pages = {0, 2};
    copy_or_cut_pages(edit_scope(app), true);
    EXPECT_EQ(notice(), "Cut 2 pages");
    EXPECT_EQ(page_count(), 1u);
    // The indices are those from before the deletion, which is what the source bytes on the
    // clipboard are numbered by.
    EXPECT_EQ(app.editing.page_clipboard.pages, (std::vector<std::uint64_t>{0, 2}));
}

TEST_F(PageClipboardTest, PastingWithoutACopyAsksForOne) {
    open("a.pdf", 2);
    paste_pages(edit_scope(app));
    EXPECT_EQ(notice(), "Copy or cut pages first");
    EXPECT_EQ(page_count(), 2u);
}

TEST_F(PageClipboardTest, PastesLandAfterTheHighestSelectedPageAndEachIsOneStep) {
    open("a.pdf", 2);
    tab().selected_pages = {0, 1};
    copy_or_cut_pages(edit_scope(app), false);
    open("b.pdf", 6);
    tab().selected_pages = {1, 4};  // pages 2 and 5
    // The selection outranks the current page: if page 0 decided, the pages would land at index 1.
    tab().view.current_page = 0;
    paste_pages(edit_scope(app));
    EXPECT_EQ(page_count(), 8u) << notice();
    EXPECT_EQ(tab().selected_pages, (Pages{5, 6})) << "inserted at position 5";
    // The first paste left {5, 6} selected, so this one goes in at 6 + 1 = 7, behind the first and
    // not inside it.
    paste_pages(edit_scope(app));
    EXPECT_EQ(page_count(), 10u);
    EXPECT_EQ(tab().selected_pages, (Pages{7, 8}));
    EXPECT_FALSE(app.editing.page_clipboard.pages.empty()) << "the clipboard stays filled";
    EXPECT_EQ(tab_session(app.documents, *app.documents.active_tab)->undo.size(), 2u);
    // One undo takes back both pages of a paste: 10 pages become 8, and the next undo makes it 6.
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(page_count(), 8u);
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(page_count(), 6u);
}

// Pasted after the last page, the new pages lie past the end the document
// had while the paste ran: they are selected once they are there.
TEST_F(PageClipboardTest, APasteOutlivingTheFramesWaitSelectsItsPagesOnceTheyAreIn) {
    open("a.pdf", 2);
    tab().selected_pages = {0, 1};
    copy_or_cut_pages(edit_scope(app), false);
    open("b.pdf", 3);
    tab().selected_pages = {2};
    // Created after the copy and just before the paste, so that the paste is the edit caught while
    // running.
    testing::HeldEdits held(app);
    paste_pages(edit_scope(app));
    ASSERT_TRUE(held.running());
    EXPECT_EQ(tab().selected_pages, (Pages{2})) << "the selection waits for the pages";
    held.finish();
    EXPECT_EQ(page_count(), 5u) << notice();
    EXPECT_EQ(tab().selected_pages, (Pages{3, 4}));
    // The view goes to the first of the pasted pages, index 3, not to the last.
    EXPECT_EQ(tab().view.current_page, 3u);
}

TEST_F(PageClipboardTest, APasteWorksAfterTheSourceTabClosed) {
    const std::size_t source = open("a.pdf", 3);
    // Nothing is selected, so this takes the current page alone, and b grows from one page to two.
    copy_or_cut_pages(edit_scope(app), false);
    open("b.pdf", 1);
    // Closing a leaves b as the one tab, so the paste has nothing but the clipboard to take the
    // page from.
    close_tab(area_scope(app), source);
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    paste_pages(edit_scope(app));
    EXPECT_EQ(page_count(), 2u) << notice();
}

TEST_F(PageClipboardTest, SourceBytesThatNoLongerParseGiveTheEditsNotice) {
    for (const bool long_edit : {false, true}) {
        SCOPED_TRACE(long_edit ? "refused after the frame's wait" : "refused at once");
        // Each round gets a new app, so a notice left by the first round can't satisfy the second.
        app = default_app();
        open("b.pdf", 2);
        // A header with no objects and no trailer, so there is no page 0 to be found in it.
        const std::string bytes = "%PDF-1.7 nothing more";
        // Filled by hand, because a copy from an open document brings bytes that did parse. With
        // no reading kept, the paste has these bytes alone to go by.
        app.editing.page_clipboard =
            PageClipboard{"gone.pdf",
                          std::make_shared<const cos::Bytes>(bytes.begin(), bytes.end()),
                          {0},
                          0,
                          nullptr};
        tab().selected_pages = {0};
        // The hold must exist before the paste starts; the optional lets the first round run
        // without one.
        std::optional<testing::HeldEdits> held;
        if (long_edit) held.emplace(app);
        paste_pages(edit_scope(app));
        if (held) held->finish();
        // Only the beginning is compared, which leaves the reason after the colon free to vary.
        EXPECT_TRUE(notice().starts_with("Insert pages from gone.pdf failed: ")) << notice();
        EXPECT_EQ(page_count(), 2u);
        EXPECT_EQ(tab().selected_pages, (Pages{0})) << "the selection stays";
    }
}

TEST_F(PageClipboardTest, PastedPagesSaveAndRenderAsTheSourcesPages) {
    const std::vector<std::uint8_t> a = coloured_pdf({"1 0 0", "0 1 0", "0 0 1", "1 1 0"});
    open_paths(area_scope(app), write_bytes(folder.path() / "a.pdf", a));
    // The two middle pages, green and blue: an index off by one would bring in red or yellow and
    // fail the comparison below.
    tab().selected_pages = {1, 2};
    copy_or_cut_pages(edit_scope(app), false);
    const std::string b_path = write_bytes(folder.path() / "b.pdf", coloured_pdf({"0 0 0"}));
    open_paths(area_scope(app), b_path);
    paste_pages(edit_scope(app));
    ASSERT_EQ(page_count(), 3u) << notice();
    // The save has to land in b's own file, since the checks below read `b_path` back from disk.
    ASSERT_TRUE(
        save_tab_command(app.files.saves, area_scope(app), *app.documents.active_tab, false))
        << notice();

    const std::string check = "qpdf --check '" + b_path + "' > /dev/null";
    // qpdf exits with a non-zero status for warnings as well as errors, so 0 asks for a file that
    // raises neither.
    EXPECT_EQ(std::system(check.c_str()), 0);
    render::fixtures::MupdfReference source(a);
    const std::vector<std::uint8_t> saved_bytes = read_bytes(b_path);  // MuPDF reads it lazily
    render::fixtures::MupdfReference saved(saved_bytes);
    for (int i = 0; i < 2; ++i) {
        // The same index fits both files: b's black page holds index 0 and the pasted ones follow
        // from 1, while the copy took the source's pages from 1 on.
        const auto want = source.render(1 + i, 1.0f);
        const auto got = saved.render(1 + i, 1.0f);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.rgb, want.rgb) << "pasted page " << i;
    }
}

// A copy of `plain` that opens with "open-secret"; `restrictions` are
// further qpdf options.
std::string write_locked(const std::filesystem::path& folder,
                         const std::vector<std::uint8_t>& plain,
                         const std::string& restrictions = "") {
    // qpdf works from file to file, so the unprotected bytes are written out first.
    const std::string plain_path = write_bytes(folder / "plain.pdf", plain);
    const std::string locked = (folder / "locked.pdf").string();
    // qpdf takes the user password, the owner password and the key length in that order, then
    // restrictions up to the lone `--`.
    const std::string encrypt = "qpdf --encrypt open-secret owner-secret 256 " + restrictions +
                                " -- '" + plain_path + "' '" + locked + "'";
    EXPECT_EQ(std::system(encrypt.c_str()), 0) << encrypt;
    return locked;
}

TEST_F(PageClipboardTest, PagesOfADocumentOpenedWithItsPasswordPasteAfterACopyAndACut) {
    const std::vector<std::uint8_t> plain = coloured_pdf({"1 0 0", "0 1 0", "0 0 1"});
    open_paths(area_scope(app), write_locked(folder.path(), plain));
    // The file waits at the password prompt, and its tab is counted only after the password has
    // been submitted.
    ASSERT_TRUE(app.requests.password_request);
    submit_password_prompt(area_scope(app), "open-secret");
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const std::size_t locked = *app.documents.active_tab;
    tab().view.current_page = 1;
    copy_or_cut_pages(edit_scope(app), false);
    EXPECT_EQ(notice(), "Copied 1 page");
    // A weak pointer watches the reading without keeping it alive, so its expiry further down
    // shows that the clipboard was the last owner.
    const std::weak_ptr<const cos::Document> copied = app.editing.page_clipboard.read_source;
    EXPECT_FALSE(copied.expired()) << "the clipboard keeps the session's reading";

    const std::string b_path = write_bytes(folder.path() / "b.pdf", coloured_pdf({"0 0 0"}));
    open_paths(area_scope(app), b_path);
    const std::size_t b = *app.documents.active_tab;
    paste_pages(edit_scope(app));
    ASSERT_EQ(page_count(), 2u) << notice();

    // Opening b made it the active tab, so the locked one is put back before its page is cut.
    app.documents.active_tab = locked;
    tab().selected_pages = {0};
    copy_or_cut_pages(edit_scope(app), true);
    EXPECT_EQ(notice(), "Cut 1 page");
    // page_count() follows the active tab, here the locked document with 3 - 1 = 2 pages; the 2
    // checked earlier was b's.
    EXPECT_EQ(page_count(), 2u);
    EXPECT_TRUE(copied.expired()) << "the replaced clipboard lets the first reading go";
    const std::weak_ptr<const cos::Document> cut = app.editing.page_clipboard.read_source;

    app.documents.active_tab = b;
    // The first paste left b's index 1 selected, so this page goes in at 2, behind it.
    paste_pages(edit_scope(app));
    ASSERT_EQ(page_count(), 3u) << notice();
    ASSERT_TRUE(
        save_tab_command(app.files.saves, area_scope(app), *app.documents.active_tab, false))
        << notice();
    const std::string check = "qpdf --check '" + b_path + "' > /dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    render::fixtures::MupdfReference source(plain);
    // Kept in a variable of its own so that the bytes outlive the reference that reads from them.
    const std::vector<std::uint8_t> saved_bytes = read_bytes(b_path);
    render::fixtures::MupdfReference saved(saved_bytes);
    // b reads black, then the green page copied, then the red page cut.
    const std::vector<std::pair<int, int>> pasted = {{1, 1}, {2, 0}};
    // Each pair is the position in b, then the index in the unprotected source.
    for (const auto& [at, from] : pasted) {
        EXPECT_EQ(saved.render(at, 1.0f).rgb, source.render(from, 1.0f).rgb) << "page " << at;
    }

    tab().view.current_page = 0;
    // b has no security, so this copy replaces the protected reading with none, and the one from
    // the cut expires.
    copy_or_cut_pages(edit_scope(app), false);
    EXPECT_EQ(app.editing.page_clipboard.read_source, nullptr)
        << "a plain file needs no reading kept";
    EXPECT_TRUE(cut.expired());
}

TEST_F(PageClipboardTest, PagesWhoseSecurityForbidsTakingThemAreNeitherCopiedNorCut) {
    // Modification is forbidden, yet the user password still opens the file, so the refusal comes
    // from the restriction and not from a failure to open.
    open_paths(area_scope(app),
               write_locked(folder.path(), coloured_pdf({"1 0 0", "0 1 0"}), "--modify=none"));
    ASSERT_TRUE(app.requests.password_request);
    submit_password_prompt(area_scope(app), "open-secret");
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    // Nothing is selected, so the cut asks for one page of two and passes the last-page check; the
    // security check is what refuses both rounds.
    for (const bool cut : {false, true}) {
        copy_or_cut_pages(edit_scope(app), cut);
        EXPECT_EQ(notice(),
                  "couldn't use locked.pdf: its security settings don't allow copying pages");
        // Still empty because the check runs before the clipboard is assigned; a cut also stops
        // there, ahead of its deletion.
        EXPECT_TRUE(app.editing.page_clipboard.pages.empty());
        EXPECT_EQ(page_count(), 2u);
    }
}

}  // namespace
}  // namespace ts::ui
