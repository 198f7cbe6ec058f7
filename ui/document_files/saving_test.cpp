// Saving over real files: an update or a whole rewrite, checked by qpdf and
// by reopening, and the failures that leave the old file as it was.
#include "ui/document_files/saving.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/log_lines.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Binary mode keeps the bytes exact, which the prefix comparisons depend on. A file that can't be
// opened reads as an empty string, so an empty result doesn't show that the file exists.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Passes only when qpdf exits with 0, so a missing qpdf fails the test too. The path goes to the
// shell in single quotes and must not contain one itself.
bool qpdf_check_passes(const std::string& path) {
    return std::system(("qpdf --check '" + path + "' > /dev/null 2>&1").c_str()) == 0;
}

// A whole rewrite starts a new file; an update keeps the old bytes in front.
bool starts_with_bytes(const std::string& text, const std::string& head) {
    // The size must be strictly larger: a file identical to the old one fails, so a pass also
    // proves that something was appended.
    return text.size() > head.size() && text.compare(0, head.size(), head) == 0;
}

// Gives each test its own two-page doc.pdf, already open in tab 0, and the file's bytes from
// before any edit. A save is then judged on the file against those bytes, and on the session, the
// notice and the tab's unsaved state.
class Saving : public ::testing::Test {
  protected:
    void SetUp() override {
        path = testing::write_pdf(folder.path() / "doc.pdf", 2);
        original = read_all(path);
        open_paths(area_scope(app), path);
        // A fatal failure here skips the test body, which indexes tab 0 without checking that it
        // exists.
        ASSERT_EQ(app.documents.tabs.size(), 1u);
    }
    // Looked up on every call instead of kept, because a save moves the session on to the written
    // file.
    const engine::Session* session() const { return tab_session(app.documents, 0); }

    // Declared before the app, so it is destroyed after it: the folder object outlives the app
    // that has a file in it open.
    TestFolder folder;
    App app = default_app();
    std::string path;
    std::string original;
};

TEST_F(Saving, EditUndoRedoThenSaveAppendsAnUpdate) {
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Changed"}));
    EXPECT_TRUE(session()->dirty);
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    undo(edit_scope(app), app.combine);
    // Undoing the only edit brings back the opened state, so the document counts as unchanged. The
    // redo below is what gives the save something to write.
    EXPECT_FALSE(session()->dirty);
    redo(edit_scope(app), app.combine);
    EXPECT_TRUE(session()->dirty);

    // A true result means the write has landed within this call, so the file can be read straight
    // away.
    ASSERT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));
    const std::string saved = read_all(path);
    EXPECT_TRUE(starts_with_bytes(saved, original)) << "an update is appended to the old bytes";
    // Searching the raw bytes works only while the title is written as plain text in the appended
    // part.
    EXPECT_NE(saved.find("Changed"), std::string::npos);
    EXPECT_TRUE(qpdf_check_passes(path));
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
}

TEST_F(Saving, SaveAsToANewPathRewritesAndToTheOwnPathUpdates) {
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    const std::string copy = (folder.path() / "copy.pdf").string();
    // Answers the save picker in advance. The command only starts the pick; run_file_picks
    // delivers the answer, and the save happens in there.
    app.transfers.preset_file_answer = std::vector<std::string>{copy};
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, true))
        << "the pick arrives later";
    run_file_picks(file_pick_targets(app), area_scope(app));
    const std::string rewritten = read_all(copy);
    // Save As allows a rewrite, and the copy is another file than the session's own, so the old
    // bytes are not in front.
    EXPECT_FALSE(starts_with_bytes(rewritten, original));
    EXPECT_TRUE(qpdf_check_passes(copy));
    EXPECT_EQ(session()->file_path, copy) << "the document now belongs to the new file";
    EXPECT_EQ(read_all(path), original) << "the old file is untouched";

    // The session's own file is now the copy. Choosing it again in Save As still allows a rewrite,
    // but the target is no longer another file, so the save falls back to an update.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{1}, 90}));
    app.transfers.preset_file_answer = std::vector<std::string>{copy};
    save_tab_command(app.files.saves, area_scope(app), 0, true);
    run_file_picks(file_pick_targets(app), area_scope(app));
    const std::string updated = read_all(copy);
    EXPECT_TRUE(starts_with_bytes(updated, rewritten)) << "its own file grows by an update";
    EXPECT_TRUE(qpdf_check_passes(copy));
}

