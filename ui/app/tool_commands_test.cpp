// The tool commands on real files made here: through the dispatcher, or
// straight to the handler where the dispatcher would refuse the command.
#include <gtest/gtest.h>

#include "ui/app/dispatcher.hpp"
#include "ui/app/handlers.hpp"
#include "ui/comments/comment_tool_ids.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/text_util.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Opens generated files in an app driven by AppFrames. The order of the members matters: `app`
// refers into `frames`, and the folder, declared first, is removed only after the app is gone.
class ToolCommands : public ::testing::Test {
  protected:
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // The language is shared by the whole process, so it goes back to English after a test that
    // changed it, even when that test failed.
    void TearDown() override { set_current_language(*find_language("en")); }

    DocumentTab& open_document(const std::string& path) {
        open_paths(area_scope(app), path);
        // ASSERT cannot be used in a function that returns a value. If no tab opened, at() throws
        // on the empty list instead of giving a bad reference.
        EXPECT_TRUE(app.documents.active_tab);
        return app.documents.tabs.at(app.documents.active_tab.value_or(0));
    }
    DocumentTab& open_plain() {
        // The three pages matter: the form and redaction tests below expect that count.
        return open_document(testing::write_pdf(folder.path() / "a.pdf", 3));
    }
};

TEST(ToolLookups, CommandIdsAndNames) {
    EXPECT_EQ(comment_tool_for_command("comment.note"), 0);
    EXPECT_EQ(comment_tool_for_command("comment.eraser"), 18);
    // An id with the right prefix but no comment tool behind it gives none, and so does one that
    // differs only in case.
    EXPECT_EQ(comment_tool_for_command("comment.stamp"), std::nullopt);
    EXPECT_EQ(comment_tool_for_command("Comment.note"), std::nullopt);
    EXPECT_EQ(measure_kind_from_name("calibrate"), MeasureKind::Calibrate);
    EXPECT_EQ(measure_kind_from_name("Area"), std::nullopt);
    const struct {
        std::string_view id;
        std::optional<FillSignTool> tool;
    } fill_sign_ids[] = {
        {"sign.fill.text", FillSignTool::Text},
        {"sign.fill.dot", FillSignTool::Dot},
        {"sign.fill.initials", FillSignTool::Initials},
        {"sign.fill.signature.change", std::nullopt},
        {"sign.fill.dotted", std::nullopt},
        {"sign.fill.do", std::nullopt},
        {"Sign.fill.dot", std::nullopt},
    };
    // Ids have to match in full: "dotted" continues a valid id and "do" cuts it short, and neither
    // may find the dot tool.
    for (const auto& c : fill_sign_ids)
        EXPECT_EQ(fill_sign_tool_from_command_id(c.id), c.tool) << c.id;
}

TEST(ToolLookups, StandardStampsAndCommentGroups) {
    // Stamp names, unlike command ids, are found in any mix of upper and lower case.
    EXPECT_EQ(find_standard_stamp("SignHere"), 15);
    EXPECT_EQ(find_standard_stamp("approved"), 0);
    // Has its own entry, 17, and must not be taken for "approved", entry 0, which it contains.
    EXPECT_EQ(find_standard_stamp("dynapproved"), 17);
    EXPECT_EQ(find_standard_stamp("NOTAPPROVED"), 8);
    EXPECT_EQ(find_standard_stamp("TSVoid"), std::nullopt);
    EXPECT_EQ(comment_tool_group(14), 0);  // callout
    EXPECT_EQ(comment_tool_group(15), 1);  // caret
    EXPECT_EQ(comment_tool_group(18), 2);  // eraser
}

