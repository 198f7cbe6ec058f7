// Files attached to a document: opened from memory as unsaved documents,
// saved through the file dialog, and names made safe for the disk.
#include "ui/comments/attached_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// One page with two embedded files: "inner.pdf" (a PDF of three pages) and
// "notes.txt".
std::string pdf_with_attachments() {
    // The catalog and the page tree get their numbers first, because other objects refer to them
    // before their own text can be written: the page names the tree as its parent, and the tree
    // lists the page.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int content = pdf.add_stream("", "");
    const int page =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                " 0 R /MediaBox [0 0 200 100] /Contents " + std::to_string(content) + " 0 R >>");
    const std::vector<std::uint8_t> inner = testing::pdf_bytes(3);
    const int inner_file =
        pdf.add_stream("/Type /EmbeddedFile", std::string(inner.begin(), inner.end()));
    const int notes_file = pdf.add_stream("/Type /EmbeddedFile", "some notes");
    // Builds a file specification whose /EF entry points at the embedded stream. The name goes
    // unescaped into PDF strings, so it must not hold unbalanced parentheses or backslashes.
    const auto spec = [](const std::string& name, int file) {
        return "<< /Type /Filespec /F (" + name + ") /UF (" + name + ") /EF << /F " +
               std::to_string(file) + " 0 R >> >>";
    };
    // The keys of a PDF name tree have to be sorted, so "inner.pdf" comes before "notes.txt".
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) +
                         " 0 R /Names << /EmbeddedFiles << /Names [(inner.pdf) " +
                         spec("inner.pdf", inner_file) + " (notes.txt) " +
                         spec("notes.txt", notes_file) + "] >> >> >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

// An app with the two-attachment document open in its first tab. The document's id is kept,
// because the functions under test find the document by id and not by tab.
struct Attachments : ::testing::Test {
    TestFolder folder;
    App app = default_app();
    DocumentId document = 0;

    void SetUp() override {
        open_paths(area_scope(app),
                   testing::write_file(folder.path() / "outer.pdf", pdf_with_attachments()));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        document = app.documents.tabs[0].document_id;
        // The tests rely on exactly two entries: index 2 is the first unknown one.
        ASSERT_EQ(session_of(app.documents, document)->structure.inspected.attachments.size(), 2u);
    }
    // Looks the attachment up by name, so the tests do not depend on the order in which
    // attachments are listed. A missing name records a failure and returns the list's size, an
    // index that is out of range.
    std::size_t index_of(const std::string& name) const {
        const auto& list = session_of(app.documents, document)->structure.inspected.attachments;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return i;
        ADD_FAILURE() << name << " is not listed";
        return list.size();
    }
};

TEST_F(Attachments, OpeningMakesAnUnsavedTabNamedAfterTheAttachment) {
    open_attachment(area_scope(app), document, index_of("inner.pdf"), true);
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    const engine::Session* opened = tab_session(app.documents, 1);
    EXPECT_EQ(opened->file_name, "inner.pdf");
    EXPECT_FALSE(opened->file_path) << "nothing is written to disk";
    EXPECT_EQ(app.documents.tabs[1].view.page_count, 3u);
    EXPECT_EQ(app.documents.active_tab, 1u);
    // Counts the folder's entries: the 1 is outer.pdf itself, so opening left no temporary copy
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    // A text attachment opens made into a PDF named after it.
    open_attachment(area_scope(app), document, index_of("notes.txt"), true);
    // The message is evaluated only when the expectation fails, which is when the notice holds a
    // text, so the dereference is never reached on an empty one.
    EXPECT_FALSE(app.notice.notice) << *app.notice.notice;
    ASSERT_EQ(app.documents.tabs.size(), 3u);
    EXPECT_EQ(tab_session(app.documents, 2)->file_name, "notes.pdf");
}

TEST_F(Attachments, UnknownDocumentsAndIndicesDoNothing) {
    // The three calls cover an id that no tab has, the index just past the last attachment, and
    // the largest possible index. The last one asks to save, so the check on the dialog flag below
    // has something to catch.
    open_attachment(area_scope(app), document + 100, 0, true);
    open_attachment(area_scope(app), document, 2, true);
    open_attachment(area_scope(app), document, static_cast<std::size_t>(-1), false);
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_FALSE(app.notice.notice);
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
}

TEST_F(Attachments, SavingGoesThroughTheSaveDialogToTheChosenPath) {
    const std::filesystem::path target = folder.path() / "saved.txt";
    // The preset path stands in for the user's choice in the save dialog. The file is written when
    // run_file_picks delivers that answer, not when the save is asked for.
    app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    open_attachment(area_scope(app), document, index_of("notes.txt"), false);
    run_file_picks(file_pick_targets(app), area_scope(app));
    std::ifstream saved(target, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str(), "some notes");
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, "Saved " + target.string());
}

// A file that cannot be opened reads as an empty string, which differs from each text the cases
// expect.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Attachments, TheSaveCompletionWritesTheFirstPathOrSaysWhyNot) {
    const std::filesystem::path existing = testing::write_file(folder.path() / "old.txt", "old");
    const std::filesystem::path locked = testing::write_file(folder.path() / "locked.txt", "old");
    // Replaces all permissions with read for the owner. On POSIX systems a rename needs rights on
    // the folder only and could replace this file all the same, so the refusal has to come from a
    // check of the file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const std::string second = (folder.path() / "second.txt").string();
    // Each row gives the dialog's answer, the notice expected (none for a cancelled dialog), and a
    // file with the contents it should have afterwards. The rows depend on their order: the second
    // overwrites old.txt, so the last one expects "new bytes" there and shows that the refused
    // path changed nothing.
    const struct {
        std::vector<std::string> paths;
        std::optional<std::string> notice;
        std::filesystem::path file;
        std::string contents;
    } cases[] = {
        {{}, std::nullopt, existing, "old"},
        {{existing.string(), second}, "Saved " + existing.string(), existing, "new bytes"},
        {{locked.string()},
         "Couldn't save: the file is read-only; save a copy with Save As",
         locked,
         "old"},
        {{"//server/share/x.txt"},
         "Couldn't save: Network, device and URL paths are disabled in Tessolan Local",
         existing,
         "new bytes"},
    };
    for (const auto& c : cases) {
        // Cleared for each row; otherwise a row could pass or fail on the notice of the row
        // before.
        app.notice.notice.reset();
        const std::string bytes = "new bytes";
        finish_attachment_save(std::make_shared<const cos::Bytes>(bytes.begin(), bytes.end()),
                               app.notice, c.paths);
        EXPECT_EQ(app.notice.notice, c.notice);
        EXPECT_EQ(file_text(c.file), c.contents);
    }
    EXPECT_FALSE(std::filesystem::exists(second)) << "only the first path is written";
    // An atomic save goes through a temporary file, and neither a finished nor a refused save may
    // leave one behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
}

}  // namespace
}  // namespace ts::ui
