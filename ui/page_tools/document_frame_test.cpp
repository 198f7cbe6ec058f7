// The document view over real frames of the App: a comment tool that placed
// its comment through the composer is given up unless it is kept.
#include "ui/page_tools/document_frame.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Each case has its own folder and App. It opens a one-page file, selects the tool, plants a text
// request, presses OK in the composer and reads the comments back from the document. The two
// replacement cases must leave the same two comments and differ only in whether the tool stays
// selected.
TEST(DocumentFrame, TheComposersCommentGivesUpItsToolUnlessKept) {
    const struct {
        const char* name;
        CommentKind tool;
        CommentTextKind text;
        bool keep;
        std::size_t comments;  // a replacement is a strike-out and a caret
    } cases[] = {
        {"note", CommentKind::Note, CommentTextKind::Note, false, 1},
        {"replace text", CommentKind::ReplaceText, CommentTextKind::Replacement, false, 2},
        {"replace text, kept", CommentKind::ReplaceText, CommentTextKind::Replacement, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        AppFrames frames;
        App& app = frames.app;
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 1));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        app.comment_tools.keep_tool_selected = c.keep;
        const PageTool tool = comment_page_tool(static_cast<std::uint8_t>(c.tool));
        app.workspace.page_tool = tool;
        frames.start();
        DocumentTab& tab = app.documents.tabs[0];
        CommentTextRequest request;
        request.kind = c.text;
        request.point = {60, 80};
        request.text = "Leaf";
        // Written straight into the tab's record, so the composer shows without a click on the
        // page.
        tool_record<CommentLayerState>(tab).text_request = request;
        // A replacement also needs the text area it strikes out: one quad from x 20 to 60 and y 80
        // to 92.
        if (c.text == CommentTextKind::Replacement)
            tool_record<CommentLayerState>(tab).replace_quads = {
                annot::Quad{20, 92, 60, 92, 20, 80, 60, 80}};
        frames.frame();
        // The widgets are recorded one frame after the request was first seen, and the click below
        // aims at the place the button had in this recording.
        const auto shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
        const WidgetNode* ok = shown.only(WidgetRole::Button, "OK");
        ASSERT_NE(ok, nullptr) << "the composer shows";
        frames.shell.click(testing::centre_of(*ok));
        frames.frame();
        frames.frame();
        // The records come from the document's session, so they show an edit that was applied, not
        // one still waiting.
        const auto& records = refresh_comment_records(tab.comment_reading,
                                                      session_of(app.documents, tab.document_id));
        EXPECT_EQ(records.size(), c.comments);
        EXPECT_EQ(app.workspace.page_tool, c.keep ? tool : PageTool::Select);
    }
}

}  // namespace
}  // namespace ts::ui
