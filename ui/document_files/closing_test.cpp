// Closes that meet changed documents, answered one document at a time,
// over real files.
#include "ui/document_files/closing.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/document_files/last_session.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The number passes to finish_pending_close as a bare std::uint8_t, so these have to stay in step
// with the values it reads for each answer.
constexpr std::uint8_t kDontSave = 0, kSave = 1, kCancel = 2;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool close_sent(AppFrames& frames) {
    for (const ViewportCommand& command : frames.shell.sent())
        if (std::holds_alternative<command::Close>(command)) return true;
    return false;
}

// Works on three real files, whose places in `paths` and `bytes` stay fixed: 0 is a.pdf, 1 is
// b.pdf, 2 is c.pdf. Tab indexes shift as tabs close, so after a.pdf has gone tab 0 goes with
// paths[1].
class Closing : public ::testing::Test {
  protected:
    // Opens a.pdf, b.pdf and c.pdf; the named ones get a changed title.
    void open(std::initializer_list<std::size_t> changed) {
        // Has to be set before the first open_paths, as the steps that follow look at tabs, saves
        // and reverts right away without waiting for a worker.
        app.synchronous_work = true;
        frames.start();
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            paths.push_back(testing::write_pdf(folder.path() / name));
            bytes.push_back(read_all(paths.back()));
            open_paths(area_scope(app), paths.back());
        }
        ASSERT_EQ(app.documents.tabs.size(), 3u);
        // The edit is not told which tab it belongs to, so the tab is made active first. The last
        // one listed stays active: open({1, 2}) ends on c.pdf.
        for (std::size_t tab : changed) {
            app.documents.active_tab = tab;
            ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Changed"}));
        }
    }
    void answer(std::uint8_t value) {
        // The session is collected anew for each answer and so lists only the tabs open at that
        // moment. In a window close with two changed documents the second answer's session already
        // lacks the first one, which is why the tests look at what closing_session kept.
        frames.shell.frame([&](ShellContext& context) {
            finish_pending_close(app.files.saves, area_scope(app), context, value,
                                 collect_session(app));
        });
    }
    // After a close that stopped: a.pdf closes, then a window close whose
    // changed tabs are not saved; the files the settings reopen next time.
    std::vector<std::string> session_written_by_a_later_close() {
        EXPECT_FALSE(close_sent(frames));
        app.settings.reopen_last_session = true;
        // a.pdf is unchanged in both tests that come here, so this needs no answer. It has to go
        // before the window close: a session wrongly kept from the stopped close would still list
        // it.
        request_close_tab(area_scope(app), 0);
        // Each answer settles one changed tab, and the request is cleared once none is left, which
        // ends the loop.
        app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
        while (app.requests.pending_close) answer(kDontSave);
        EXPECT_TRUE(close_sent(frames));
        const nlohmann::json settings = nlohmann::json::parse(write_settings(app));
        std::vector<std::string> files;
        for (const auto& file : settings.at("last_session").at("files"))
            files.push_back(file["path"]);
        return files;
    }
    std::vector<std::string> open_names() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < app.documents.tabs.size(); ++i)
            names.push_back(tab_session(app.documents, i)->file_name);
        return names;
    }

    // The order of these members matters. The folder comes first, so it is destroyed last and the
    // files outlive the app; `app` refers into `frames` and so has to follow it.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    std::vector<std::string> paths, bytes;
};

TEST_F(Closing, CloseAllAsksPerChangedTabAndCancelStopsIt) {
    open({1, 2});
    request_close_all_tabs(area_scope(app));
    EXPECT_EQ(open_names(), (std::vector<std::string>{"b.pdf", "c.pdf"})) << "a closes at once";
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_EQ(pending_close_tab(app.documents, *app.requests.pending_close), 0u);
    answer(kCancel);
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_EQ(open_names(), (std::vector<std::string>{"b.pdf", "c.pdf"}));

    request_close_all_tabs(area_scope(app));
    answer(kSave);
    EXPECT_EQ(open_names(), (std::vector<std::string>{"c.pdf"})) << "b is saved, then closed";
    EXPECT_NE(read_all(paths[1]).find("Changed"), std::string::npos);
    // An update appends to the file, so the saved file must begin with all of the original bytes;
    // compare gives 0 only if that prefix is equal, whatever follows.
    EXPECT_EQ(read_all(paths[1]).compare(0, bytes[1].size(), bytes[1]), 0)
        << "a save for a close is an update";
    ASSERT_TRUE(app.requests.pending_close) << "and c is asked about next";
    answer(kDontSave);
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_EQ(read_all(paths[2]), bytes[2]) << "Don't save writes nothing";
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_FALSE(close_sent(frames)) << "closing every tab is not closing the window";
}

