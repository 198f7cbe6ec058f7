// Availability and refusals on real files made here (plain, restricted by
// qpdf, and the restricted file opened with its owner password), the pages a
// command acts on, and faults inside a command.
#include "ui/app/dispatcher.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/app/app.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using testing::write_pdf;
using testing::write_protected_pdf;

constexpr const char* kNoRestrictions = "";
// Without modify, copy and assemble.
constexpr const char* kRestricted = "--modify=none --extract=n --assemble=n";

// Each test gets its own fixture object, so no document, notice or request carries over from one
// test to the next. The helpers open real files through the same calls the program uses, then ask
// either for availability without side effects or for an actual refused run.
class Dispatching : public ::testing::Test {
  protected:
    // Declared before the app because members are destroyed in reverse order: the app goes first,
    // while the folder object that holds its files still exists.
    TestFolder folder;
    App app = default_app();

    void open_plain() { open_paths(area_scope(app), write_pdf(folder.path() / "plain.pdf", 3)); }
    // The empty user password lets the file open without a prompt, so the restrictions are in
    // force as soon as this returns.
    void open_restricted() {
        open_paths(area_scope(app),
                   write_protected_pdf(folder.path() / "locked.pdf", "", "owner", kRestricted));
    }
    // A user password makes opening stop at a password request, and the owner password then
    // answers it. A failed assertion here leaves this helper but not the calling test, which is
    // why the caller checks the tab count itself.
    void open_with_owner_password() {
        open_paths(area_scope(app),
                   write_protected_pdf(folder.path() / "owned.pdf", "user", "owner", kRestricted));
        ASSERT_TRUE(app.requests.password_request);
        submit_password_prompt(area_scope(app), "owner");
    }
    // The id must be in the command table, since the lookup result is dereferenced unchecked.
    // Nothing is run and the notice stays as it was.
    bool available(std::string_view id) {
        return can_run_command(app.documents, app.combine, *find_command(id),
                               edit_image_selected(app.documents));
    }
    // Really runs the command and expects false. Clearing the notice first keeps a text left by an
    // earlier call from passing as this refusal; a refusal that sets no notice comes back as an
    // empty string.
    std::string refusal(std::string_view id) {
        app.notice.notice.reset();
        EXPECT_FALSE(run_command(app, id)) << id;
        return app.notice.notice.value_or("");
    }
};

// Ids are matched with case, so "File.Open" is as unknown as an invented id. The text set
// beforehand shows that the notice is neither replaced nor cleared.
TEST_F(Dispatching, AnUnknownIdDoesNothing) {
    app.notice.notice = "before";
    EXPECT_FALSE(run_command(app, "no.such.command"));
    EXPECT_FALSE(run_command(app, "File.Open"));
    EXPECT_EQ(app.notice.notice, "before");
}

TEST_F(Dispatching, WithoutADocumentOnlyAlwaysRowsRun) {
    for (const CommandEntry& entry : command_table()) {
        const bool always = entry.requirement == Requirement::Always;
        EXPECT_EQ(
            can_run_command(app.documents, app.combine, entry, edit_image_selected(app.documents)),
            always)
            << entry.id;
        // Rows that need nothing are checked for availability but not run, so the loop stays free
        // of their effects and the app still has no document for the rows after them.
        if (always) continue;
        app.notice.notice.reset();
        EXPECT_FALSE(run_command(app, entry.id));
        // Undo and redo have their own texts even with no document open; the other requirements
        // all fall back to the request to open one.
        const char* expected = entry.requirement == Requirement::CanUndo ? "Nothing to undo"
                               : entry.requirement == Requirement::CanRedo
                                   ? "Nothing to redo"
                                   : "Open a document first";
        EXPECT_EQ(app.notice.notice, expected) << entry.id;
    }
}

