// The bytes the pool renders after each step: a comment without appearance
// is drawn from its entries as they are after the step (an edit of its
// colour, rectangle or text, its undo, going back to the saved file), also
// when a step that only turned a page reuses the last drawing; qpdf reads
// the drawn bytes and the saved file.
#include "engine/render_drawing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "cos/open.hpp"
#include "cos/security_setup.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "inspect/testing/crafted_files.hpp"
#include "inspect/testing/qpdf_output.hpp"

namespace ts::engine {
namespace {

namespace crafted = inspect::testing::crafted;
using inspect::testing::qpdf_output;

// Two pages (objects 10 and 11) that both list a red square (object 5)
// without appearance.
std::string listed_square_file() {
    std::map<std::uint32_t, std::string> objects;
    objects[5] =
        "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [1 0 0] "
        "/Contents (first) >>";
    crafted::add_pages(objects, 2, "/Annots [5 0 R]");
    return crafted::with_catalog(std::move(objects));
}

std::string bytes_text(const cos::SharedBytes& bytes) {
    return std::string(bytes->begin(), bytes->end());
}

// What the square reads as in the bytes the pool renders.
struct RenderedSquare {
    std::string colour;    // "/C [ 1 0 0 ]"
    std::string rect;      // "/Rect [ 100 100 200 200 ]"
    std::string contents;  // "/Contents (first)"
    std::string stroke;    // the appearance's stroking colour operator, "1 0 0 RG"
    bool page_turned = false;
};

const RenderedSquare kFirstSquare{"/C [ 1 0 0 ]", "/Rect [ 100 100 200 200 ]", "/Contents (first)",
                                  "1 0 0 RG", false};

// The square's dictionary and appearance in the render bytes, as qpdf shows
// them; page 0's /Rotate.
void expect_square_rendered(const Session& session, const RenderedSquare& expected,
                            const std::string& step) {
    SCOPED_TRACE(step);
    const std::string drawn = bytes_text(session.render_source);
    ASSERT_TRUE(qpdf_output(drawn, "--check")) << "qpdf refuses the render bytes";
    const std::optional<std::string> square = qpdf_output(drawn, "--show-object=5");
    ASSERT_TRUE(square);
    EXPECT_NE(square->find(expected.colour), std::string::npos) << *square;
    EXPECT_NE(square->find(expected.rect), std::string::npos) << *square;
    EXPECT_NE(square->find(expected.contents), std::string::npos) << *square;
    const std::size_t normal = square->find("/N ");
    ASSERT_NE(normal, std::string::npos) << "no appearance: " << *square;
    const std::string stream_number =
        square->substr(normal + 3, square->find(' ', normal + 3) - normal - 3);
    const std::optional<std::string> content =
        qpdf_output(drawn, "--show-object=" + stream_number + " --filtered-stream-data");
    ASSERT_TRUE(content);
    EXPECT_NE(content->find(expected.stroke), std::string::npos) << *content;
    const std::optional<std::string> page = qpdf_output(drawn, "--show-object=10");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->find("/Rotate 90") != std::string::npos, expected.page_turned) << *page;
    EXPECT_NE(page->find("/Annots [ 5 0 R ]"), std::string::npos) << *page;
}

struct SquareEdit {
    const char* name;
    DocumentEdit edit;
    RenderedSquare edited;
};

// Each edit shows in the drawing, and the square is drawn again from its
// first entries after the edit is undone, after a page turn and its undo on
// top (steps that reuse the drawing), and after going back to the saved file.
TEST(RenderDrawing, EachStepDrawsTheCommentAsItNowIs) {
    const std::string file = listed_square_file();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    const SquareEdit cases[] = {
        {"colour",
         edits::SetCommentProperties{annot::Rgb{0, 0, 1}, std::nullopt, std::nullopt, std::nullopt,
                                     0, 0},
         {"/C [ 0 0 1 ]", kFirstSquare.rect, kFirstSquare.contents, "0 0 1 RG", false}},
        {"rectangle",
         edits::ResizeComment{{300, 300, 350, 380}, 0, 0},
         {kFirstSquare.colour, "/Rect [ 300 300 350 380 ]", kFirstSquare.contents, "1 0 0 RG",
          false}},
        {"contents",
         edits::EditComment{"second", 0, 0},
         {kFirstSquare.colour, kFirstSquare.rect, "/Contents (second)", "1 0 0 RG", false}},
    };
    for (const SquareEdit& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        const auto id =
            open_session_guarded(engine, "square.pdf", std::nullopt, bytes, std::nullopt);
        ASSERT_TRUE(id) << id.error().message();
        const Session& session = engine.sessions.front();
        expect_square_rendered(session, kFirstSquare, "open");

        ASSERT_TRUE(apply_to_document(engine, *id, c.edit));
        expect_square_rendered(session, c.edited, "edit");
        ASSERT_TRUE(undo_edit(engine, *id));
        expect_square_rendered(session, kFirstSquare, "undo");

        ASSERT_TRUE(redo_edit(engine, *id));
        expect_square_rendered(session, c.edited, "redo");
        ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
        RenderedSquare turned = c.edited;
        turned.page_turned = true;
        expect_square_rendered(session, turned, "turn after the edit");
        ASSERT_TRUE(undo_edit(engine, *id));
        expect_square_rendered(session, c.edited, "undo the turn");
        ASSERT_TRUE(undo_edit(engine, *id));
        expect_square_rendered(session, kFirstSquare, "undo the edit");

        ASSERT_TRUE(apply_to_document(engine, *id, c.edit));
        ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
        ASSERT_TRUE(reload_saved_version(engine, *id));
        expect_square_rendered(session, kFirstSquare, "revert");

        ASSERT_TRUE(apply_to_document(engine, *id, c.edit));
        const auto saved = save_incremental(engine, *id);
        ASSERT_TRUE(saved) << saved.error().message();
        EXPECT_TRUE(qpdf_output(bytes_text(*saved), "--check")) << "qpdf refuses the saved file";
    }
}

// A page whose listing changed is drawn again: the square a deletion left
// unlisted, and so undrawn, gets its appearance back with the undo, beside
// a turned page.
TEST(RenderDrawing, AChangedListingIsDrawnAgain) {
    const std::string file = listed_square_file();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    Engine engine;
    const auto id = open_session_guarded(engine, "square.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(id) << id.error().message();
    const Session& session = engine.sessions.front();
    ASSERT_TRUE(apply_to_document(engine, *id, edits::RotatePages{{0}, 90}));
    for (const std::uint64_t page : {0u, 1u}) {
        ASSERT_TRUE(apply_to_document(engine, *id, edits::DeleteComment{page, 0}));
    }
    const std::optional<std::string> unlisted =
        qpdf_output(bytes_text(session.render_source), "--show-object=5");
    ASSERT_TRUE(unlisted);
    EXPECT_EQ(unlisted->find("/AP"), std::string::npos) << *unlisted;
    ASSERT_TRUE(undo_edit(engine, *id));
    ASSERT_TRUE(undo_edit(engine, *id));
    RenderedSquare turned = kFirstSquare;
    turned.page_turned = true;
    expect_square_rendered(session, turned, "undo the deletions");
}

// A page that now lists a comment it did not list when last drawn is drawn
// again, though only the page changed; a page turned alone keeps the
// drawing.
TEST(RenderDrawing, APageListingAnotherCommentIsDrawnAgain) {
    std::map<std::uint32_t, std::string> objects;
    objects[5] = "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [1 0 0] >>";
    crafted::add_pages(objects, 2, "/Annots []");
    const std::string file = crafted::with_catalog(std::move(objects));
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    auto loaded =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    ASSERT_TRUE(loaded);
    Session session;
    session.document = std::move(*loaded);
    EXPECT_EQ(session_render_source(session, bytes), bytes);  // nothing to draw

    cos::Dictionary page = *cos::get_object(*session.document, 11)->as_dict();
    cos::dict_set(page, "Annots", cos::Object(cos::Array{cos::Object(cos::Reference{5, 0})}));
    cos::set_object(*session.document, 11, 0, page);
    const cos::SharedBytes listed = session_render_source(session, bytes);
    const std::optional<std::string> square = qpdf_output(bytes_text(listed), "--show-object=5");
    ASSERT_TRUE(square);
    EXPECT_NE(square->find("/AP << /N "), std::string::npos) << *square;

    cos::dict_set(page, "Rotate", cos::Object::integer(90));
    cos::set_object(*session.document, 11, 0, page);
    const cos::SharedBytes turned = session_render_source(session, bytes);
    EXPECT_TRUE(qpdf_output(bytes_text(turned), "--check"));
    const std::optional<std::string> still = qpdf_output(bytes_text(turned), "--show-object=5");
    ASSERT_TRUE(still);
    EXPECT_EQ(still, square);
    const std::optional<std::string> shown = qpdf_output(bytes_text(turned), "--show-object=11");
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->find("/Rotate 90"), std::string::npos) << *shown;
}

}  // namespace
}  // namespace ts::engine
