/*
 * Exercises add_reply and set_review_status on small documents built in memory. A test opens a
 * page whose /Annots names objects numbered from 4, adds a reply by page and comment index, then
 * reads the stored dictionary back through the page's list. The page itself is object 3, which is
 * why annot_at looks there.
 */
#include "annot/comment_replies.hpp"

#include <gtest/gtest.h>

#include "annot/comment_model.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// Returns a copy of the annotation at that position. The element must be a reference, because
// as_ref() is dereferenced without a check.
cos::Dictionary annot_at(const cos::Document& document, std::size_t index) {
    const PageAnnots annots = page_annots(document, 3);
    return *dictionary_of(*cos::get_object(document, annots[index].as_ref()->number));
}

using testing::keys_of;

TEST(AddReply, PointsToItsParentAndDrawsNothing) {
    cos::Document document = open_document(
        document_text({"[4 0 R 5 0 R]"}, {"<< /Subtype /Square /Rect 6 0 R /C [1 0 0] /F 132 >>",
                                          "<< /Subtype /Popup /Parent 4 0 R >>", "[1 2 3 4]"}));
    // The page already lists two annotations, so the new reply lands at index 2.
    auto at = add_reply(document, 0, 0, "looks fine", "Bo", {"r1", "D:1"}, ReviewState::Plain);
    ASSERT_EQ(at, 2u) << (at ? "" : at.error().message());
    const cos::Dictionary reply = annot_at(document, 2);
    EXPECT_EQ(keys_of(reply),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "Contents", "T", "M",
                                        "CreationDate", "NM", "P", "F", "IRT", "Name", "C", "AP"}));
    // A parent's /Rect given by reference stays that reference.
    EXPECT_EQ(cos::dict_get_ref(reply, "Rect"), (cos::Reference{6, 0}));
    EXPECT_EQ(cos::dict_get_ref(reply, "IRT"), (cos::Reference{4, 0}));
    // 28 is 4 + 8 + 16: print, no zoom, no rotate. The parent's 132 is 128 + 4, so its lock bit is
    // not carried over.
    EXPECT_EQ(cos::dict_get_int(reply, "F"), 28);
    EXPECT_EQ(dict_text(document, reply, "Contents"), "looks fine");
    const cos::Object* ap = cos::dict_get(reply, "AP");
    const cos::SharedObject form =
        cos::get_object(document, cos::dict_get_ref(*ap->as_dict(), "N")->number);
    ASSERT_NE(form->as_stream(), nullptr);
    // Equal start and end mean an empty stream: the appearance exists but paints nothing.
    EXPECT_EQ(form->as_stream()->end, form->as_stream()->start);

    // Index 1 is the /Popup annotation.
    auto popup = add_reply(document, 0, 1, "x", "", {}, ReviewState::Plain);
    ASSERT_FALSE(popup);
    EXPECT_EQ(popup.error().message(), "pop-ups can't be replied to");
}

TEST(SetReviewStatus, WritesTheStateAsAReply) {
    cos::Document document =
        open_document(document_text({"[4 0 R]"}, {"<< /Subtype /Text /Rect [0 0 20 20] >>"}));
    auto at = set_review_status(document, 0, 0, ReviewState::Rejected, "", {});
    ASSERT_EQ(at, 1u);
    const cos::Dictionary reply = annot_at(document, 1);
    // With an empty author the text falls back to "unknown", while /T is left out altogether.
    EXPECT_EQ(dict_text(document, reply, "Contents"), "Rejected set by unknown");
    EXPECT_FALSE(cos::dict_contains(reply, "T"));
    EXPECT_EQ(dict_text(document, reply, "State"), "Rejected");
    EXPECT_EQ(dict_text(document, reply, "StateModel"), "Review");
    EXPECT_EQ(dict_text(document, reply, "Subj"), "Status");
    EXPECT_EQ(dict_numbers(document, reply, "Rect"), (std::vector<float>{0, 0, 20, 20}));
}

}  // namespace
}  // namespace ts::annot
