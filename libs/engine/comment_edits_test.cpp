// The comment edits through the engine: each runs the annotation library
// with a fresh identifier, its refusals reach the user unchanged, and the
// steps undo and redo like any other.
#include "engine/comment_edits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "annot/comment_list.hpp"
#include "cos/page_tree.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/picture_sources.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// A valid red rectangle, 50 wide and 30 high. Tests that need another shape replace its kind and
// keep the rest.
annot::NewComment rectangle(std::size_t page = 0) {
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    comment.kind = annot::kinds::Rectangle{{10, 10}, {60, 40}};
    comment.page = page;
    return comment;
}

// Reads the list afresh from the session's document, so it shows the state after the latest edit,
// undo or redo. The session must exist and be editable, since both are dereferenced unchecked.
std::vector<annot::CommentRecord> comments_of(Engine& engine, DocumentId id) {
    return annot::read_comment_list(*find_session(engine, id)->document);
}

TEST(CommentEdits, AddCommentUndoesAndRedoesUnderItsLabel) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    // apply_to_document goes through the session and records a history step; the tests that call
    // execute_edit change a bare document and have no history to look at.
    ASSERT_TRUE(apply_to_document(engine, id, edits::AddComment{rectangle()}));
    const Session& session = *find_session(engine, id);
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Add rectangle");
    auto added = comments_of(engine, id);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].subtype, "Square");
    EXPECT_EQ(added[0].rect, (std::array<float, 4>{10, 10, 60, 40}));
    // The identifier is a fresh UUID form, not left empty.
    ASSERT_TRUE(added[0].name.has_value());
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(added[0].name->size(), 36u);

    // Undo and redo each return the label of the step they moved, so both name the same edit.
    auto undone = undo_edit(engine, id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->text, "Add rectangle");
    EXPECT_TRUE(comments_of(engine, id).empty());
    auto redone = redo_edit(engine, id);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->text, "Add rectangle");
    EXPECT_EQ(comments_of(engine, id).size(), 1u);
}

TEST(CommentEdits, RefusalsReachTheUserAsAnnotationErrors) {
    // The document is copied out of an engine that ends with the lambda, so the edits below run on
    // it without any session.
    cos::Document document = [] {
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
        return *find_session(engine, id)->document;
    }();
    EditContext context;
    // Taken before the refused edits and compared after both, to show that neither left a changed
    // object behind.
    const auto changed = document.changed_objects.size();
    // The page index 4 lies beyond the only page; the message counts from one and says 5.
    auto missing = execute_edit(document, edits::AddComment{rectangle(4)}, context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), EngineError::Kind::Annotation);
    EXPECT_EQ(missing.error().message(), "page 5 does not exist");
    annot::NewComment tiny = rectangle();
    tiny.kind = annot::kinds::Rectangle{{0, 0}, {0.5, 0.5}};
    auto refused = execute_edit(document, edits::AddComment{tiny}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "invalid rectangle (too small)");
    EXPECT_EQ(document.changed_objects.size(), changed);
}

TEST(CommentEdits, LockedCommentsRefuseDeletionUntilUnlocked) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    ASSERT_TRUE(apply_to_document(engine, id, edits::AddComment{rectangle()}));
    // The index stays valid through the whole test: locking, the refused deletion and unlocking
    // leave the comment where it is.
    const std::size_t index = comments_of(engine, id).at(0).index;
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetLocked{0, index, true}));
    EXPECT_TRUE(comments_of(engine, id).at(0).locked);
    // The lock must hold back the deletion with an error and not silently skip it; the same call
    // succeeds once the lock is taken off.
    auto refused = apply_to_document(engine, id, edits::DeleteComment{0, index});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Annotation);
    EXPECT_EQ(refused.error().message(), "the comment is locked");
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetLocked{0, index, false}));
    ASSERT_TRUE(apply_to_document(engine, id, edits::DeleteComment{0, index}));
    EXPECT_TRUE(comments_of(engine, id).empty());
}