TEST_F(Closing, WindowCloseWithTwoChangedDocumentsRemembersBoth) {
    open({0, 2});
    app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
    // Refusing to save a.pdf closes its tab and moves the question on to c.pdf. b.pdf has no
    // changes and is left open without a question.
    answer(kDontSave);
    EXPECT_EQ(open_names(), (std::vector<std::string>{"b.pdf", "c.pdf"}));
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_FALSE(close_sent(frames));
    answer(kDontSave);
    EXPECT_TRUE(close_sent(frames)) << "no changed tab is left";
    EXPECT_TRUE(app.documents.quit_confirmed);
    ASSERT_TRUE(app.documents.closing_session);
    std::vector<std::string> remembered;
    for (const SessionFile& file : app.documents.closing_session->files)
        remembered.push_back(file.path);
    EXPECT_EQ(remembered.size(), 3u) << "the record lists the tabs as they were";
    for (const std::string& path : {paths[0], paths[2]})
        EXPECT_NE(std::ranges::find(remembered, path_text(path)), remembered.end()) << path;
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(read_all(paths[i]), bytes[i]);
}

TEST_F(Closing, CancellingThePickerForANeverSavedDocumentEndsTheClose) {
    open({});
    // This document has no file behind it, so Save has to ask for a place first. It gets no edit
    // through the engine, so it is marked dirty by hand.
    const std::size_t unsaved = frames.add_document("Combined.pdf");
    session_of(app.documents, app.documents.tabs[unsaved].document_id)->dirty = true;
    request_close_all_tabs(area_scope(app));
    ASSERT_EQ(open_names(), (std::vector<std::string>{"Combined.pdf"}));
    // An empty list stands for a picker closed without a choice. It is put in place before the
    // answer, so no real picker is needed.
    app.transfers.preset_file_answer = std::vector<std::string>{};
    answer(kSave);
    // Answering Save only asks for a place; this step delivers the empty pick, which is what stops
    // the close.
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_EQ(open_names(), (std::vector<std::string>{"Combined.pdf"})) << "it stays open";
    EXPECT_FALSE(app.requests.pending_close) << "and nothing more is asked";
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
}

TEST_F(Closing, AWindowCloseThatSavesStillRemembersTheSavedDocument) {
    open({0, 2});
    app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
    answer(kSave);
    EXPECT_EQ(open_names(), (std::vector<std::string>{"b.pdf", "c.pdf"}))
        << "a is saved, then closed";
    answer(kDontSave);
    EXPECT_TRUE(close_sent(frames));
    ASSERT_TRUE(app.documents.closing_session);
    std::vector<std::string> remembered;
    for (const SessionFile& file : app.documents.closing_session->files)
        remembered.push_back(file.path);
    // a.pdf was saved and closed before the last answer, so a session collected at the end would
    // give only b.pdf and c.pdf.
    EXPECT_EQ(remembered, (std::vector<std::string>{path_text(paths[0]), path_text(paths[1]),
                                                    path_text(paths[2])}));
}

TEST_F(Closing, ACancelledSavePickerDropsTheSessionTheWindowCloseTook) {
    open({});
    const std::size_t unsaved = frames.add_document("Combined.pdf");
    session_of(app.documents, app.documents.tabs[unsaved].document_id)->dirty = true;
    app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
    app.transfers.preset_file_answer = std::vector<std::string>{};
    answer(kSave);
    run_file_picks(file_pick_targets(app), area_scope(app));
    EXPECT_FALSE(app.requests.pending_close) << "the close stopped";
    // Combined.pdf has no path and can't be listed. a.pdf would be here too if the session taken
    // by the stopped window close had been used in place of a new one.
    EXPECT_EQ(session_written_by_a_later_close(),
              (std::vector<std::string>{path_text(paths[1]), path_text(paths[2])}));
}

