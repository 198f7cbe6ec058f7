// Finished file dialogs in the frame: the busy flag, the binding to the
// active document, and continuations, with answers preset in place of the
// dialog.
#include "ui/files/file_picks.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/testing/app_frames.hpp"

namespace ts::ui {
namespace {

// Frames of an App with two documents, the first active.
struct PickFrames {
    AppFrames frames;
    // Refers to the member above, so frames must stay declared first: members are initialized in
    // declaration order.
    App& app = frames.app;
    std::vector<std::string> chosen;
    int calls = 0;

    PickFrames() {
        frames.start();
        frames.add_document("a.pdf");
        frames.add_document("b.pdf");
        app.documents.active_tab = 0;
        app.transfers.preset_file_answer = std::vector<std::string>{"/picked.pdf"};
    }
    // The continuation holds this, so the PickFrames must stay in place until its queued picks
    // have run.
    PickContinuation keep() {
        return [this](const AreaScope&, const std::vector<std::string>& paths) {
            ++calls;
            chosen = paths;
        };
    }
    bool busy() const { return app.transfers.file_lists->file_dialog_open; }
    std::string notice() const { return app.notice.notice.value_or(""); }
    // Returns a reference so that a test can change edit_count in place. The tab must have a
    // session, as the pointer is not checked.
    engine::Session& session(std::size_t tab) {
        return *session_of(app.documents, app.documents.tabs.at(tab).document_id);
    }
};

TEST(FilePicks, TheBindingDecides) {
    PickFrames d;
    const PickBinding active = binding_for_active_document(d.app.documents);
    EXPECT_EQ(active.tag, PickBinding::Tag::Bound);
    // Each refused case differs from the passing binding in one part: an edit count one higher,
    // another document id, or a tag that says there was no session although there is one.
    const struct {
        const char* name;
        PickBinding binding;
        bool passes;
    } cases[] = {
        {"unbound", {}, true},
        {"active session unchanged", active, true},
        {"edited since", {active.tag, active.document, active.edit_counter + 1}, false},
        {"another document", {active.tag, active.document + 9, active.edit_counter}, false},
        {"had no session, now has",
         {PickBinding::Tag::BoundWithoutSession, active.document, 0},
         false},
    };
    for (const auto& c : cases) {
        // All cases share one app, so the notice and the count of the case before must be cleared.
        d.app.notice.notice.reset();
        d.calls = 0;
        // Another dialog opened after this pick's dialog ended.
        d.app.transfers.file_lists->file_dialog_open = true;
        queue_file_pick(*d.app.transfers.file_lists, {c.binding, {"/x.pdf"}, d.keep()});
        d.frames.frame();
        EXPECT_EQ(d.calls, c.passes ? 1 : 0) << c.name;
        EXPECT_EQ(d.notice(), c.passes ? "" : std::string(kDocumentChangedNotice)) << c.name;
        EXPECT_TRUE(d.busy()) << c.name << ": the open dialog stays open";
    }
}

TEST(FilePicks, TwoRequestsInOneFrameOpenOneDialog) {
    PickFrames d;
    // Counted apart from d.calls, so a run of the refused request's continuation would show.
    int second_calls = 0;
    start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context, {}, {}, d.keep());
    start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context, {}, {},
                      [&](const AreaScope&, const auto&) { ++second_calls; });
    EXPECT_EQ(d.notice(), kAnotherDialogOpen);
    EXPECT_TRUE(d.busy());
    d.frames.frame();
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(second_calls, 0);
    EXPECT_EQ(d.chosen, std::vector<std::string>{"/picked.pdf"});
    EXPECT_FALSE(d.busy());
}

TEST(FilePicks, ACancelDoesNothingVisibleAndFreesTheNextDialog) {
    PickFrames d;
    // An empty list stands for a cancel. Resetting the optional instead would mean no preset
    // answer, and a real dialog would start.
    d.app.transfers.preset_file_answer = std::vector<std::string>{};
    start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context,
                      {FileDialogKind::SaveFile, {}}, {}, d.keep());
    d.frames.frame();
    EXPECT_EQ(d.calls, 0);
    EXPECT_EQ(d.notice(), "");
    EXPECT_FALSE(d.busy());
    d.app.transfers.preset_file_answer = std::vector<std::string>{"/next.pdf"};
    start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context, {}, {}, d.keep());
    d.frames.frame();
    EXPECT_EQ(d.chosen, std::vector<std::string>{"/next.pdf"});
}