TEST_F(Saving, FlatteningFillAndSignWithNothingToFlattenStillSaves) {
    app.user_settings.flatten_fill_sign = true;
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    ASSERT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false)) << *app.notice.notice;
    // The flatten succeeds without raising the edit count, and the one step left is the rotation,
    // which also shows that the undo history survives the save.
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 1u) << "no flattening step without items";
    EXPECT_TRUE(qpdf_check_passes(path));
}

TEST_F(Saving, FillAndSignTextTypedIsPlacedThenFlattenedAsOneStep) {
    app.user_settings.flatten_fill_sign = true;
    app.documents.tabs[0].fill_sign_input = FillSignInput{"  Jane Roe ", 1, {20, 80}, 14};
    // Typed text counts as unsaved before it has become an edit; otherwise the tab would look
    // unchanged while it holds input.
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    ASSERT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false)) << *app.notice.notice;
    EXPECT_FALSE(app.documents.tabs[0].fill_sign_input) << "the typed text became an item";
    // The order is fixed by the save: pending input is committed first and flattened second.
    // Flattening first would leave the new text behind as an item.
    ASSERT_EQ(session()->undo.size(), 2u);
    EXPECT_EQ(session()->undo[0].label.text, "Add text");
    EXPECT_EQ(session()->undo[1].label.text, "Flatten Fill & Sign");
    const std::string saved = read_all(path);
    EXPECT_TRUE(starts_with_bytes(saved, original));
    ASSERT_TRUE(session()->document);
    EXPECT_TRUE(annot::read_comment_list(*session()->document).empty())
        << "the reopened file has the text in its page, not as an item";
    EXPECT_TRUE(qpdf_check_passes(path));
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
}

// Input of nothing but white space is discarded, yet the commit still reports success, so such
// input can't block a save.
TEST_F(Saving, FillAndSignSpacesAreDroppedWithoutAnEdit) {
    app.documents.tabs[0].fill_sign_input = FillSignInput{" \t ", 0, {10, 10}, 12};
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));
    EXPECT_TRUE(commit_pending_edits(edit_scope(app), app.documents.tabs[0].document_id));
    EXPECT_FALSE(app.documents.tabs[0].fill_sign_input);
    EXPECT_TRUE(session()->undo.empty());
    EXPECT_FALSE(session()->dirty);
}

TEST_F(Saving, AnUndrawableCharacterInATextBoxStopsTheSaveOnItsPage) {
    testing::LogLines log;
    TextBoxDraft draft;
    draft.page = 1;
    // The euro sign can be drawn and the last character can't, so the notice must name only the
    // latter.
    draft.spec.text = "Price: 5\u20ac \u4e2d";
    draft.spec.rect = {20, 20, 180, 80};
    draft.spec.size = 12;
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft = draft;
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    // The save stops while committing the pending edits, before flattening or writing begins.
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_EQ(app.notice.notice,
              "The PDF text fonts can't draw \u201c\u4e2d\u201d (U+4E2D). Choose supported text.");
    ASSERT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft)
        << "the box stays open";
    EXPECT_EQ(app.documents.tabs[0].view.scroll_request, (ScrollRequest{1, 0.0f}))
        << "the box's page is gone to";
    EXPECT_EQ(read_all(path), original) << "nothing is written";
    // Exactly one line: the command returns at its own failed commit and never reaches save_tab,
    // which would commit and log again.
    EXPECT_EQ(log.with("refused").size(), 1u) << "the log says where the save stopped";
    EXPECT_EQ(log.with("save of doc.pdf refused: The PDF text fonts can't draw").size(), 1u);

    // Corrects the text in the open draft, as a user would, so the same save now goes through.
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft->spec.text =
        "Price: 5\u20ac";
    EXPECT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false))
        << "drawable text is finished and saved: " << app.notice.notice.value_or("");
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    EXPECT_NE(read_all(path), original);
}