TEST_F(Closing, ACancelledOverwriteQuestionDropsTheSessionTheWindowCloseTook) {
    open({1});
    // Someone else rewrites b.pdf meanwhile.
    testing::write_file(paths[1], bytes[1] + "% theirs\n");
    app.requests.pending_close = PendingClose{PendingClose::Target::Window, 0};
    // The file on disk no longer matches what was opened, so Save raises the overwrite question
    // instead of finishing the close.
    answer(kSave);
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::OverwriteChanged, 0}));
    DialogOutcome cancel = fresh_outcome(*app.requests.dialog);
    cancel.close_requested = true;
    apply_dialog_outcome(app, cancel, false);
    EXPECT_FALSE(app.requests.pending_close) << "the close stopped";
    EXPECT_EQ(session_written_by_a_later_close(),
              (std::vector<std::string>{path_text(paths[1]), path_text(paths[2])}));
}

TEST_F(Closing, TypedTextCountsOnlyWhenItWouldChangeTheDocument) {
    open({});
    DocumentTab& tab = app.documents.tabs[0];
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));
    // The sample has no field named "missing", so this text has nowhere to go and losing it loses
    // nothing.
    tab.field_draft = FieldDraft{"missing", "typed", {}, 0, {}};
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0))
        << "a draft for no field changes nothing";
    tab.field_draft.reset();
    tab.pending_edit = engine::edits::RotatePages{{0}, 90};
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    request_close_tab(area_scope(app), 0);
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_EQ(app.requests.pending_close->target, PendingClose::Target::Tab);
    // The question about tab 0 does not hold up another tab: b.pdf closes at once while a.pdf
    // stays open, waiting for its answer.
    request_close_tab(area_scope(app), 1);
    EXPECT_EQ(open_names(), (std::vector<std::string>{"a.pdf", "c.pdf"})) << "b had no changes";
}

// A draft for a new box: `existing` is not set. Cases for a box already on the page set it and
// copy `spec` to `opened_spec`, the state a later change is measured against.
TextBoxDraft box(const char* text) {
    TextBoxDraft draft;
    draft.spec.text = text;
    draft.spec.rect = {72, 600, 300, 700};
    draft.spec.size = 12;
    return draft;
}

// Equal strings stand for a paragraph typed back to where it began. The format is left at its
// default, so a case that changes it tests the format alone.
TextEditSession paragraph(const char* baseline, const char* text) {
    TextEditSession session;
    session.baseline_text = baseline;
    session.text = text;
    return session;
}

CommentTextRequest note(const char* text) {
    CommentTextRequest request;
    request.kind = CommentTextKind::Note;
    request.text = text;
    return request;
}

// The composer open on comment 2 of page 0, which holds `held`.
void edit_comment_text(DocumentTab& tab, const char* held, const char* typed) {
    annot::CommentRecord comment;
    comment.index = 2;
    comment.contents = held;
    // The record carries index 2 but sits at position 0, so looking it up by position would miss
    // it.
    tab.comment_reading.records = {comment};
    CommentTextRequest request;
    request.kind = CommentTextKind::EditText;
    request.index = 2;
    request.text = typed;
    tool_record<CommentLayerState>(tab).text_request = request;
}