// What happens to the documents while the dialog is open, for a pick bound
// to the active document and for one that is not (File, Open).
TEST(FilePicks, OnlyBoundPicksAreRefusedAfterAnEditOrATabSwitch) {
    // bound_passes applies to the bound pick only; the unbound one must go through in each case.
    const struct {
        const char* name;
        std::function<void(PickFrames&)> meanwhile;
        bool bound_passes;
    } cases[] = {
        {"nothing", [](PickFrames&) {}, true},
        {"an edit", [](PickFrames& d) { ++d.session(0).edit_count; }, false},
        {"another tab", [](PickFrames& d) { d.app.documents.active_tab = 1; }, false},
        {"another tab and back, frames passing while the dialog is open",
         [](PickFrames& d) {
             // Holds the pick back so that the frames below cannot run it, then queues it again as
             // if the dialog had ended only now. The binding looks at the state when the pick is
             // taken, so a tab switch that was undone in between does not count.
             std::vector<FilePick> held = d.app.transfers.file_lists->file_picks.take();
             d.app.documents.active_tab = 1;
             d.frames.frame();
             d.app.documents.active_tab = 0;
             d.frames.frame();
             for (FilePick& pick : held)
                 queue_file_pick(*d.app.transfers.file_lists, std::move(pick));
         },
         true},
    };
    for (const auto& c : cases) {
        for (const bool bound : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (bound ? ", bound" : ", unbound"));
            // Each combination gets a fresh app, because meanwhile changes tabs and edit counts.
            PickFrames d;
            start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context, {},
                              bound ? binding_for_active_document(d.app.documents) : PickBinding{},
                              d.keep());
            // Runs after the binding was made and before a frame takes the pick, where a user's
            // actions during an open dialog would fall.
            c.meanwhile(d);
            d.frames.frame();
            // For "an edit", the bound pick gives false, so no call and the changed-document
            // notice; the unbound pick gives true, so one call and no notice.
            const bool passes = !bound || c.bound_passes;
            EXPECT_EQ(d.calls, passes ? 1 : 0);
            EXPECT_EQ(d.notice(), passes ? "" : std::string(kDocumentChangedNotice));
            EXPECT_FALSE(d.busy());
        }
    }
}

TEST(FilePicks, PurposesBindAsTheirUseSays) {
    for (const std::uint8_t purpose : {0, 1, 2, 3, 4, 7, 8}) {
        PickFrames d;
        // Unbound purposes go on to use this path and may end in a notice of their own, so the
        // check below asks only whether the notice is the one about a changed document.
        d.app.transfers.preset_file_answer = std::vector<std::string>{"/missing.pdf"};
        show_file_picker(d.app.transfers, d.app.notice, d.app.gui_context, d.app.documents, purpose,
                         0, {}, false);
        // The edit makes a bound pick stale, so the refusal shows which purposes are bound:
        // purpose 2 must give that notice, purpose 8 must not.
        ++d.session(0).edit_count;
        d.frames.frame();
        const bool bound = purpose == 0 || purpose == 2 || purpose == 3;
        EXPECT_EQ(d.notice() == kDocumentChangedNotice, bound)
            << int(purpose) << ": " << d.notice();
    }
}

TEST(FilePicks, AContinuationMayOpenTheNextDialog) {
    PickFrames d;
    auto ask_again = [&](const AreaScope& scope, const std::vector<std::string>&) {
        scope.transfers.preset_file_answer = std::vector<std::string>{"/folder"};
        // This request would be refused if the first dialog still counted as open while its
        // continuation runs, so the frame has to clear the flag beforehand.
        start_file_dialog(scope.transfers, scope.notice, scope.shell,
                          {FileDialogKind::PickFolder, {}}, {}, d.keep());
    };
    start_file_dialog(d.app.transfers, d.app.notice, d.app.gui_context,
                      {FileDialogKind::OpenFiles, {}}, {}, ask_again);
    d.frames.frame();
    EXPECT_EQ(d.notice(), "");
    // A pick queued by a continuation is left for the next frame, which keeps the second dialog
    // busy until then.
    EXPECT_TRUE(d.busy()) << "the second dialog is open";
    d.frames.frame();
    EXPECT_EQ(d.chosen, std::vector<std::string>{"/folder"});
    EXPECT_FALSE(d.busy());
}

TEST(FilePicks, CancelledPicksAreSilentAndFaultsBecomeNotices) {
    PickFrames d;
    // A pick without paths is a cancel, and its continuation is skipped because answers_cancel was
    // not asked for.
    queue_file_pick(*d.app.transfers.file_lists, {{}, {}, d.keep()});
    d.frames.frame();
    EXPECT_EQ(d.calls, 0);
    EXPECT_EQ(d.notice(), "");

    // Both picks are taken in one frame: the first throw must not keep the second from running,
    // and the later notice replaces the earlier. The thrown 7 is no std::exception and has no
    // text, hence "unknown error".
    queue_file_pick(
        *d.app.transfers.file_lists,
        {{}, {"/x.pdf"}, [](const AreaScope&, const auto&) { throw std::runtime_error("boom"); }});
    queue_file_pick(*d.app.transfers.file_lists,
                    {{}, {"/x.pdf"}, [](const AreaScope&, const auto&) { throw 7; }});
    d.frames.frame();
    EXPECT_EQ(d.notice(), "That didn't work: an internal error stopped it (unknown error).");
    // Alone in its frame, this fault keeps its notice, which carries the exception's what() text.
    queue_file_pick(
        *d.app.transfers.file_lists,
        {{}, {"/x.pdf"}, [](const AreaScope&, const auto&) { throw std::runtime_error("boom"); }});
    d.frames.frame();
    EXPECT_EQ(d.notice(), "That didn't work: an internal error stopped it (boom).");
}

}  // namespace
}  // namespace ts::ui
