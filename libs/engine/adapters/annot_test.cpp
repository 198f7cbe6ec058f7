/*
 * Builds a two-page PDF in memory, loads it through the object layer and checks both comment
 * readers against it. The raw list must keep page order, drop annotations that are not comments
 * and turn a reply's reference into the target's identifier. The display list holds the same
 * entries with readable dates.
 */
#include "engine/adapters/annot.hpp"

#include <gtest/gtest.h>

#include "cos/open.hpp"
#include "engine/comment_summary.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

TEST(CommentList, CommentsWithReplyTargetsInPageOrder) {
    render::fixtures::PdfBuilder pdf;
    // The catalog and page tree get their numbers first because the pages name the tree as /Parent
    // before its body can list them as /Kids; both bodies are set further down.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int note = pdf.add(
        "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /NM (n1) /T (Ann) /Contents (Hello) "
        "/M (D:20261216103000+01'00') >>");
    const int reply = pdf.add("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /NM (n2) /IRT " +
                              std::to_string(note) + " 0 R /State (Accepted) >>");
    const int link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] >>");
    const int popup = pdf.add("<< /Type /Annot /Subtype /Popup /Rect [0 0 20 20] >>");
    const int box =
        pdf.add("<< /Type /Annot /Subtype /FreeText /IT /FreeTextTypeWriter /Rect [0 0 9 9] >>");
    const auto ref = [](int number) { return std::to_string(number) + " 0 R "; };
    const int first = pdf.add("<< /Type /Page /Parent " + ref(tree) + "/MediaBox [0 0 200 100] " +
                              "/Annots [" + ref(link) + ref(note) + ref(popup) + "] >>");
    // The bare 5 ending this /Annots array is a plain integer, not a reference, so it must be
    // skipped without losing its neighbours.
    const int second =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + "/MediaBox [0 0 200 100] /Annots [" +
                ref(box) + ref(reply) + "5 ] >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + ">>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(first) + ref(second) + "] /Count 2 >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    auto document =
        cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    ASSERT_TRUE(document.has_value());

    const std::vector<CommentInfo> comments = read_comment_list(*document);
    // Of six array entries, the link, the popup and the stray integer drop out, leaving note, box
    // and reply.
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0].subtype, "Text");
    EXPECT_EQ(comments[0].author, "Ann");
    EXPECT_EQ(comments[0].contents, "Hello");
    EXPECT_EQ(comments[0].date, "D:20261216103000+01'00'");
    EXPECT_EQ(comments[0].page, 0u);
    EXPECT_EQ(comments[1].intent, "FreeTextTypeWriter");
    EXPECT_EQ(comments[1].page, 1u);
    EXPECT_EQ(comments[2].id, "n2");
    EXPECT_EQ(comments[2].in_reply_to, "n1");
    EXPECT_EQ(comments[2].state, "Accepted");

    const std::vector<CommentInfo> shown = read_comments_for_display(*document);
    ASSERT_EQ(shown.size(), 3u);
    // The clock time is shown as written: 10:30 stays 10:30 despite the +01'00' offset.
    EXPECT_EQ(shown[0].date, "2026-12-16 10:30");
    // The box has no /M, so its date is absent rather than empty.
    EXPECT_EQ(shown[1].date, std::nullopt);
}

}  // namespace
}  // namespace ts::engine
