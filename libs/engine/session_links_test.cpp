// The session's list of links: kept through comment edits that change no
// link, read again after every step that may have changed one, and equal to
// a fresh reading of the document either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "annot/links.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// A square comment before a link, so that removing the square moves the
// link's /Annots position.
cos::SharedBytes square_then_link() {
    // The catalog, page tree and page refer to one another, so their object numbers are reserved
    // first and their bodies set once the numbers are known.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int square =
        pdf.add("<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /C [1 0 0] >>");
    const int link = pdf.add(
        "<< /Type /Annot /Subtype /Link /Rect [100 100 150 150] /Border [0 0 0] "
        "/A << /S /URI /URI (http://a.test) >> >>");
    // The order in /Annots fixes the positions that the steps below use: the square is 0 and the
    // link is 1.
    pdf.set(page, "<< /Type /Page /Parent " + std::to_string(tree) +
                      " 0 R /MediaBox [0 0 400 400] /Annots [" + std::to_string(square) + " 0 R " +
                      std::to_string(link) + " 0 R] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return testing::shared(pdf.finish(catalog));
}

// The new square is added on the first page, and the steps go on finding the link at position 1
// afterwards, so the list of links stays right.
edits::AddComment new_square() {
    annot::NewComment comment;
    comment.colour = {0, 0, 1};
    comment.kind = annot::kinds::Rectangle{{200, 200}, {250, 250}};
    return edits::AddComment{std::move(comment)};
}

// One edit, undo or redo, with whether the session's list of links must survive it.
struct Step {
    std::string name;
    std::function<bool(Engine&, DocumentId)> take;
    bool links_kept;
};

// Reports the error's own message along with the step's name from the trace, then returns false so
// that the test stops at that step.
bool edit(Engine& engine, DocumentId id, DocumentEdit change) {
    const auto applied = apply_to_document(engine, id, std::move(change));
    if (!applied) ADD_FAILURE() << applied.error().message();
    return applied.has_value();
}
bool undo(Engine& engine, DocumentId id) { return undo_edit(engine, id).has_value(); }
bool redo(Engine& engine, DocumentId id) { return redo_edit(engine, id).has_value(); }

// The steps run in order on one session, each starting from what the last one left, so moving or
// removing one changes what the later undo, redo and position arguments act on.
TEST(SessionLinks, KeptThroughCommentEditsAndReadAgainWhenALinkMayHaveChanged) {
    const std::vector<Step> steps = {
        {"add a comment", [](Engine& e, DocumentId id) { return edit(e, id, new_square()); }, true},
        {"undo the comment", undo, true},
        {"redo the comment", redo, true},
        {"move the square",
         [](Engine& e, DocumentId id) {
             return edit(e, id, edits::MoveComment{0, 0, 5, 5});
         },
         true},
        {"move the link as a comment",
         [](Engine& e, DocumentId id) {
             // Position 1 is the link, so an edit meant for comments changes a link here. The same
             // kind of edit on position 0 keeps the list, so the kind alone cannot decide.
             return edit(e, id, edits::MoveComment{0, 1, 20, 0});
         },
         false},
        {"undo the link's move", undo, false},
        {"edit the link",
         [](Engine& e, DocumentId id) {
             edits::EditLink change;
             change.index = 1;
             change.rectangle = Rect{300, 300, 340, 340};
             return edit(e, id, std::move(change));
         },
         false},
        {"a comment after the link edit",
         [](Engine& e, DocumentId id) { return edit(e, id, new_square()); }, true},
        {"undo the comment after the link edit", undo, true},
        {"undo the link edit", undo, false},
        {"redo the link edit", redo, false},
        {"delete the square before the link",
         [](Engine& e, DocumentId id) {
             // The link itself is untouched but moves from position 1 to position 0, so a kept
             // list would name the wrong annotation.
             return edit(e, id, edits::DeleteComment{0, 0});
         },
         false},
        {"undo the delete", undo, false},
        {"a batch of a comment and a move of the square",
         [](Engine& e, DocumentId id) {
             // A batch keeps the list when none of its parts touches a link.
             return edit(e, id,
                         edits::Batch{"two", {new_square(), edits::MoveComment{0, 0, 1, 1}}});
         },
         true},
        {"delete the link",
         [](Engine& e, DocumentId id) {
             // The undo before the batch put the square back, so the link is at position 1 again.
             // This step must stay last, because each pass of the loop needs a link to mark.
             return edit(e, id, edits::DeleteLink{0, 1});
         },
         false},
    };
    Engine engine;
    const DocumentId id = testing::open_in(engine, square_then_link());
    Session* session = find_session(engine, id);
    ASSERT_EQ(session_links(*session).size(), 1u);
    // A mark on the list held before a step tells whether the step read the
    // links again.
    const annot::LinkAction mark{annot::LinkAction::Other{"held before the step"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Besides checking that a link is left, this call fills the cached list, which the marking
        // below reads directly.
        ASSERT_FALSE(session_links(*session).empty());
        // The real action is put aside, because a kept list must get it back before it is compared
        // with a fresh reading.
        const annot::LinkAction unmarked =
            std::exchange(session->cached_links->front().action, mark);
        ASSERT_TRUE(step.take(engine, id));
        // The session is looked up again after the step instead of trusting the pointer from
        // before it.
        session = find_session(engine, id);
        // A list that was dropped, emptied or read again no longer carries the mark, so all three
        // count as not kept.
        const bool kept = session->cached_links && !session->cached_links->empty() &&
                          session->cached_links->front().action == mark;
        EXPECT_EQ(kept, step.links_kept);
        if (kept) session->cached_links->front().action = unmarked;
        const std::vector<annot::LinkInfo> links = annot::read_links(*session->document);
        EXPECT_EQ(session_links(*session), links);
        // The renderers skip exactly the links that draw nothing, where they are now.
        std::vector<std::vector<std::uint32_t>> undrawn;
        for (const annot::LinkInfo& link : links) {
            if (link.drawn) continue;
            // The outer list reaches only to the last page with an undrawn link: one on page 0 at
            // position 1 gives {{1}}, and a document with none gives an empty list.
            undrawn.resize(link.page + 1);
            undrawn[link.page].push_back(static_cast<std::uint32_t>(link.index));
        }
        // Only links kept through the step are listed: after one that may
        // have changed them, none are.
        const auto& silent = session->render_options.silent_annotations;
        ASSERT_EQ(silent != nullptr, kept);
        if (!silent) continue;
        // Positions mean something only for the bytes they were read from, so the list must name
        // the very bytes being rendered now.
        EXPECT_EQ(silent->bytes, session->render_source);
        EXPECT_EQ(silent->positions, undrawn);
    }
    // The last step deleted the only link, so reading the list again must find nothing.
    EXPECT_TRUE(session_links(*session).empty());
}

}  // namespace
}  // namespace ts::engine