TEST_F(Dispatching, PlainDocumentClassesAndTheirNotices) {
    open_plain();
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    for (std::string_view id :
         {"file.save", "page.rotate", "page.copy", "edit.text", "comment.note", "export.text",
          "protect.password", "view.read_mode", "view.next_tab"}) {
        EXPECT_TRUE(available(id)) << id;
    }
    struct Refused {
        std::string_view id;
        std::string_view notice;
    };
    const std::vector<Refused> refused = {
        {"file.revert", "Nothing to undo"},
        {"edit.redo", "Nothing to redo"},
        {"form.clear", "This document has no form fields you can fill in"},
        {"comment.flatten", "This document has no comments to flatten"},
        {"form.flatten", "This document has no form fields to flatten"},
        {"redact.apply", "There are no redaction marks (mark text, areas or pages first)"},
        {"edit.header_footer.remove", "This document has no header or footer to change"},
        {"edit.watermark.update", "This document has no watermark to change"},
        {"edit.background.remove", "This document has no background to change"},
        {"protect.remove", "This document isn't password-protected"},
        {"protect.unlock", "This document has no restrictions to lift"},
        {"view.layout.cover", "Switch to two-page view first to show the cover page"},
        {"edit.copy", "The document's security settings don't allow copying text and images"},
        {"view.previous_view", "Open a document first"},
    };
    for (const Refused& r : refused) EXPECT_EQ(refusal(r.id), r.notice) << r.id;
}

TEST_F(Dispatching, RestrictedDocumentRefusesChangesAndCopies) {
    open_restricted();
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    // One text serves page, text and comment changes alike, while copying has a separate one.
    const std::string change = "The document's security settings don't allow this change";
    EXPECT_EQ(refusal("page.rotate"), change);
    EXPECT_EQ(refusal("edit.text"), change);
    EXPECT_EQ(refusal("export.text"), copy_refused_text());
    EXPECT_TRUE(available("protect.unlock"));
    EXPECT_TRUE(available("file.save"));
    EXPECT_EQ(refusal("comment.note"), change) << "no modification includes comments";
    // Removing the security asks for the permissions password first.
    EXPECT_TRUE(run_command(app, "protect.remove"));
    // The command reports true although the security is still in place: it has been taken up, but
    // waits on this request, which carries the command's id.
    ASSERT_TRUE(app.requests.permissions_request);
    EXPECT_EQ(app.requests.permissions_request->after_command, "protect.remove");
}

// The file carries the same restrictions as the one in the restricted test. What differs is the
// password it was opened with, so page.rotate is allowed here and protect.unlock has nothing left
// to lift.
TEST_F(Dispatching, OwnerPasswordLiftsEveryRestriction) {
    open_with_owner_password();
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_TRUE(available("page.rotate"));
    EXPECT_TRUE(available("export.text"));
    EXPECT_TRUE(available("protect.remove"));
    EXPECT_EQ(refusal("protect.unlock"), "This document has no restrictions to lift");
}

TEST_F(Dispatching, PerCommandConditions) {
    open_plain();
    DocumentTab& tab = app.documents.tabs[0];
    EXPECT_FALSE(available("view.layout.cover"));
    tab.view.two_up = true;
    EXPECT_TRUE(available("view.layout.cover"));

    EXPECT_FALSE(available("view.previous_view"));
    EXPECT_FALSE(available("view.next_view"));
    // One remembered page is enough to go back. Running the command moves the view to page 1 and
    // leaves a way forward, so next_view, refused a moment ago, becomes available.
    tab.view.back_history = {1};
    EXPECT_TRUE(available("view.previous_view"));
    EXPECT_TRUE(run_command(app, "view.previous_view"));
    EXPECT_EQ(tab.view.current_page, 1u);
    EXPECT_TRUE(available("view.next_view"));

    EXPECT_FALSE(available("edit.copy")) << "no text selected";
}

TEST_F(Dispatching, CombineToolAnswersForUndoAndRedo) {
    app.documents.combine_tab_open = true;
    app.documents.combine_tab_selected = true;
    EXPECT_FALSE(available("edit.undo"));
    // An empty step will do, because availability depends on whether there are steps and not on
    // what they hold.
    app.combine.undo_steps.emplace_back();
    EXPECT_TRUE(available("edit.undo"));
    EXPECT_FALSE(available("edit.redo"));
    EXPECT_FALSE(available("file.revert")) << "revert needs a document";
    EXPECT_EQ(refusal("file.revert"), "Nothing to undo");
    EXPECT_FALSE(app.requests.dialog) << "no Revert prompt opens";
    app.combine.redo_steps.emplace_back();
    EXPECT_TRUE(available("edit.redo"));
    // The undo step is still there and the tab still open; losing the selection alone takes undo
    // away from the combine tool.
    app.documents.combine_tab_selected = false;
    EXPECT_FALSE(available("edit.undo"));
}

