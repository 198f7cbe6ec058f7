/*
 * Checks the picture stamp functions and the replace-text comment on small PDF documents written
 * as text. A test spells out the page's /Annots and the objects they name, opens the result, calls
 * the function by page and index, then reads back the objects or the error message. On a one-page
 * file the fixture numbers the given objects from 4, and the references inside the texts count on
 * that.
 */
#include "annot/picture_stamps.hpp"

#include <gtest/gtest.h>

#include "annot/comment_model.hpp"
#include "annot/replace_text.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

const char* kAppearance =
    "<< /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 0 1 0 0] /Length 0 >> stream\n\nendstream";

TEST(OrientStamp, SetsTheQuarterTurnOfThePictureAppearance) {
    cos::Document document = open_document(
        document_text({"[4 0 R 6 0 R 7 0 R]"},
                      {"<< /Subtype /Stamp /TSPicture 5 0 R /AP << /N 5 0 R >> >>", kAppearance,
                       "<< /Subtype /Stamp /Name /Approved /AP << /N 5 0 R >> >>",
                       "<< /Subtype /Stamp /TSPicture 5 0 R /AP << /N << >> >> >>"}));
    // The rotation is looked at before the address: the file has no page 9, yet 0 and 45 succeed
    // and change nothing.
    EXPECT_TRUE(orient_stamp(document, 9, 9, 0));
    EXPECT_TRUE(orient_stamp(document, 9, 9, 45));
    EXPECT_TRUE(document.changed_objects.empty());
    // The second call replaces the first turn instead of adding to it: 90 then 180 leaves the half
    // turn, where a sum would give 270.
    ASSERT_TRUE(orient_stamp(document, 0, 0, 90));
    ASSERT_TRUE(orient_stamp(document, 0, 0, 180));
    const cos::SharedObject form = cos::get_object(document, 5);
    EXPECT_EQ(dict_numbers(document, form->as_stream()->dict, "Matrix"),
              (std::vector<float>{-1, 0, 0, -1, 0, 0}));
    // Object 6 has a stream as its /AP /N but no /TSPicture, so it is refused before its
    // appearance matters.
    EXPECT_EQ(orient_stamp(document, 0, 1, 90).error().message(),
              "only a picture stamp can be oriented");
    // /N is a plain dictionary here, so there is no stream whose /Matrix could be set.
    EXPECT_EQ(orient_stamp(document, 0, 2, 270).error().message(),
              "the stamp has no normal appearance");
}

TEST(ReadPictureStamp, OnlyPlacedSignatureAndInitialsImages) {
    // The turn is brought to a quarter turn within one circle: -90 gives 270, 450 gives 90, 100
    // gives 90, and 89.5 gives 0, not the nearer 90. It is read whatever the stamp's name: the
    // logo yields no picture but still a turn of 90.
    const struct {
        const char* annot;
        bool found;
        int rotation;
    } cases[] = {
        {"<< /Subtype /Stamp /Name /TSCustomSignature /TSPictureImage true /TSPicture 9 0 R "
         "/TSPictureRotate -90 >>",
         true, 270},
        {"<< /Subtype /Stamp /Name /TSCustomInitials /TSPictureImage true /TSPicture 9 0 R "
         "/TSPictureRotate 450 >>",
         true, 90},
        {"<< /Subtype /Stamp /Name /TSCustomLogo /TSPictureImage true /TSPicture 9 0 R "
         "/TSPictureRotate 100 >>",
         false, 90},
        {"<< /Subtype /Stamp /Name /TSCustomSignature /TSPictureImage false /TSPicture 9 0 R "
         "/TSPictureRotate 89.5 >>",
         false, 0},
        {"<< /Subtype /Square >>", false, 0},
    };
    for (const auto& c : cases) {
        const cos::Document document = open_document(document_text({"[4 0 R]"}, {c.annot}));
        auto picture = read_picture_stamp(document, 0, 0);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->has_value(), c.found) << c.annot;
        if (c.found) {
            EXPECT_EQ(**picture, (cos::Reference{9, 0}));
        }
        EXPECT_EQ(read_picture_rotation(document, 0, 0), c.rotation) << c.annot;
        EXPECT_EQ(read_picture_stamp(document, 0, 1).error().message(),
                  "there is no comment 1 on page 0");
    }
}

TEST(AddReplaceTextComment, StrikesTheTextAndGroupsACaretWithIt) {
    // The caret is centred on the right end of the last quad, x 300. Its side is 0.6 of that
    // quad's height, kept within 4 and 24, and 0.6 of the side hangs below the quad. Height 12
    // gives 7.2, so y starts at 100 - 4.32 = 95.68; height 50 would give 30 and is cut to 24;
    // height 2 would give 1.2 and is raised to 4.
    const struct {
        double low, high;
        std::vector<float> rect;
    } cases[] = {{100, 112, {296.4f, 95.68f, 303.6f, 102.88f}},
                 {100, 150, {288, 85.6f, 312, 109.6f}},
                 {100, 102, {298, 97.6f, 302, 101.6f}}};
    for (const auto& c : cases) {
        cos::Document document = open_document(document_text({"[]"}));
        ReplaceTextRequest request;
        request.quads = {{10, 200, 50, 200, 10, 190, 50, 190},
                         {250, c.high, 300, c.high, 250, c.low, 300, c.low}};
        request.new_text = "new words";
        request.author = "Ann";
        auto at =
            add_replace_text_comment(document, request, {"s", std::nullopt}, {"c", std::nullopt});
        ASSERT_EQ(at, 0u);
        const PageAnnots annots = page_annots(document, 3);
        ASSERT_EQ(annots.size(), 2u);
        const cos::Dictionary strike =
            *dictionary_of(*cos::get_object(document, annots[0].as_ref()->number));
        const cos::Dictionary caret =
            *dictionary_of(*cos::get_object(document, annots[1].as_ref()->number));
        EXPECT_EQ(cos::dict_get_name(strike, "IT"), "StrikeOutTextEdit");
        EXPECT_EQ(dict_text(document, strike, "Subj"), "Strikethrough");
        EXPECT_EQ(dict_text(document, caret, "Subj"), "Replace Text");
        EXPECT_EQ(dict_text(document, caret, "Contents"), "new words");
        EXPECT_EQ(cos::dict_get_name(caret, "RT"), "Group");
        EXPECT_EQ(cos::dict_get_ref(caret, "IRT"), *annots[0].as_ref());
        EXPECT_EQ(dict_text(document, caret, "NM"), "c");
        const auto rect = dict_numbers(document, caret, "Rect");
        ASSERT_EQ(rect.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], c.rect[i], 1e-3) << c.high;
    }
    cos::Document document = open_document(document_text({"[]"}));
    EXPECT_EQ(add_replace_text_comment(document, {}, {}, {}).error().message(),
              "select the text to replace first");
}

}  // namespace
}  // namespace ts::annot
