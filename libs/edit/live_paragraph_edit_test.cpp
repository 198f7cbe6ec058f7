/*
 * Runs the live edit on one-page documents built in memory and compares the decoded page content
 * with the exact bytes expected, so operator order, spacing and number format are all pinned. The
 * other tests call the searches for overprinted copies and for the last font size directly. The
 * shared page has one font, F1, which a test can replace with an entry of its own.
 */
#include "edit/live_paragraph_edit.hpp"

#include <gtest/gtest.h>

#include "content/content_parser.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// A page in Times-Bold (no widths of its own, so no codes beyond WinAnsi)
// drawing the given content.
cos::Document page_with(std::string_view content, std::string_view fonts =
                                                      "/F1 << /Type /Font /Subtype /Type1 "
                                                      "/BaseFont /Times-Bold >>") {
    // Objects are referred to by their place in this list: catalog 1, page tree 2, page 3, content
    // 4. Inserting one in the middle would break the references written in the strings.
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /Font << "
                    "{} >> >> /Contents 4 0 R >>",
                    fonts),
        stream_body("", content),
    }));
}

// Joins the decoded streams in order with nothing between them, so a comparison doesn't depend on
// how many streams the edit leaves.
std::string page_content(const cos::Document& document) {
    std::string all;
    for (const cos::Object& part : contents_of(document, 0)) all += decoded(document, part);
    return all;
}

TEST(LiveParagraphEdit, WritesTheTextInTheParagraphsOwnFontWhenItCan) {
    cos::Document document = page_with("BT /F1 12 Tf 20 300 Td (Hello) Tj ET");
    ASSERT_TRUE(apply_live_paragraph_edit(document, 0, 0, "a\r\nb").has_value());
    // The carriage return and the line feed each become a space, hence two. The line feed after Tj
    // ends the written operation, and the space before ET is left from the original content.
    EXPECT_EQ(page_content(document), "BT /F1 12 Tf 20 300 Td (a  b) Tj\n ET");
    cos::Document emptied = page_with("BT /F1 12 Tf 20 300 Td (Hello) Tj ET");
    // Empty text is a valid edit: it leaves an empty string to be shown rather than removing the
    // operation.
    ASSERT_TRUE(apply_live_paragraph_edit(emptied, 0, 0, "").has_value());
    EXPECT_EQ(page_content(emptied), "BT /F1 12 Tf 20 300 Td () Tj\n ET");
}

TEST(LiveParagraphEdit, QuoteOperatorsKeepTheirLineMoveAndSpacing) {
    struct Case {
        std::string_view content;
        std::string_view expected;
    };
    // In the last row the double quote operator has one number, so its second operand is the
    // string. That isn't a number, and the character spacing becomes 0.
    const Case cases[] = {
        {"BT /F1 12 Tf 14 TL 20 300 Td (x) ' ET", "BT /F1 12 Tf 14 TL 20 300 Td T*\n(new) Tj\n ET"},
        {"BT /F1 12 Tf 14 TL 20 300 Td 2 1 (x) \" ET",
         "BT /F1 12 Tf 14 TL 20 300 Td 2 Tw\n1 Tc\nT*\n(new) Tj\n ET"},
        {"BT /F1 12 Tf 14 TL 20 300 Td 2 (x) \" ET",
         "BT /F1 12 Tf 14 TL 20 300 Td 2 Tw\n0 Tc\nT*\n(new) Tj\n ET"},
    };
    for (const Case& c : cases) {
        cos::Document document = page_with(c.content);
        ASSERT_TRUE(apply_live_paragraph_edit(document, 0, 0, "new").has_value()) << c.content;
        EXPECT_EQ(page_content(document), c.expected) << c.content;
    }
}