TEST(CommentEdits, RepliesStatusesAndErasingEachGetTheirOwnIdentifier) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    annot::NewComment drawing;
    drawing.colour = {0, 0, 1};
    // One horizontal stroke from x 10 to x 110 at height 50, long enough for the eraser to leave a
    // piece on either side.
    drawing.kind = annot::kinds::Drawing{{{{10, 50}, {110, 50}}}};
    ASSERT_TRUE(apply_to_document(engine, id, edits::AddComment{drawing}));
    const std::size_t index = comments_of(engine, id).at(0).index;
    // The reply and the status both address the drawing by page 0 and its index; the texts come
    // first in these edits, the address after them.
    ASSERT_TRUE(apply_to_document(engine, id, edits::Reply{"ok", "Ann", 0, index}));
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetStatus{"Ann", 0, index, 1}));
    // A 20-wide eraser across the middle cuts the stroke in two.
    ASSERT_TRUE(apply_to_document(engine, id, edits::Erase{{{60, 40}, {60, 60}}, 0, index, 20}));
    // Three records are the drawing, the reply and the status. Erasing changes the drawing in
    // place, so the two remaining pieces still belong to one comment.
    const auto comments = comments_of(engine, id);
    ASSERT_EQ(comments.size(), 3u);
    std::set<std::string> names;
    for (const auto& comment : comments) names.insert(comment.name.value_or(""));
    // A set drops duplicates, so a size of three means that no two comments share a name.
    EXPECT_EQ(names.size(), 3u);
    const auto& erased = *std::find_if(comments.begin(), comments.end(),
                                       [](const auto& c) { return c.subtype == "Ink"; });
    // The eraser removes about 10 to each side of x 60, leaving both ends of the stroke. The
    // rectangle therefore still spans it, and passes 10 and 110 slightly because the comparison is
    // strict.
    EXPECT_LT(erased.rect[0], 10);
    EXPECT_GT(erased.rect[2], 110);
    const Session& session = *find_session(engine, id);
    EXPECT_EQ(session.undo.back().label.text, "Erase");
    // A status outside the known range is refused by the library, and its message arrives
    // unchanged.
    auto status = apply_to_document(engine, id, edits::SetStatus{"Ann", 0, index, 9});
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message(), "invalid review status");
}

TEST(CommentEdits, MoveAndResizeRunOnTheAddressedComment) {
    cos::Document document = [] {
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
        return *find_session(engine, id)->document;
    }();
    // One context serves all edits of the test; each edit that needs an identifier draws a new one
    // from it.
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::AddComment{rectangle()}, context));
    const std::size_t index = annot::read_comment_list(document).at(0).index;
    ASSERT_TRUE(execute_edit(document, edits::MoveComment{0, index, 5, 5}, context));
    EXPECT_EQ(annot::read_comment_list(document).at(0).rect,
              (std::array<float, 4>{15, 15, 65, 45}));
    // Resizing sets the rectangle outright, so the earlier move has no influence on the result.
    ASSERT_TRUE(execute_edit(document, edits::ResizeComment{{0, 0, 30, 20}, 0, index}, context));
    EXPECT_EQ(annot::read_comment_list(document).at(0).rect, (std::array<float, 4>{0, 0, 30, 20}));
    // An offset that is not finite is refused instead of being written into the comment's
    // coordinates.
    auto refused = execute_edit(document, edits::MoveComment{0, index, INFINITY, 0}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "invalid offset");
}