TEST_F(Closing, InputStillBeingTypedCountsWhenItWouldBeLost) {
    open({});
    const struct {
        const char* what;
        void (*input)(DocumentTab&);
        bool unsaved;
    } cases[] = {
        {"a new text box left blank",
         [](DocumentTab& t) { tool_record<EditingTabRecord>(t).added_text.draft = box(" \t"); },
         false},
        {"a new text box typed into",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).added_text.draft = box("Caf\u00e9");
         },
         true},
        {"an added box opened and left as it was",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).added_text.draft = box("Total");
             tool_record<EditingTabRecord>(t).added_text.draft->existing = 0;
             // Copied after the text is in place, so both specs are equal and opening the box
             // alone is no change.
             tool_record<EditingTabRecord>(t).added_text.draft->opened_spec =
                 tool_record<EditingTabRecord>(t).added_text.draft->spec;
         },
         false},
        {"an added box restyled",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).added_text.draft = box("Total");
             tool_record<EditingTabRecord>(t).added_text.draft->existing = 0;
             tool_record<EditingTabRecord>(t).added_text.draft->opened_spec =
                 tool_record<EditingTabRecord>(t).added_text.draft->spec;
             // Changed after the copy, so bold is the only difference between the two specs. If it
             // came earlier, both would be bold and the case would see no change.
             tool_record<EditingTabRecord>(t).added_text.draft->spec.bold = true;
         },
         true},
        {"a text box with a character they can't",
         [](DocumentTab& t) { tool_record<EditingTabRecord>(t).added_text.draft = box("\u4e2d"); },
         true},
        {"a Fill & Sign text of spaces",
         [](DocumentTab& t) { t.fill_sign_input = FillSignInput{"  \t "}; }, false},
        {"a Fill & Sign text", [](DocumentTab& t) { t.fill_sign_input = FillSignInput{" J "}; },
         true},
        {"a note left blank",
         [](DocumentTab& t) { tool_record<CommentLayerState>(t).text_request = note(" \n"); },
         false},
        {"a note typed into",
         [](DocumentTab& t) { tool_record<CommentLayerState>(t).text_request = note("Leaf"); },
         true},
        {"a comment's text opened and left as it was",
         [](DocumentTab& t) { edit_comment_text(t, "Old", "Old"); }, false},
        {"a comment's text cleared", [](DocumentTab& t) { edit_comment_text(t, "Old", ""); }, true},
        {"a paragraph edited back to its text",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).text_edit = paragraph("Total", "Total");
         },
         false},
        {"a paragraph edited",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).text_edit = paragraph("Total", "Sum");
         },
         true},
        {"a paragraph made bold, its text as it was",
         [](DocumentTab& t) {
             tool_record<EditingTabRecord>(t).text_edit = paragraph("Total", "Total");
             tool_record<EditingTabRecord>(t).text_edit->format.standard_font =
                 edit::StandardFontChoice{true};
         },
         true},
    };
    for (const auto& c : cases) {
        // The tab is made anew for each case, keeping its document and pages. Otherwise input from
        // an earlier case would remain, and a blank note after a typed text box would count as
        // unsaved.
        app.documents.tabs[0] = new_tab(app.documents.tabs[0].document_id,
                                        app.documents.tabs[0].pages, app.documents.default_view);
        c.input(app.documents.tabs[0]);
        EXPECT_EQ(tab_has_unsaved_changes(app.documents, 0), c.unsaved) << c.what;
    }
    // Depends on the last case being an unsaved one, since its input is still in the tab.
    request_close_tab(area_scope(app), 0);
    EXPECT_TRUE(app.requests.pending_close) << "the changed paragraph asks first";
}

// The comments of the file at `path`, each as its subtype and text.
std::vector<std::string> saved_comments(const std::string& path) {
    // A second engine reads the file from disk, so the result shows what was written and not what
    // the app holds in memory.
    engine::Engine reader;
    const DocumentId id = engine::testing::open_in(reader, engine::testing::shared(read_all(path)));
    const engine::Session* session = engine::find_session(reader, id);
    std::vector<std::string> comments;
    if (!session || !session->document) return comments;
    for (const annot::CommentRecord& comment : annot::read_comment_list(*session->document))
        comments.push_back(comment.subtype + ": " + comment.contents.value_or(""));
    return comments;
}