TEST_F(ToolCommands, CommentToolsChooseTheToolAndOpenTheCommentsPanel) {
    open_plain();
    EXPECT_TRUE(run_command(app, "comment.highlight"));
    // Highlight is comment tool 2 of group 1, so the command sets the page tool and also the
    // group's slot, which the tool bar button shows later.
    EXPECT_EQ(app.workspace.page_tool, comment_page_tool(2));
    EXPECT_EQ(app.comment_tools.group_tools[1], 2);
    EXPECT_EQ(app.workspace.side_panel, 0) << "the comments panel opens";

    app.workspace.side_panel = kNoSidePanel;
    // Records that the user closed the panel. From then on a comment command still changes the
    // tool but leaves the panel shut.
    app.workspace.comments_panel_closed = true;
    EXPECT_TRUE(run_command(app, "comment.cloud"));
    EXPECT_EQ(app.workspace.page_tool, comment_page_tool(13));
    EXPECT_EQ(app.comment_tools.group_tools[2], 13);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel) << "the user closed the comments panel";
}

TEST_F(ToolCommands, FieldToolsNameTheKindInTheInterfaceLanguage) {
    open_plain();
    EXPECT_TRUE(run_command(app, "form.add.checkbox"));
    // The checkbox is form field kind 1.
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::FormField, 1, 0}));
    EXPECT_EQ(app.workspace.tools_pane, "form");
    // In English the kind's name is put in lower case inside the sentence.
    EXPECT_EQ(app.notice.notice, "Click on the page to add a checkbox, or drag to set its size");

    set_current_language(*find_language("de"));
    const std::string german(tr("Checkbox"));
    // Guards the search below: if the German name had no capital, finding it would not show that
    // its case was kept.
    ASSERT_NE(german, ascii_lower(german)) << "the German name starts with a capital";
    EXPECT_TRUE(run_command(app, "form.add.checkbox"));
    EXPECT_NE(app.notice.notice.value_or("").find(german), std::string::npos)
        << "German keeps the capital letter";
}

TEST_F(ToolCommands, SignatureToolAsksForASignatureOnlyWhenNoneIsSaved) {
    open_plain();
    app.comment_tools.author = "Ada Lovelace";
    // No initials are saved, so the tool is chosen and the signature dialog opens as well.
    EXPECT_TRUE(run_command(app, "sign.fill.initials"));
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::FillSign, 7, 0}));
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Signature);
    ASSERT_TRUE(app.fill_sign.capture);
    // The dialog starts with the initials of the comment author's name.
    EXPECT_EQ(app.fill_sign.capture->text, "AL");

    // The earlier request is cleared first, so the check below sees only what the next command
    // does.
    app.requests.dialog.reset();
    // With a signature saved, the tool is ready at once and no dialog is requested.
    app.user_settings.signature = TypedGraphic{"Ada"};
    EXPECT_TRUE(run_command(app, "sign.fill.signature"));
    EXPECT_EQ(app.workspace.page_tool, (PageTool{PageToolKind::FillSign, 6, 0}));
    EXPECT_FALSE(app.requests.dialog);

    EXPECT_TRUE(run_command(app, "sign.fill.signature.remove"));
    EXPECT_FALSE(app.user_settings.signature);
}

TEST_F(ToolCommands, BatesKeepsAnExistingBatesSlot) {
    open_plain();
    MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    // Box 5, the last of the six, holds text from earlier use, and the update flag is set. The
    // command should replace the one and clear the other.
    marks.header_footer.texts[5] = "old footer";
    marks.update = true;
    EXPECT_TRUE(run_command(app, "edit.bates"));
    EXPECT_EQ(marks.header_footer.texts[5], "<<Bates Number#6#1##>>");
    EXPECT_FALSE(marks.update);
    EXPECT_EQ(marks.header_footer.target_box, 5u);
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Marks);
    EXPECT_EQ(app.requests.dialog->payload, 0);

    // Now box 1 already has a Bates number, and box 5 holds other text. Running the command again
    // must leave all six boxes as they are, without adding a second number.
    marks.header_footer.texts = {"", "page <<Bates Number#4#1##>>", "", "", "", "own footer"};
    const auto before = marks.header_footer.texts;
    EXPECT_TRUE(run_command(app, "edit.bates"));
    EXPECT_EQ(marks.header_footer.texts, before);
}