TEST(CommentEdits, PropertyEditsReachTheirOperations) {
    cos::Document document = [] {
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
        return *find_session(engine, id)->document;
    }();
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::AddComment{rectangle()}, context));
    // Becomes the second comment on the page, so index 0 below is the rectangle and index 1 the
    // line.
    annot::NewComment line = rectangle();
    line.kind =
        annot::kinds::Line{annot::LineEnding::None, annot::LineEnding::None, {10, 100}, {90, 100}};
    ASSERT_TRUE(execute_edit(document, edits::AddComment{line}, context));
    // An author change on a rectangle carries no icon, so nothing refuses it.
    ASSERT_TRUE(execute_edit(
        document, edits::SetNoteProperties{"Bo", std::nullopt, 0, 0, std::nullopt}, context));
    // The same edit as before with an icon added: having an icon at all is what the library
    // refuses on a rectangle.
    auto icon =
        execute_edit(document, edits::SetNoteProperties{"Bo", std::nullopt, 0, 0, 2}, context);
    ASSERT_FALSE(icon);
    EXPECT_EQ(icon.error().message(), "only sticky notes have an icon");
    // Two codes, one for each end of the line. Both are at most 9, so they are cast and not
    // replaced by None; the three absent values are the colour, the opacity and the border width.
    ASSERT_TRUE(execute_edit(document,
                             edits::SetCommentProperties{std::nullopt, std::nullopt, std::nullopt,
                                                         std::vector<std::uint8_t>{1, 5}, 0, 1},
                             context));
    ASSERT_TRUE(execute_edit(document, edits::SetFillColour{Rgb{0, 1, 0}, 0, 0}, context));
    ASSERT_TRUE(execute_edit(document, edits::EditComment{"changed", 0, 0}, context));
    ASSERT_TRUE(execute_edit(document, edits::SetCheckmark{"Bo", 0, 0, true}, context));
    const auto comments = annot::read_comment_list(document);
    // Found by subtype because the list also holds the line, and the test does not rely on its
    // order.
    const auto& square = *std::find_if(comments.begin(), comments.end(),
                                       [](const auto& c) { return c.subtype == "Square"; });
    // The author comes from the first, accepted note edit; the contents come from the later text
    // edit.
    EXPECT_EQ(square.author, "Bo");
    EXPECT_EQ(square.contents, "changed");
    // A rectangle has no text of its own to size, so the edit must fail rather than succeed
    // without effect.
    auto size = execute_edit(document, edits::SetFontSize{0, 0, 12}, context);
    ASSERT_FALSE(size);
    EXPECT_EQ(size.error().message(),
              "only text boxes, typewriter text and callouts have a font size");
}

TEST(CommentEdits, StampFromAPdfPageTakesItsNaturalSizeAndTurnsWithThePage) {
    std::vector<render::fixtures::TestPage> pages(1);
    // The page is turned by a quarter, which makes the stamp's sides trade places and its
    // appearance turn.
    pages[0].entries = "/MediaBox [0 0 400 400] /Rotate 90";
    cos::Document document = [&] {
        Engine engine;
        const DocumentId id =
            testing::open_in(engine, testing::shared(render::fixtures::make_pdf(pages)));
        return *find_session(engine, id)->document;
    }();
    EditContext context;
    // Both corners are 100, 50, so the stamp is given as a point and takes its size from the
    // picture. With the sides swapped to 100 by 200 it reaches 50 to each side and 100 up and
    // down; the lower edge at -50 shows that the rectangle is not cut off at the page.
    edits::AddStamp stamp{"Logo",
                          PictureSource{"logo.pdf", testing::shared(testing::text_pages(1)), 0},
                          "Ann", 0, Rect{100, 50, 100, 50}};
    ASSERT_TRUE(execute_edit(document, stamp, context));
    const auto comments = annot::read_comment_list(document);
    ASSERT_EQ(comments.size(), 1u);
    // 200 × 100 at most 200 long, turned a quarter with the page.
    EXPECT_EQ(comments[0].rect, (std::array<float, 4>{50, -50, 150, 150}));
    const cos::Dictionary page = cos::collect_pages(document).at(0).dict;
    // The page's Annots entry may be an array or a reference to one, so it is resolved first; the
    // entry inside it is then followed by its object number.
    const cos::SharedObject annots = cos::resolve_object(document, *cos::dict_get(page, "Annots"));
    const cos::SharedObject annot =
        cos::get_object(document, annots->as_array()->at(0).as_ref()->number);
    const cos::Dictionary& dict = *annot->as_dict();
    // The stamp's name is built from its contents, "Logo". The flag after it is false because the
    // picture came from a PDF page and not from an image file.
    EXPECT_EQ(cos::dict_get_name(dict, "Name"), "TSCustomLogo");
    EXPECT_FALSE(*cos::dict_get(dict, "TSPictureImage")->as_bool());
    const cos::Dictionary* ap = cos::dict_get(dict, "AP")->as_dict();
    // AP holds the appearances, and N is the normal one, the stream that is drawn for the comment.
    const cos::SharedObject normal = cos::get_object(document, cos::dict_get_ref(*ap, "N")->number);
    const cos::Array* matrix = cos::dict_get(normal->as_stream()->dict, "Matrix")->as_array();
    ASSERT_NE(matrix, nullptr);
    // In a PDF matrix the second and third numbers are the sine and the negative sine, so 1 and -1
    // make a quarter turn counterclockwise. It balances the page's clockwise turn, so the picture
    // appears upright.
    EXPECT_EQ(matrix->at(1).as_number(), 1.0);
    EXPECT_EQ(matrix->at(2).as_number(), -1.0);

    // Everything but the picture is valid, so the refusal must come from reading the bytes,
    // whatever the file name ends in.
    edits::AddStamp broken = stamp;
    broken.picture = PictureSource{"a.png", testing::shared(std::string("not a picture")), 0};
    EXPECT_FALSE(execute_edit(document, broken, context));
}

