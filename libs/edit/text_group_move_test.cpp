// Moving selected text regions by wrapping their showing operations, and
// the writing-mode walk through a font's CMaps.
#include "edit/text_group_move.hpp"

#include <gtest/gtest.h>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// Page 3 draws content 4 with font /F1 (object 5, of the given entries).
cos::Document moved_text_page(std::string_view content,
                        std::string_view font = "/Type /Font /Subtype /Type1 /BaseFont /Helvetica",
                        std::vector<std::string> extra = {}) {
    // The position in the list gives the object number, starting at 1: the content is object 4 and
    // the font object 5, so the first of `extra` becomes object 6.
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R "
        ">> >> /Contents 4 0 R >>",
        stream_body("", content),
        fmt::format("<< {} >>", font),
    };
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return open_pdf(pdf_of(bodies));
}

// Reads just the first content stream of the first page, which is enough because these pages have
// one.
std::string moved_page_text(const cos::Document& document) {
    return testing::decoded(document, testing::contents_of(document, 0).at(0));
}

// Moves region 0 and returns either the new content or the message behind "error: ", so that one
// table can hold successes and refusals alike.
std::string moved_text(std::string_view content, double dx, double dy) {
    cos::Document document = moved_text_page(content);
    // A named variable, since the span of one region needs an address to point at.
    const std::uint64_t first = 0;
    auto moved = move_text_in_selection(document, 0, std::span(&first, 1), dx, dy);
    if (!moved) return "error: " + moved.error().message();
    return moved_page_text(document);
}

TEST(MoveTextInSelection, WrapsShowingOperations) {
    struct Case {
        const char* what;
        const char* content;
        double dx, dy;
        const char* expected;
    };
    // At size 10 a move of 10 along the line is -1000 thousandths, and +1000 takes it back. 50 Tz
    // halves the advance and so doubles the number to 2000. No case sets a rise beforehand, so the
    // move of 5 writes "5 Ts" and restores "0 Ts". The space before ET is the original one, kept
    // after the newline that ends the last written operation.
    const Case cases[] = {
        {"along the line", "BT /F1 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 10, 0,
         "BT /F1 10 Tf 1 0 0 1 20 100 Tm [-1000] TJ\n(Hi) Tj\n[1000] TJ\n ET"},
        {"across the line", "BT /F1 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 0, 5,
         "BT /F1 10 Tf 1 0 0 1 20 100 Tm 5 Ts\n(Hi) Tj\n0 Ts\n ET"},
        {"rotated text moved up", "BT /F1 10 Tf 0 1 -1 0 20 100 Tm (Hi) Tj ET", 0, 10,
         "BT /F1 10 Tf 0 1 -1 0 20 100 Tm [-1000] TJ\n(Hi) Tj\n[1000] TJ\n ET"},
        {"scaled by Tz", "BT /F1 10 Tf 50 Tz 1 0 0 1 20 100 Tm (Hi) Tj ET", 10, 0,
         "BT /F1 10 Tf 50 Tz 1 0 0 1 20 100 Tm [-2000] TJ\n(Hi) Tj\n[2000] TJ\n ET"},
        {"apostrophe", "BT /F1 10 Tf 12 TL 1 0 0 1 20 100 Tm (Hi) ' ET", 0, 5,
         "BT /F1 10 Tf 12 TL 1 0 0 1 20 100 Tm T*\n5 Ts\n(Hi) Tj\n0 Ts\n ET"},
        {"double quote", "BT /F1 10 Tf 12 TL 1 0 0 1 20 100 Tm 1 2 (Hi) \" ET", 0, 5,
         "BT /F1 10 Tf 12 TL 1 0 0 1 20 100 Tm 1 Tw\n2 Tc\nT*\n5 Ts\n(Hi) Tj\n0 Ts\n ET"},
        {"invisible text moves", "BT 3 Tr /F1 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 0, 5,
         "BT 3 Tr /F1 10 Tf 1 0 0 1 20 100 Tm 5 Ts\n(Hi) Tj\n0 Ts\n ET"},
        {"ActualText span",
         "BT /F1 10 Tf 1 0 0 1 20 100 Tm /Span << /ActualText (x) >> BDC (Hi) Tj EMC ET", 0, 5,
         "BT /F1 10 Tf 1 0 0 1 20 100 Tm /Span << /ActualText (x) >> BDC 5 Ts\n(Hi) Tj\n0 Ts\n EMC "
         "ET"},
        {"clipping text", "BT 7 Tr /F1 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 0, 5,
         "error: text used as a clipping path cannot be moved in a group"},
        {"no horizontal advance", "BT /F1 0 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 5, 0,
         "error: a selected paragraph has no horizontal advance"},
        {"no font", "BT /F9 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET", 0, 5,
         "error: a selected paragraph has no font"},
    };
    for (const Case& c : cases) EXPECT_EQ(moved_text(c.content, c.dx, c.dy), c.expected) << c.what;
}

// Region 0 exists and region 1 does not. The valid one must not be moved on its own, so the saved
// file is compared with its state before the call.
TEST(MoveTextInSelection, RefusesRegionsThatNoLongerExist) {
    cos::Document document = moved_text_page("BT /F1 10 Tf 1 0 0 1 20 100 Tm (Hi) Tj ET");
    const std::string before = testing::saved_text(document);
    // The missing index comes second, after a region that could be moved has already been
    // accepted.
    const std::vector<std::uint64_t> selection{0, 1};
    auto moved = move_text_in_selection(document, 0, selection, 5, 0);
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error().message(), "a selected paragraph no longer exists");
    EXPECT_EQ(testing::saved_text(document), before);
    // An empty selection reads nothing, so not even a missing page fails.
    EXPECT_TRUE(move_text_in_selection(document, 7, {}, 5, 0).has_value());
}

