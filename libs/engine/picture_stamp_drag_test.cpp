/*
 * Prepares stamp drags on a real session and checks what comes out: the picture's size, the pixels
 * of the background, and the refusals for pictures that can't be used. The drag test compares
 * drawings of the page with and without the stamp, then lets the preview pool draw the background.
 * The refusal test rewrites the image object inside the session's document, and the opacity test
 * needs no session at all. Stamps are addressed by index, so page_with_signature must add the
 * signature first (0) and the logo second (1).
 */
#include "engine/picture_stamp_drag.hpp"

#include <gtest/gtest.h>

#include "annot/picture_stamps.hpp"
#include "create/image_export.hpp"
#include "engine/edit_history.hpp"
#include "engine/signature_placement.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_oracle.hpp"
#include "renderpool/poll_render_pool.hpp"

namespace ts::engine {
namespace {

using print::testing::PrintOracle;

// An unrotated page with a green signature stamp of 300 × 100 pixels at
// (20, 50), and a plain picture stamp made from a PDF page beside it.
DocumentId page_with_signature(Engine& engine) {
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    cos::Bytes rgba;
    // Four bytes per pixel with full alpha, 120,000 bytes in all.
    for (int i = 0; i < 300 * 100; ++i) rgba.insert(rgba.end(), {0, 200, 0, 255});
    const SignatureGraphic green{cos::share_bytes(create::write_rgba_png(300, 100, rgba).value()),
                                 300, 100};
    EXPECT_TRUE(
        apply_to_document(engine, id, *signature_item_edit(green, 0, 0, 20, 50, false, "Ann")));
    edits::AddStamp logo{"Logo",
                         PictureSource{"logo.pdf", testing::shared(testing::text_pages(1)), 0},
                         "Ann", 0, cos::Rect{10, 10, 60, 40}};
    EXPECT_TRUE(apply_to_document(engine, id, DocumentEdit(std::move(logo))));
    return id;
}

// Pixels of the drawn page that are the stamp's green.
int green_pixels(const cos::Bytes& pdf) {
    PrintOracle oracle;
    const auto picture = oracle.draw(pdf, 1, "drawn");
    EXPECT_TRUE(picture);
    int count = 0;
    // EXPECT_TRUE above does not stop the function, so a failed drawing has to leave here before
    // the picture is dereferenced.
    if (!picture) return 0;
    // Three bytes per pixel. The thresholds leave slack around (0, 200, 0), while white fails on
    // red and black fails on green.
    for (std::size_t i = 0; i + 2 < picture->rgb.size(); i += 3)
        count += picture->rgb[i] < 60 && picture->rgb[i + 1] > 150 && picture->rgb[i + 2] < 60;
    return count;
}

TEST(PictureStampDrag, TheBackgroundIsThePageWithoutTheStamp) {
    Engine engine;
    const DocumentId id = page_with_signature(engine);
    const Session& session = *find_session(engine, id);
    // The bytes themselves are copied, not the pointer to them, so a change made in place would
    // show up as well.
    const cos::Bytes before = *session.render_source;
    const auto drag = begin_picture_stamp_drag(session, 0, 0);
    ASSERT_TRUE(drag) << drag.error();
    // The outer value says that nothing failed, the inner one that the comment is a picture stamp;
    // both must hold before the drag is read.
    ASSERT_TRUE(*drag);
    EXPECT_EQ((*drag)->picture.width, 300u);
    EXPECT_EQ((*drag)->picture.height, 100u);
    EXPECT_EQ((*drag)->picture_rotation, 0);
    EXPECT_EQ((*drag)->opacity, 1.0f);
    // The green has to be found with the stamp present, or a count of zero in the background would
    // prove nothing.
    EXPECT_GT(green_pixels(*session.render_source), 2000);
    EXPECT_EQ(green_pixels(*(*drag)->background), 0);
    EXPECT_EQ(*session.render_source, before);  // the session is untouched
    // The preview pool draws the background.
    renderpool::RenderPool pool = preview_render_pool(**drag);
    render::RenderRequest request;
    renderpool::queue_render_requests(pool, {request});
    std::optional<render::RenderResult> drawn;
    // The worker answers in its own time, so the pool is polled every 5 ms. After 60 s the loop
    // gives up and the assertion below fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drawn && std::chrono::steady_clock::now() < deadline) {
        drawn = renderpool::poll_render_pool(pool);
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->error);
    EXPECT_EQ(drawn->width, 200u);