TEST_F(Dispatching, TargetPagesAreTheSelectionInOrderElseTheCurrentPage) {
    EXPECT_TRUE(target_pages(app.documents).empty());
    open_plain();
    app.documents.tabs[0].view.current_page = 2;
    EXPECT_EQ(target_pages(app.documents), (std::vector<std::uint64_t>{2}));
    // Given as 4, 1, 8 and returned as 1, 4, 8, without the current page 2. The file has 3 pages,
    // so the result also shows that selected numbers are not checked against the page count.
    app.documents.tabs[0].selected_pages = {4, 1, 8};
    EXPECT_EQ(target_pages(app.documents), (std::vector<std::uint64_t>{1, 4, 8}));
}

TEST_F(Dispatching, AFaultInsideACommandBecomesTheNotice) {
    open_plain();
    // A page count no list can hold: reversing every page cannot allocate.
    app.documents.tabs[0].view.page_count = std::numeric_limits<std::uint64_t>::max();
    EXPECT_TRUE(invoke_command(app, "page.reverse"));
    ASSERT_TRUE(app.notice.notice);
    // Only the two ends of the text are compared, because the part in brackets comes from the
    // fault itself and may differ between standard libraries.
    EXPECT_TRUE(app.notice.notice->starts_with("That didn't work: an internal error stopped it ("))
        << *app.notice.notice;
    EXPECT_TRUE(app.notice.notice->ends_with("). Your documents are unchanged."));
    EXPECT_EQ(app.documents.tabs.size(), 1u);
}

TEST_F(Dispatching, PermissionsPasswordRequestForTheActiveDocument) {
    ask_permissions_password(app.documents, app.requests, "protect.remove");
    EXPECT_FALSE(app.requests.permissions_request) << "no document, no request";
    open_restricted();
    ask_permissions_password(app.documents, app.requests, "protect.remove");
    ASSERT_TRUE(app.requests.permissions_request);
    EXPECT_EQ(app.requests.permissions_request->name, "locked.pdf");
    // The request refers to its document by id and carries the bare file name, not the path.
    EXPECT_EQ(app.requests.permissions_request->document, app.documents.tabs[0].document_id);
    EXPECT_EQ(app.requests.permissions_request->after_command, "protect.remove");
    EXPECT_TRUE(app.requests.permissions_request->password.empty());
}

TEST_F(Dispatching, ExplainingToolsThatAreNoCommands) {
    struct Case {
        std::string_view id;
        std::string_view notice;
    };
    const std::vector<Case> cases = {
        {"export.xlsx", "`export.xlsx` ships in milestone M10"},
        {"ai.ask", "`ai.ask` needs an AI provider (off by default)"},
        {"no.such.tool", "`no.such.tool` is not available yet"},
    };
    // No document is open, yet none of these asks for a file: an id that is no command is
    // explained before that step.
    for (const Case& c : cases) {
        explain_command(app, c.id);
        EXPECT_EQ(app.notice.notice, c.notice);
    }
}

TEST_F(Dispatching, ALauncherWithoutADocumentAsksForAFileThenRunsOnIt) {
    // One file dialog at a time.
    app.transfers.file_lists->file_dialog_open = true;
    explain_command(app, "optimize.reduce");
    EXPECT_EQ(app.notice.notice, "Another file dialog is still open. Finish with it first.");
    EXPECT_TRUE(app.transfers.file_lists->file_dialog_open);
    // No real dialog exists to clear this flag, so the test does it; otherwise the next launch
    // would be turned away too.
    app.transfers.file_lists->file_dialog_open = false;

    // The answer given in advance stands for the user's pick in the dialog.
    const std::string path = write_pdf(folder.path() / "picked.pdf", 2);
    // Two paths are answered but a single document opens, the first.
    app.transfers.preset_file_answer = std::vector<std::string>{path, "/ignored/second.pdf"};
    explain_command(app, "page.split");
    EXPECT_TRUE(app.requests.open_requested);
    EXPECT_TRUE(app.transfers.file_lists->file_dialog_open);
    // Launching has merely marked the dialog as open. This call takes the answer, opens the file
    // and releases the flag.
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
    // Opened (here at once, without a window) and the command run on it.
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    ASSERT_TRUE(app.requests.dialog);
    // The Split dialog shows that page.split was remembered across the pick and ran once its
    // document was there.
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Split);
}

}  // namespace
}  // namespace ts::ui