// The mode comes from the name Identity-V alone. The /ToUnicode stream, object 6, maps code 0001
// to 0048, the letter H, which gives the shown string readable text.
TEST(MoveTextInSelection, VerticalTextIsRefused) {
    cos::Document document =
        moved_text_page("BT /F1 10 Tf 1 0 0 1 20 100 Tm <0001> Tj ET",
                  "/Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-V /DescendantFonts "
                  "[<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry "
                  "(Adobe) /Ordering (Identity) /Supplement 0 >> >>] /ToUnicode 6 0 R",
                  {stream_body("",
                               "begincmap 1 begincodespacerange <0000> <FFFF> "
                               "endcodespacerange 1 beginbfchar <0001> <0048> endbfchar "
                               "endcmap")});
    const std::uint64_t first = 0;
    auto moved = move_text_in_selection(document, 0, std::span(&first, 1), 5, 0);
    // Stops the test if the move succeeded, as there would be no error to read below.
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error().message(), "vertical text cannot be moved in a group");
}

// The writing mode of font 5 in a file whose objects from 6 on are CMaps.
std::string writing_mode(std::string_view encoding, std::vector<std::string> cmaps,
                         std::string_view subtype = "Type0") {
    // The page content is empty because only the font dictionary is examined; the CMaps become
    // objects 6 and up, which is what "6 0 R" in the tables refers to.
    const cos::Document document = moved_text_page(
        "", fmt::format("/Type /Font /Subtype /{} /BaseFont /X /Encoding {}", subtype, encoding),
        std::move(cmaps));
    const auto font = cos::resolve_dict(document, cos::Object(cos::Reference{5, 0}));
    auto vertical = font_is_vertical(document, *font);
    // Errors are returned as plain text, so the expected column holds either a mode or a message.
    if (!vertical) return vertical.error().message();
    return *vertical ? "vertical" : "horizontal";
}

// CMap objects 6, 7, ... each leaving the mode open and linking to the next;
// the last links to `last`.
std::vector<std::string> cmap_chain(int count, std::string_view last) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        // Object 6 + i links to object 7 + i. With a count of 3, object 6 links to 7, 7 to 8, and
        // 8 to `last`.
        const std::string next = i + 1 < count ? fmt::format("{} 0 R", 7 + i) : std::string(last);
        // An empty `last` leaves the final dictionary without a link, which ends the chain. The
        // body neither defines WMode nor uses another CMap, so it leaves the mode open.
        out.push_back(stream_body(next.empty() ? "" : "/UseCMap " + next, "begincmap endcmap"));
    }
    return out;
}

TEST(FontWritingMode, FollowsTheEncodingChain) {
    struct Case {
        const char* what;
        std::string encoding;
        std::vector<std::string> cmaps;
        const char* expected;
    };
    // The chain cases sit on both sides of the depth limit. Seven open streams, objects 6 to 12,
    // bring the count to 7, and the name or the end after them is still reached. The eighth brings
    // it to 8 and fails, although it has no further link. The cyclic case fails earlier, on
    // meeting object 6 a second time. The encoding "6" is a direct number, which is neither name,
    // reference nor stream.
    const Case cases[] = {
        {"Identity-H", "/Identity-H", {}, "horizontal"},
        {"Identity-V", "/Identity-V", {}, "vertical"},
        {"just -V", "/V", {}, "horizontal"},
        {"WMode entry", "6 0 R", {stream_body("/WMode 1", "")}, "vertical"},
        {"WMode real", "6 0 R", {stream_body("/WMode 1.0", "")}, "vertical"},
        {"WMode 2", "6 0 R", {stream_body("/WMode 2", "")}, "the text writing mode is invalid"},
        {"WMode defined", "6 0 R", {stream_body("", "/WMode 1 def")}, "vertical"},
        {"last definition wins",
         "6 0 R",
         {stream_body("", "/WMode 1 def /WMode 0 def")},
         "horizontal"},
        {"definition without value",
         "6 0 R",
         {stream_body("", "/WMode def")},
         "the text writing mode is invalid"},
        {"usecmap operator", "6 0 R", {stream_body("", "/Identity-V usecmap")}, "vertical"},
        {"cyclic", "6 0 R", {stream_body("/UseCMap 6 0 R", "")}, "the text encoding is cyclic"},
        {"seven open then a name", "6 0 R", cmap_chain(7, "/Identity-V"), "vertical"},
        {"seven open then nothing", "6 0 R", cmap_chain(7, ""), "horizontal"},
        {"eight open", "6 0 R", cmap_chain(8, ""), "the text encoding is nested too deeply"},
        {"a number", "6", {}, "the text encoding is invalid"},
        {"undecodable",
         "6 0 R",
         {stream_body("/Filter /NoSuchFilter", "x")},
         "the text encoding cannot be decoded within its size limit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writing_mode(c.encoding, c.cmaps), c.expected) << c.what;
    }
    // The subtype is tested before the encoding is read, so even a vertical encoding name has no
    // effect on a Type1 font.
    EXPECT_EQ(writing_mode("/Identity-V", {}, "Type1"), "horizontal");
}

}  // namespace
}  // namespace ts::edit
