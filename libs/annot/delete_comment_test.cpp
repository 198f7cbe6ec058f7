/*
 * Covers delete_comment and set_comment_locked on in-memory documents. The deletion tests compare
 * the page's remaining /Annots, rendered by annots_text, with an expected list, so both what goes
 * and the order of what stays are checked. The lock test looks at the stored annotation's flags
 * instead.
 */
#include "annot/delete_comment.hpp"

#include <gtest/gtest.h>

#include "annot/comment_lock.hpp"
#include "annot/comment_model.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The page's /Annots as text: "4 0 R" for references, "<<>>" for direct
// dictionaries.
std::vector<std::string> annots_text(const cos::Document& document) {
    std::vector<std::string> out;
    for (const cos::Object& element : page_annots(document, 3)) {
        out.push_back(element.as_ref() ? fmt::format("{} 0 R", element.as_ref()->number) : "<<>>");
    }
    return out;
}

TEST(DeleteComment, TakesRepliesTheirRepliesAndPopUpsAlong) {
    // In the first case 4 takes 5 and 6, 5 takes 7, and 7 takes its pop-up 8, leaving 9. In the
    // second, 5 goes through its /Parent and 9 follows through 5; the /IRT of 9 is a plain number
    // and so no link. Pop-ups 7 and 8 name nobody and stay.
    const struct {
        const char* name;
        std::vector<std::string> objects;  // numbered from 4
        std::vector<std::string> left;
    } cases[] = {
        {"replies, a reply's reply and its pop-up",
         {"<< /Subtype /Text /Rect [0 0 1 1] >>", "<< /Subtype /Text /IRT 4 0 R >>",
          "<< /Subtype /Text /IRT 4 0 R >>", "<< /Subtype /Text /IRT 5 0 R /Popup 8 0 R >>",
          "<< /Subtype /Popup >>", "<< /Subtype /Square >>"},
         {"9 0 R", "<<>>"}},
        {"a pop-up naming its comment only through /Parent",
         {"<< /Subtype /Text >>", "<< /Subtype /Popup /Parent 4 0 R >>", "<< /Subtype /Square >>",
          "<< /Subtype /Popup >>", "<< /Subtype /Popup >>",
          "<< /Subtype /Popup /IRT 1 /Parent 5 0 R >>"},
         {"6 0 R", "7 0 R", "8 0 R", "<<>>"}},
    };
    for (const auto& c : cases) {
        std::string list = "[";
        for (std::size_t i = 0; i < c.objects.size(); ++i) list += fmt::format("{} 0 R ", 4 + i);
        // A direct dictionary closes each list and must survive as "<<>>".
        list += "<< /Subtype /Square /F 128 >>]";
        cos::Document document = open_document(document_text({list}, c.objects));
        ASSERT_TRUE(delete_comment(document, 0, 0)) << c.name;
        EXPECT_EQ(annots_text(document), c.left) << c.name;
    }
}

TEST(DeleteComment, LockRuleHoldsForReferencesOnly) {
    // Both annotations carry the lock bit: 132 is 128 + 4, and the direct one has 128.
    cos::Document document = open_document(document_text({"[4 0 R << /Subtype /Square /F 128 >>]"},
                                                         {"<< /Subtype /Square /F 132 >>"}));
    auto refused = delete_comment(document, 0, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the comment is locked");
    // A refusal must leave the list unchanged.
    EXPECT_EQ(annots_text(document), (std::vector<std::string>{"4 0 R", "<<>>"}));
    // The direct annotation goes despite its flag, since the lock is looked up only through a
    // reference.
    ASSERT_TRUE(delete_comment(document, 0, 1));
    EXPECT_EQ(annots_text(document), (std::vector<std::string>{"4 0 R"}));
    // One annotation is left, so index 1 is now out of range. This message counts from 0, while
    // the page message below counts from 1.
    EXPECT_EQ(delete_comment(document, 0, 1).error().message(), "there is no comment 1 on page 0");
    EXPECT_EQ(delete_comment(document, 1, 0).error().message(), "page 2 does not exist");
}

TEST(DeleteComment, AVeryDeepReplyChainIsWalkedOnce) {
    cos::Document document = open_document(document_text({"[]"}));
    constexpr std::size_t kDepth = 100'000;
    std::vector<cos::Object> annots;
    annots.reserve(kDepth + 1);
    // 0 stands for "no parent yet", since object number 0 is never an ordinary object in a PDF.
    // The first reply therefore gets no /IRT and is the root of the chain.
    std::uint32_t parent = 0;
    for (std::size_t i = 0; i < kDepth; ++i) {
        cos::Dictionary reply;
        cos::dict_set(reply, "Subtype", cos::name_object("Text"));
        if (parent) cos::dict_set(reply, "IRT", cos::Object(cos::Reference{parent, 0}));
        parent = cos::add_object(document, std::move(reply));
        annots.emplace_back(cos::Reference{parent, 0});
    }
    // Listed deepest first, so that a pass per level would be needed.
    std::reverse(annots.begin(), annots.end());
    // Added after the reversal, so it sits last; being linked to nothing, it must be all that
    // remains.
    const cos::Reference other{cos::add_object(document, cos::Dictionary{}), 0};
    annots.emplace_back(other);
    ASSERT_TRUE(write_page_annots(document, {3, 0}, std::move(annots)));
    // Reversing put the root at kDepth - 1, so deleting it has to reach all 100,000 annotations.
    ASSERT_TRUE(delete_comment(document, 0, kDepth - 1));
    EXPECT_EQ(annots_text(document),
              (std::vector<std::string>{fmt::format("{} 0 R", other.number)}));
}

TEST(SetCommentLocked, SetsAndClearsOnlyTheLockBit) {
    // Setting adds 128 and clearing removes it, leaving the other bits alone: 4 becomes 132 and
    // back. A missing /F, or one that is not a number, counts as 0 and becomes 128.
    const struct {
        const char* annot;
        bool locked;
        std::int64_t flags;
    } cases[] = {{"<< /Subtype /Square /F 4 >>", true, 132},
                 {"<< /Subtype /Square /F 132 >>", false, 4},
                 {"<< /Subtype /Square >>", true, 128},
                 {"<< /Subtype /Square /F /Bad /M (D:1) >>", true, 128}};
    for (const auto& c : cases) {
        cos::Document document = open_document(document_text({"[4 0 R]"}, {c.annot}));
        ASSERT_TRUE(set_comment_locked(document, 0, 0, c.locked)) << c.annot;
        const cos::SharedObject stored = cos::get_object(document, 4);
        EXPECT_EQ(cos::dict_get_int(*stored->as_dict(), "F"), c.flags) << c.annot;
        // Changing the lock must not give the comment an appearance.
        EXPECT_FALSE(cos::dict_contains(*stored->as_dict(), "AP"));
    }
}

}  // namespace
}  // namespace ts::annot