TEST(CommentEdits, ReplaceTextGivesStrikeoutAndCaretEachAnIdentifier) {
    cos::Document document = [] {
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
        return *find_session(engine, id)->document;
    }();
    EditContext context;
    edits::ReplaceText replace;
    // Eight numbers give the four corners of one piece of text: the two upper ones at height 92,
    // then the two lower ones at 80.
    replace.quads = {{20, 92, 60, 92, 20, 80, 60, 80}};
    replace.new_text = "Leaf";
    replace.author = "Ann";
    ASSERT_TRUE(execute_edit(document, replace, context));
    const auto comments = annot::read_comment_list(document);
    ASSERT_EQ(comments.size(), 2u);
    // Fails if both comments were given the same identifier.
    EXPECT_NE(comments[0].name, comments[1].name);
    for (const annot::CommentRecord& comment : comments)
        EXPECT_EQ(comment.author, "Ann") << "both comments carry the author";
    // Without quads there is no text to strike out, so the same request is now refused.
    replace.quads.clear();
    auto refused = execute_edit(document, replace, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "select the text to replace first");
}

}  // namespace
}  // namespace ts::engine

namespace ts::engine {
namespace {

// Every comment edit saved as an update reads back with its change: the
// reopen check compares each changed object with what the file holds.
TEST(CommentEdits, EachEditSavedAsAnUpdateReopensWithItsChange) {
    // Each edit addresses comment 0 on page 0, the rectangle that the loop adds. The strings only
    // name the case in failure messages.
    const std::vector<std::pair<std::string, DocumentEdit>> cases = {
        {"reply", edits::Reply{"ok", "Ann", 0, 0}},
        {"status", edits::SetStatus{"Ann", 0, 0, 1}},
        {"checkmark", edits::SetCheckmark{"Ann", 0, 0, true}},
    };
    for (const auto& [name, edit] : cases) {
        // A new engine for each case keeps one edit from showing up in the next case's file.
        Engine engine;
        const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
        ASSERT_TRUE(apply_to_document(engine, id, edits::AddComment{rectangle()})) << name;
        const auto first = save_incremental(engine, id);
        ASSERT_TRUE(first) << name;
        // Reloading the first save makes the rectangle part of the opened file, so the second save
        // has to record a change to an existing comment and not a new one.
        ASSERT_TRUE(reload_from_bytes(engine, id, *first, std::nullopt)) << name;
        ASSERT_TRUE(apply_to_document(engine, id, edit)) << name;
        const auto saved = save_incremental(engine, id);
        // The message calls error(), which is valid only on failure; GoogleTest evaluates the
        // streamed text only when the check fails.
        ASSERT_TRUE(saved) << name << ": " << saved.error().message();
        const auto reopened = verify_reopen(engine, id, *saved);
        EXPECT_TRUE(reopened) << name << ": " << reopened.error().message();
    }
}

}  // namespace
}  // namespace ts::engine