    // The logo stamp carries no signature picture.
    const auto logo = begin_picture_stamp_drag(session, 0, 1);
    ASSERT_TRUE(logo) << logo.error();
    EXPECT_FALSE(*logo);
}

TEST(PictureStampDrag, DamagedOrOversizedPicturesAreRefusedByTheirDictionary) {
    // The replacement is either "7", an integer put in place of the image, or "stream W H", the
    // image's stream with another declared size.
    struct Case {
        const char* replacement;
        std::string text;
    };
    const std::string too_large =
        "This signature image is larger than 4 megapixels (or 4096 pixels per side), so it "
        "can't be previewed.";
    // 4097 × 1 breaks only the limit per side. 2049 × 2048 is 4,196,352 pixels, too many although
    // both sides are under 4096. A width that is not a whole number gets the same text.
    const Case cases[] = {
        {"7", "the signature image is damaged"},
        {"stream 4097 1", too_large},
        {"stream 2049 2048", too_large},
        {"stream 12.5 10", too_large},
    };
    for (const Case& c : cases) {
        Engine engine;
        const DocumentId id = page_with_signature(engine);
        Session& session = *find_session(engine, id);
        // The image is overwritten under its own number and generation, so the stamp keeps
        // pointing at whatever is put there.
        const cos::Reference image = annot::read_picture_stamp(*session.document, 0, 0)->value();
        const std::string_view replacement = c.replacement;
        if (replacement == "7") {
            cos::set_object(*session.document, image.number, image.generation,
                            cos::Object::integer(7));
        } else {
            // A huge picture whose data would never be read.
            const cos::SharedObject object = cos::get_object(*session.document, image.number);
            cos::Stream stream = *object->as_stream();
            // The search starts just past "stream ": in "stream 4097 1" the space is found at 11,
            // which gives "4097" and "1".
            const auto space = replacement.find(' ', 7);
            const std::string w(replacement.substr(7, space - 7)), h(replacement.substr(space + 1));
            cos::dict_set(stream.dict, "Width",
                          w.find('.') != std::string::npos ? cos::Object::real(std::stod(w))
                                                           : cos::Object::integer(std::stoll(w)));
            cos::dict_set(stream.dict, "Height", cos::Object::integer(std::stoll(h)));
            cos::set_object(*session.document, image.number, image.generation,
                            cos::Object(std::move(stream)));
        }
        const auto drag = begin_picture_stamp_drag(session, 0, 0);
        ASSERT_FALSE(drag) << c.replacement;
        EXPECT_EQ(drag.error(), c.text) << c.replacement;
    }
    Engine engine;
    const DocumentId id = page_with_signature(engine);
    Session& session = *find_session(engine, id);
    // No comment has index 5, which is an error and not the empty result the logo gives.
    EXPECT_FALSE(begin_picture_stamp_drag(session, 0, 5));
    session.document.reset();
    EXPECT_EQ(begin_picture_stamp_drag(session, 0, 0).error(), "the document can't be read");
}

TEST(PictureStampDrag, OpacityIsTakenWithinRange) {
    annot::CommentStyle style;
    style.opacity = 0.25;
    EXPECT_EQ(take_comment_opacity(style), 0.25f);
    style.opacity = 3;
    EXPECT_EQ(take_comment_opacity(style), 1.0f);
    style.opacity = -1;
    EXPECT_EQ(take_comment_opacity(style), 0.0f);
    // Comparisons with NaN are false, so limiting the range alone would let it through.
    style.opacity = NAN;
    EXPECT_EQ(take_comment_opacity(style), 1.0f);
    EXPECT_EQ(take_comment_opacity(std::nullopt), 1.0f);
}

}  // namespace
}  // namespace ts::engine