// The first row meets every condition for a rewrite; each later row breaks just one of them, so a
// failing row points at the condition at fault.
TEST(SaveRewrites, OnlyAnotherFileOfAnEditableUnsignedDocumentIsRewritten) {
    struct Case {
        const char* what;
        bool may_rewrite;
        const char* target;
        bool view_only;
        bool is_signed;
        bool rewrites;
    };
    const Case cases[] = {
        {"Save as to another file", true, "/tmp/other.pdf", false, false, true},
        {"Save", false, "/tmp/other.pdf", false, false, false},
        {"Save as to its own file", true, "/tmp/own.pdf", false, false, false},
        {"view-only document", true, "/tmp/other.pdf", true, false, false},
        {"signed document", true, "/tmp/other.pdf", false, true, false},
    };
    for (const Case& c : cases) {
        engine::Session session = testing::session_with("/tmp/own.pdf");
        // A session without a document is what counts as view-only here.
        if (!c.view_only) session.document.emplace();
        sign::SignatureInfo signature;
        signature.is_signed = c.is_signed;
        // A list that isn't ready counts as signed, so every row gets a finished one. In the
        // unsigned rows it still holds an entry, which shows that an unsigned signature field
        // doesn't prevent a rewrite.
        session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(
            std::vector<sign::SignatureInfo>{signature});
        EXPECT_EQ(save_rewrites(session, c.target, c.may_rewrite), c.rewrites) << c.what;
    }
}

TEST_F(Saving, AFailedWriteKeepsTheOldFileAndTheChanges) {
    testing::LogLines log;
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    // A file without write bits is refused even to root, who could write
    // into a read-only folder.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    // Write access comes back before the checks, so a failed assertion can't leave the file locked
    // and the next case fails because of the folder alone.
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't save " + path + ": "))
        << *app.notice.notice;
    EXPECT_EQ(read_all(path), original);
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    EXPECT_EQ(log.with("warn tessolan::files: couldn't save " + path + ": ").size(), 1u);

    // Root ignores the folder's mode, so this case would save successfully there. For others, a
    // writable file isn't enough: the folder must be writable too.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
        EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
        chmod(folder.path().c_str(), 0755);
        EXPECT_TRUE(app.notice.notice->starts_with("Couldn't save " + path + ": "));
        EXPECT_EQ(read_all(path), original);
    }

    // Calls save_tab directly to reach a path whose parent folder doesn't exist; the save must not
    // create it.
    const std::string missing = (folder.path() / "gone" / "doc.pdf").string();
    EXPECT_FALSE(save_tab(app.files.saves, area_scope(app), app.documents.tabs[0].document_id,
                          missing, true));
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't save " + missing + ": "));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
}

TEST_F(Saving, ANameThatIsNotUtf8IsWrittenUnderItsOwnBytes) {
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    // The byte E9 on its own is not valid UTF-8. The test needs a file system that accepts such
    // names.
    const std::string target = (folder.path() / "caf\xE9.pdf").string();
    ASSERT_TRUE(save_tab(app.files.saves, area_scope(app), app.documents.tabs[0].document_id,
                         target, true));
    EXPECT_TRUE(qpdf_check_passes(target));
    // This name would exist if the path had gone through the lossy conversion, which turns E9 into
    // EF BF BD.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "caf\xEF\xBF\xBD.pdf"));
    EXPECT_EQ(app.notice.notice, "Saved caf\xEF\xBF\xBD.pdf") << "only the notice is lossy";
}

TEST(SavePaths, MailAttachmentCachesAreRecognisedInAnyCaseAndSeparator) {
    // Paths are compared in lower case with forward slashes, so the first row contains
    // "/inetcache/content.outlook/". The Outlook for Windows pattern has no closing slash and so
    // allows the "_8w" suffix. A Content.Outlook folder outside the two cache folders doesn't
    // match.
    const std::pair<const char*, bool> cases[] = {
        {R"(C:\Users\a\AppData\Local\Microsoft\Windows\INetCache\Content.Outlook\X1\d.pdf)", true},
        {"/home/a/.wine/Temporary Internet Files/Content.Outlook/d.pdf", true},
        {"/x/Packages/Microsoft.OutlookForWindows_8w/d.pdf", true},
        {"/Users/a/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/d.pdf", true},
        {"/home/a/Content.Outlook/d.pdf", false},
        {"/home/a/doc.pdf", false},
    };
    for (const auto& [path, cached] : cases)
        EXPECT_EQ(is_mail_attachment_temp_path(path), cached) << path;
}

TEST(SavePaths, TheShownNameIsTheFileNameWithBadBytesReplaced) {
    // "/" has no file name, so the whole path is shown.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/a/report.pdf", "report.pdf"},
        {"/home/a/caf\xE9.pdf", "caf\xEF\xBF\xBD.pdf"},
        {"report.pdf", "report.pdf"},
        {"/", "/"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(path_to_string_lossy(path), shown) << path;
}

}  // namespace
}  // namespace ts::ui
