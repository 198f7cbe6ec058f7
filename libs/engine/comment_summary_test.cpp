/*
 * Checks the summary text character by character, along with the limits on reply depth and running
 * time. Small helpers build comment records in memory for the summary tests, while the last test
 * opens a document to see how its dates are read. Because whole outputs are compared, a change to
 * a label, a space or a blank line in the summary fails here.
 */
#include "engine/comment_summary.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "annot/testing/annot_fixtures.hpp"

namespace ts::engine {
namespace {

// Leaves the date, name and parent unset, so the record counts as top-level and the expected texts
// end in an empty "Date: ". The page counts from 0.
annot::CommentRecord comment(std::size_t page, std::optional<std::string> author,
                    std::optional<std::string> contents = {}, std::string subtype = "Text") {
    annot::CommentRecord c;
    c.subtype = std::move(subtype);
    c.author = std::move(author);
    c.contents = std::move(contents);
    c.page = page;
    return c;
}

// Passing an id lets further replies answer this one; without it the reply is a leaf.
annot::CommentRecord reply_to(std::string parent, std::optional<std::string> contents,
                     std::optional<std::string> id = {}) {
    annot::CommentRecord c = comment(0, "R", std::move(contents));
    c.in_reply_to = std::move(parent);
    c.name = std::move(id);
    return c;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST(CommentSummary, Names) {
    EXPECT_EQ(annotation_kind_name("StrikeOut"), "Strikethrough");
    EXPECT_EQ(annotation_kind_name("3D"), "3D");
    annot::CommentRecord box = comment(0, {}, {}, "FreeText");
    box.intent = "FreeTextTypeWriter";
    EXPECT_EQ(comment_kind_label(box), "Typewriter");
    // Differs from the intent above only in the case of one letter, which is enough to fall back
    // to the label of the subtype.
    box.intent = "FreeTextTypewriter";
    EXPECT_EQ(comment_kind_label(box), "Text Box");
    annot::CommentRecord cloud = comment(0, {}, {}, "Polygon");
    cloud.intent = "PolygonCloud";
    EXPECT_EQ(comment_kind_label(cloud), "Cloud");
}

TEST(CommentSummary, OnlyRepliesMeansNoComments) {
    // Has both a parent and a state, and either one alone keeps it out of the top-level list.
    annot::CommentRecord status = reply_to("a", "Accepted");
    status.state = "Accepted";
    EXPECT_EQ(
        comment_summary_text("doc.pdf", {reply_to("a", "x"), status}, CommentSummaryOrder::Page),
        "Summary of Comments on doc.pdf\n\nThis document has no comments.\n");
}

TEST(CommentSummary, PageOrderAndNumbers) {
    // The pages are 0 and 2, so the numbers restart at the fourth comment and no heading appears
    // for the empty page between them.
    std::vector<annot::CommentRecord> list = {comment(0, "b"), comment(0, "a"), comment(0, std::nullopt),
                                     comment(2, "Z", "two\nlines"), comment(2, "c")};
    EXPECT_EQ(comment_summary_text("t", list, CommentSummaryOrder::Page),
              "Summary of Comments on t\n\n"
              "Page: 1\nNumber: 1  Author: b  Subject: Sticky Note  Date: \n\n"
              "Number: 2  Author: a  Subject: Sticky Note  Date: \n\n"
              "Number: 3  Author:   Subject: Sticky Note  Date: \n\n"
              "Page: 3\nNumber: 1  Author: Z  Subject: Sticky Note  Date: \ntwo\nlines\n\n"
              "Number: 2  Author: c  Subject: Sticky Note  Date: \n\n");
    // By author: missing first, capitals before lower case; numbers stay.
    EXPECT_EQ(comment_summary_text("t", list, CommentSummaryOrder::Author),
              "Summary of Comments on t\n\n"
              "Number: 3  Author:   Subject: Sticky Note  Page: 1  Date: \n\n"
              "Number: 1  Author: Z  Subject: Sticky Note  Page: 3  Date: \ntwo\nlines\n\n"
              "Number: 2  Author: a  Subject: Sticky Note  Page: 1  Date: \n\n"
              "Number: 1  Author: b  Subject: Sticky Note  Page: 1  Date: \n\n"
              "Number: 2  Author: c  Subject: Sticky Note  Page: 3  Date: \n\n");
    // The enum has a fixed underlying type, so casting a value without an enumerator is well
    // defined.
    const std::string unknown =
        comment_summary_text("t", list, static_cast<CommentSummaryOrder>(9));
    EXPECT_EQ(unknown, comment_summary_text("t", list, CommentSummaryOrder::Author));
}

TEST(CommentSummary, RepliesAreIndented) {
    annot::CommentRecord top = comment(0, "a");
    top.name = "T";
    std::string out;
    // The first reply covers both a "\r\n" break and a trailing newline. The second answers R1
    // instead of T, so it is indented one step further.
    write_comment_replies(out, {top, reply_to("T", "one\r\ntwo\n", "R1"), reply_to("R1", "deep")},
                          "T", 0);
    EXPECT_EQ(out,
              "    Author: R  Subject: Reply  Date: \n    one\n    two\n"
              "        Author: R  Subject: Reply  Date: \n        deep\n");
}

TEST(CommentSummary, DepthIsBounded) {
    std::vector<annot::CommentRecord> chain;
    // Reply i answers id i and is named i + 1, which puts it at depth i. Depths 0 to 64 are
    // written and the last five of the 70 are cut off.
    for (int i = 0; i < 70; ++i) {
        chain.push_back(reply_to("id" + std::to_string(i), "x", "id" + std::to_string(i + 1)));
    }
    std::string out;
    write_comment_replies(out, chain, "id0", 0);
    EXPECT_EQ(count(out, "Subject: Reply"), 65u);
    std::string self;
    // A reply that answers its own id forms a loop, which only the depth limit ends: one line at
    // each of the 65 levels.
    write_comment_replies(self, {reply_to("X", "x", "X")}, "X", 0);
    EXPECT_EQ(count(self, "Subject: Reply"), 65u);
}

TEST(CommentSummary, SharedIdsAnsweringThemselvesStayLinear) {
    // With 4,000 replies, looking at every reply again for each reply written
    // took 5 s on a fast machine; writing the 78 MB of text alone takes about
    // 0.5 s, and the bound leaves room for a machine several times slower.
    for (const std::size_t replies : {std::size_t{3}, std::size_t{4'000}}) {
        annot::CommentRecord top = comment(0, "a");
        top.name = "X";
        std::vector<annot::CommentRecord> list = {top};
        // Every reply answers the id that all of them carry, so each is a child of each. If every
        // path were followed, three replies would already reach the deepest level along 3 to the
        // power of 65 paths.
        for (std::size_t i = 0; i < replies; ++i) list.push_back(reply_to("X", "x", "X"));
        // A steady clock is not moved by adjustments of the system time, which could otherwise
        // spoil the measurement.
        const auto start = std::chrono::steady_clock::now();
        const std::string text = comment_summary_text("t", list, CommentSummaryOrder::Page);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Every reply once per level: 65 lines each.
        EXPECT_EQ(count(text, "Subject: Reply"), replies * 65u) << replies;
        EXPECT_LT(elapsed, std::chrono::seconds(4)) << replies;
    }
}

// The first date loses its seconds and offset but keeps the hour as written, 10:30, with no shift
// for the +01'00'. The second is not a date and must come through unchanged.
TEST(CommentsForDisplay, ModifiedDatesInDisplayForm) {
    const cos::Document document = annot::testing::open_document(annot::testing::document_text(
        {"[4 0 R 5 0 R]"},
        {"<< /Subtype /Text /Rect [0 0 20 20] /M (D:20261216103000+01'00') >>",
         "<< /Subtype /Text /Rect [0 0 20 10] /M (yesterday) >>"}));
    const std::vector<annot::CommentRecord> shown = read_comments_for_display(document);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].modified, "2026-12-16 10:30");
    EXPECT_EQ(shown[1].modified, "yesterday");
}

}  // namespace
}  // namespace ts::engine