TEST(LiveParagraphEdit, TextTheFontCannotShowGoesToTheStandardFontAndBack) {
    // F1 has codes for "H" and "i" only.
    cos::Document document = page_with(
        "BT /F1 10.123456 Tf 20 300 Td (Hi) Tj ET",
        "/F1 << /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Times-Bold /FirstChar 72 /LastChar "
        "105 /Widths [700 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 280] "
        "/Encoding << /Differences [72 /H 105 /i] >> >>");
    // None of "B", "y" and "e" has a code in F1, so the edit turns to the standard font that
    // matches the name Times-Bold.
    ASSERT_TRUE(apply_live_paragraph_edit(document, 0, 0, "Bye").has_value());
    // The size comes from the page's Tf and is rounded when written, 10.123456 to 10.1235, both
    // for the substitute and for the return to F1. The original Tf before the splice keeps its
    // digits.
    EXPECT_EQ(page_content(document),
              "BT /F1 10.123456 Tf 20 300 Td /TSEdTimesBold 10.1235 Tf\n(Bye) Tj\n/F1 10.1235 "
              "Tf\n ET");
    // The content alone doesn't show that the new name can be resolved, so the font is looked up
    // through the page's resources as a viewer would do.
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const auto resources = cos::resolve_dict(document, *cos::dict_get(page.dict, "Resources"));
    const auto fonts = cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
    const auto font = cos::resolve_dict(document, *cos::dict_get(*fonts, "TSEdTimesBold"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(cos::dict_get_name(*font, "BaseFont"), "Times-Bold");
    EXPECT_EQ(cos::dict_get_name(*font, "Encoding"), "WinAnsiEncoding");
}

TEST(LiveParagraphEdit, RefusalsLeaveThePageAsItWas) {
    struct Case {
        std::string_view content;
        std::size_t paragraph;
        std::string_view text;
        std::string_view message;
    };
    const Case cases[] = {
        {"BT /F1 12 Tf 20 300 Td (a) Tj ET", 1, "x", "page 1 has no line 2"},
        {"BT 7 Tr /F1 12 Tf 20 300 Td (a) Tj ET", 0, "x",
         "text used as a clipping path cannot be edited: its glyphs mask the artwork behind them"},
        {"BT /F1 12 Tf 20 300 Td (a) Tj ET", 0, "\xe2\x82\xac\xe3\x81\x82",
         "this text needs Tessolan's Japanese fallback font"},
    };
    for (const Case& c : cases) {
        cos::Document document = page_with(c.content);
        const auto result = apply_live_paragraph_edit(document, 0, c.paragraph, c.text);
        ASSERT_FALSE(result.has_value()) << c.content;
        // Only the beginning is compared, so a message may go on after the expected words.
        EXPECT_TRUE(result.error().message().starts_with(c.message)) << result.error().message();
        // The content must be the original byte for byte, which shows that a refused edit wrote
        // nothing to it.
        EXPECT_EQ(page_content(document), c.content);
    }
}

TEST(DuplicateParagraphOps, FindsOverprintedAndInvisibleCopiesOnly) {
    // Paragraph 0 is the target; the others are tested against it.
    const std::string content =
        "BT /F1 20 Tf 20 300 Td (Bold) Tj ET "
        "BT /F1 20 Tf 20.4 300.3 Td (Bold) Tj ET "   // overprinted: removed
        "BT 3 Tr /F1 20 Tf 20 300 Td (Blod) Tj ET "  // invisible layer: removed
        "BT /F1 20 Tf 20 307 Td (Bold) Tj ET "       // beyond 0.3 x size across: kept
        "BT /F1 14 Tf 20 300 Td (Bold) Tj ET "       // size ratio 0.7: kept
        "BT /F1 20 Tf 45 300 Td (Bold) Tj ET";       // half the box or less: kept
    cos::Document document = page_with(content);
    const auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    // Each BT ... ET has to be read as a paragraph of its own, or the indices compared below would
    // mean something else.
    ASSERT_EQ(paragraphs->size(), 6u);
    const auto ops = duplicate_paragraph_ops(*paragraphs, std::span(paragraphs->data(), 1));
    // The result holds operation indices, so they are traced back to the paragraphs that own them.
    // Paragraph 0 appears because a target's own operations are part of the result.
    std::set<std::size_t> owners;
    for (std::size_t i = 0; i < paragraphs->size(); ++i) {
        for (std::size_t op : (*paragraphs)[i].ops) {
            if (ops.contains(op)) owners.insert(i);
        }
    }
    EXPECT_EQ(owners, (std::set<std::size_t>{0, 1, 2}));
}

TEST(LastFontSizeBefore, TakesTheNearestTfOnly) {
    const std::string text = "/F1 12 Tf /F2 /x Tf (a) Tj /F3 9 Tf";
    const auto parsed = content::parse_content(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), {});
    // The text has four operations, 0 to 3, and the given index is not searched. Index 1 sees just
    // the first Tf. Index 3 meets the second Tf first and gives nothing rather than going back to
    // 12. Index 4 is the end of the list.
    EXPECT_EQ(last_font_size_before(parsed.operations, 0), std::nullopt);
    EXPECT_EQ(last_font_size_before(parsed.operations, 1), 12.0);
    EXPECT_EQ(last_font_size_before(parsed.operations, 3), std::nullopt);  // F2's size is a name
    EXPECT_EQ(last_font_size_before(parsed.operations, 4), 9.0);
}

}  // namespace
}  // namespace ts::edit