TEST(ClosingFrames, ANoteBeingTypedIsSavedWithTheDocument) {
    const struct {
        const char* what;
        void (*save)(AppFrames&);
        bool closes_window;
    } cases[] = {
        {"Ctrl+Q, then Save",
         [](AppFrames& frames) {
             // Two rounds are needed: the frame after the shortcut raises the prompt, and only
             // then can Enter choose Save in it.
             frames.shell.press_shortcut(GLFW_KEY_Q, GLFW_MOD_CONTROL);
             frames.frame();
             ASSERT_TRUE(frames.app.requests.pending_close) << "the prompt asks first";
             EXPECT_FALSE(close_sent(frames));
             frames.shell.press_shortcut(GLFW_KEY_ENTER, 0);
             frames.frame();
         },
         true},
        {"File > Save",
         [](AppFrames& frames) {
             // The command has to commit the open composer before it saves; the two checks below
             // would fail if the text were still waiting in it.
             EXPECT_TRUE(
                 save_tab_command(frames.app.files.saves, area_scope(frames.app), 0, false));
             EXPECT_FALSE(
                 tool_record<CommentLayerState>(frames.app.documents.tabs[0]).text_request);
             EXPECT_FALSE(tab_has_unsaved_changes(frames.app.documents, 0));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const std::string path = testing::write_pdf(folder.path() / "note.pdf");
        AppFrames frames;
        App& app = frames.app;
        app.synchronous_work = true;
        frames.start();
        open_paths(area_scope(app), path);
        app.workspace.page_tool = comment_page_tool(static_cast<std::uint8_t>(CommentKind::Note));
        frames.frame();
        const ViewRect page = app.documents.tabs.at(0).view.page_screen_rects.at(0).rect;
        const ImVec2 inside{(page.min_x + page.max_x) / 2, (page.min_y + page.max_y) / 2};
        frames.shell.click(inside);
        frames.frame();
        frames.shell.move_pointer(inside);
        frames.frame();
        // Refers into the tab's own record, so it isn't used after c.save, which may close the
        // tab.
        const CommentLayerState& layer = tool_record<CommentLayerState>(app.documents.tabs[0]);
        ASSERT_TRUE(layer.text_request) << "the composer opens";
        frames.frame();  // its text takes the keyboard
        ImGui::GetIO().AddInputCharactersUTF8("Leaf");
        frames.frame();
        ASSERT_EQ(layer.text_request->text, "Leaf");

        c.save(frames);
        EXPECT_EQ(close_sent(frames), c.closes_window);
        EXPECT_EQ(saved_comments(path), std::vector<std::string>{"Text: Leaf"})
            << "the note is in the file";
    }
}

TEST_F(Closing, ACloseRequestClosesAtOnceOnlyWithoutChanges) {
    frames.start();
    // Starts at the value the test doesn't expect, so a callback that never ran would fail it.
    bool closed = false;
    frames.shell.frame(
        [&](ShellContext& context) { closed = handle_close_request(area_scope(app), context); });
    EXPECT_TRUE(closed) << "no tab is open";
    EXPECT_TRUE(close_sent(frames));
    EXPECT_TRUE(app.documents.quit_confirmed);
}

TEST_F(Closing, ACloseRequestOverAChangedTabLeavesTheWindowCloseToThePrompt) {
    open({1});
    bool closed = true;
    frames.shell.frame(
        [&](ShellContext& context) { closed = handle_close_request(area_scope(app), context); });
    EXPECT_FALSE(closed);
    EXPECT_FALSE(close_sent(frames));
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_EQ(app.requests.pending_close->target, PendingClose::Target::Window);
    // The first changed tab is chosen, here b.pdf at 1, past the unchanged a.pdf at 0.
    EXPECT_EQ(pending_close_tab(app.documents, *app.requests.pending_close), 1u);
}

TEST_F(Closing, RevertDropsEditsAndWaitingInput) {
    open({0});
    app.documents.active_tab = 0;
    // Two kinds of change are present: the title edit already applied to the document, and this
    // one still waiting in the tab. Reverting has to clear both for the checks below to hold.
    app.documents.tabs[0].pending_edit = engine::edits::RotatePages{{0}, 90};
    revert_to_saved(app.files.reloads, area_scope(app));
    EXPECT_FALSE(app.documents.tabs[0].pending_edit);
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));
    EXPECT_EQ(app.notice.notice, "Reverted to the last saved version");
}

}  // namespace
}  // namespace ts::ui