TEST_F(ToolCommands, ProtectCommandsAskForThePermissionsPasswordOnRestrictedFiles) {
    open_document(
        testing::write_protected_pdf(folder.path() / "r.pdf", "", "owner", "--modify=none"));
    // Called on the handler directly, so that the request for the permissions password comes from
    // the handler itself.
    EXPECT_TRUE(run_handler(app, "protect.remove", {}));
    ASSERT_TRUE(app.requests.permissions_request);
    // The request carries the command's own id, which tells what to go on with after the password.
    EXPECT_EQ(app.requests.permissions_request->after_command, "protect.remove");

    // Cleared so that the next check cannot pass on the request left by the first command.
    app.requests.permissions_request.reset();
    EXPECT_TRUE(run_handler(app, "protect.password", {}));
    ASSERT_TRUE(app.requests.permissions_request);
    EXPECT_EQ(app.requests.permissions_request->after_command, "protect.password");
    // The protect dialog must not open while the permissions password is still being asked for.
    EXPECT_FALSE(app.requests.dialog);
}

TEST_F(ToolCommands, ProtectOnAnUnrestrictedFileOpensTheDialog) {
    open_plain();
    // Leftovers of an earlier use of the dialog. Opening it again has to start with an empty
    // password and the advanced part closed.
    app.dialogs.tool_dialogs.protect.password = "typed before";
    app.dialogs.tool_dialogs.protect.advanced_open = true;
    EXPECT_TRUE(run_command(app, "protect.password"));
    EXPECT_FALSE(app.requests.permissions_request);
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Protect);
    EXPECT_TRUE(app.dialogs.tool_dialogs.protect.password.empty());
    EXPECT_FALSE(app.dialogs.tool_dialogs.protect.advanced_open);
}

TEST_F(ToolCommands, FormPrepareDetectsFieldsOnADocumentWithoutAny) {
    open_plain();
    EXPECT_TRUE(run_command(app, "form.prepare"));
    EXPECT_EQ(app.workspace.tools_pane, "form");
    EXPECT_EQ(app.workspace.side_panel, 3);
    // Each of the three test pages draws one box.
    EXPECT_EQ(app.notice.notice, "Detected 3 form fields");
}

TEST_F(ToolCommands, RedactionAndWizardStates) {
    open_plain();
    // The document has no redaction marks, so the handler reports that in a notice.
    EXPECT_TRUE(run_handler(app, "redact.apply", {}));
    EXPECT_EQ(app.notice.notice, "There are no redaction marks to apply");

    // Page indexes start at 0 and the dialog's numbers at 1: index 1 gives "from" 2, and "to" is
    // the last page, 3.
    app.documents.tabs[*app.documents.active_tab].view.current_page = 1;
    EXPECT_TRUE(run_command(app, "redact.pages"));
    EXPECT_EQ(app.redaction.dialogs.redact_pages_from, 2u);
    EXPECT_EQ(app.redaction.dialogs.redact_pages_to, 3u);
    EXPECT_TRUE(app.redaction.dialogs.redact_pages_current_only);

    // The openers: the list mode, a preset chosen by the two that name one;
    // the plain opener keeps the choice and closes an editor left open.
    struct Opener {
        const char* command;
        const char* chosen;
    };
    // A choice made earlier, which the first plain opener in the list must keep.
    app.action_wizard.selected_action = "Mark as Confidential";
    // The order of the list matters: the last plain opener must find the preset that the opener
    // before it chose.
    for (const Opener& c : std::vector<Opener>{
             {"actions.wizard", "Mark as Confidential"},
             {"actions.distribution", "Prepare for Distribution"},
             {"actions.optimize_scans", "Optimize Scanned Documents"},
             {"actions.wizard", "Optimize Scanned Documents"},
         }) {
        app.requests.dialog.reset();
        // An editor is left open before each command, so the check that it was closed has
        // something to prove.
        app.action_wizard.action_editor = ActionEditor{};
        EXPECT_TRUE(run_command(app, c.command)) << c.command;
        EXPECT_EQ(app.action_wizard.selected_action, c.chosen) << c.command;
        EXPECT_FALSE(app.action_wizard.action_editor) << c.command;
        ASSERT_TRUE(app.requests.dialog);
        EXPECT_EQ(app.requests.dialog->kind, Dialog::ActionWizard);
    }
}

}  // namespace
}  // namespace ts::ui
