// One word changed in pages where edits used to go wrong (a subset font
// without a space, two columns, an indented first line, black text): poppler
// and MuPDF read the page back with only that word different, no line runs
// past its paragraph or the page, and the page outside the edited lines is
// the same pixel for pixel.
#include <gtest/gtest.h>

#include <sstream>

#include "cos/testing/save_oracle.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/source_font.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"
#include "edit/text_regions.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/testing/builtin_encoding_font.hpp"

namespace ts::edit {
namespace {

using testing::font_file;
using testing::pixels_changed_outside;
using testing::saved_bytes;

constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// DejaVu Sans as a subset that left out the space: code 32 has width 0, as
// in the fonts TeX embeds.
std::string subset_without_space() {
    const std::vector<std::uint8_t> program = font_file(kDejaVu);
    std::string widths = "0 ";
    // Codes 33 to 126 follow the 0 for code 32, which makes 95 widths, as /FirstChar 32 and
    // /LastChar 126 demand. The advance is scaled by 1000 to the units of /Widths, so 0.6 is
    // written as 600; a character without an outline gets 0.
    for (char32_t c = 33; c <= 126; ++c) {
        const auto outline = fonts::char_glyph_outline(program, c);
        widths += fmt::format("{} ", outline ? std::lround(outline->advance * 1000) : 0);
    }
    // The descriptor is named by number, so this font works only in a file whose object 6 is that
    // descriptor, as page_file lays it out.
    return fmt::format(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 "
        "/LastChar 126 /Widths [{}] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
        widths);
}

constexpr std::string_view kHelvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// A 300 by 400 page drawing `content` with /F1 (`font`) and /F2
// (Helvetica), and a grey square that no edit may touch.
cos::Bytes page_file(std::string_view font, std::string_view content) {
    const std::vector<std::uint8_t> program = font_file(kDejaVu);
    const std::string data(program.begin(), program.end());
    // The q and Q keep the grey fill from reaching the content that follows, which would otherwise
    // be painted in 0.8 grey and missed by inked_words.
    const std::string page_content = fmt::format("q 0.8 g 250 20 30 30 re f Q\n{}", content);
    // The order fixes the object numbers: font is 4, Helvetica 5, the descriptor 6, the font
    // program 7 and the content 8. The descriptor and the program are written even when /F1 is a
    // font that does not use them.
    const std::string text = testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Resources << /Font << /F1 4 0 R "
        "/F2 5 0 R >> >> /Contents 8 0 R >>",
        std::string(font),
        std::string(kHelvetica),
        "<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /FontBBox [-1021 -463 "
        "1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 "
        "/FontFile2 7 0 R >>",
        testing::stream_body(fmt::format("/Length1 {}", data.size()), data),
        testing::stream_body("", page_content),
    });
    return cos::testing::bytes_of(text);
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    // Splitting at any white space makes the comparison blind to where a reader breaks lines, so a
    // word that wraps after an edit does not count as a change.
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string pdftotext(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto result = cos::testing::run_command("pdftotext -q " + temp.path().string() + " -");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

// The words of `before` with the one word `from` made `to`.
std::vector<std::string> with_word_changed(std::vector<std::string> words, std::string_view from,
                                           std::string_view to) {
    // Only the first word that matches whole is changed, so a case needs a word that stands
    // between white space and first occurs in the region edited.
    const auto at = std::ranges::find(words, from);
    EXPECT_NE(at, words.end()) << from;
    if (at != words.end()) *at = to;
    return words;
}

constexpr std::string_view kHelveticaBold =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";

// The font and the content are owned strings because some cases assemble them at run time; the
// views point at literals.
struct FaultCase {
    std::string_view name;
    std::string f1;  // the font /F1
    std::string content;
    std::string_view region_text;  // the start of the region edited
    std::string_view from, to;     // the word changed
};

// Three lines of a Helvetica paragraph at `x`, the first indented by
// `indent`, 12 points apart from y = 350.
std::string column(double x, double indent, const std::array<std::string_view, 3>& lines) {
    std::string out;
    // With x 20 and indent 30 the lines start at 50, 20 and 20, on baselines 350, 338 and 326.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += fmt::format("BT /F2 10 Tf {} {} Td ({}) Tj ET\n", x + (i == 0 ? indent : 0),
                           350 - 12 * static_cast<double>(i), lines[i]);
    }
    return out;
}

std::vector<FaultCase> fault_cases() {
    // In a TJ array a negative number moves the next piece to the right by thousandths of the font
    // size: -318 at 12 points opens a gap of about 3.8 points with no space character, and -1000
    // at 10 points puts 10 points between the dots. The two columns share their baselines, so only
    // the horizontal gap tells them apart. Where /F1 is Helvetica-Bold, one word changes font in
    // the middle of the first line.
    return {
        {"subset font without a space", subset_without_space(),
         "BT /F1 12 Tf 30 300 Td [(Hello)-318(brave)-318(new)-318(world)] TJ ET", "Hello", "brave",
         "bright"},
        {"characters the subset font lacks", subset_without_space(),
         "BT /F1 12 Tf 30 300 Td [(Hello)-318(brave)-318(new)-318(world)] TJ ET", "Hello", "brave",
         "br\xC3\xA1v\xC3\xA9"},
        {"a table of contents", std::string(kHelvetica),
         "BT /F2 10 Tf 20 350 Td (1 Introduction) Tj ET\n"
         "BT /F2 10 Tf 100 350 Td [(.)-1000(.)-1000(.)-1000(.)-1000(.)-1000(.)] TJ ET\n"
         "BT /F2 10 Tf 250 350 Td (1) Tj ET\n"
         "BT /F2 10 Tf 20 338 Td (2 Getting started) Tj ET\n"
         "BT /F2 10 Tf 120 338 Td [(.)-1000(.)-1000(.)-1000(.)-1000] TJ ET\n"
         "BT /F2 10 Tf 250 338 Td (3) Tj ET",
         "1 Intro", "Introduction", "Overview"},
        {"two columns", std::string(kHelvetica),
         column(20, 0, {"Left column words one", "and more words that", "end the left one."}) +
             column(160, 0, {"Right column words two", "stay just as they are", "in this column."}),
         "Left", "more", "plenty"},
        {"indented first line", std::string(kHelvetica),
         column(20, 30, {"An indented first line", "of a paragraph that goes", "on to its end."}),
         "An", "first", "outstandingly"},
        {"indented first line in two fonts", std::string(kHelveticaBold),
         "BT /F2 10 Tf 50 350 Td (An indented ) Tj /F1 10 Tf (first) Tj /F2 10 Tf ( line) Tj ET\n"
         "BT /F2 10 Tf 20 338 Td (of a paragraph that goes) Tj ET\n"
         "BT /F2 10 Tf 20 326 Td (on to its end.) Tj ET",
         "An", "line", "lineups"},
        {"a wrapped word ahead of the lines kept", std::string(kHelveticaBold),
         "BT /F2 10 Tf 20 350 Td (Some words in ) Tj /F1 10 Tf (bold) Tj /F2 10 Tf ( and a) Tj ET\n"
         "BT /F2 10 Tf 20 338 Td (plain line that goes on) Tj ET\n"
         "BT /F2 10 Tf 20 326 Td (to its very end.) Tj ET",
         "Some", "words", "wordings"},
        {"a slightly longer word in a full line", std::string(kHelveticaBold),
         "BT /F2 10 Tf 20 350 Td (Full lines of a ) Tj /F1 10 Tf (justified) Tj /F2 10 Tf ( text) "
         "Tj "
         "ET\n"
         "BT /F2 10 Tf 20 338 Td (where every line runs) Tj ET\n"
         "BT /F2 10 Tf 20 326 Td (to the right edge.) Tj ET\n"
         "BT /F2 14 Tf 20 314 Td (Next heading) Tj ET",
         "Full", "lines", "linesx"},
        {"black text", std::string(kHelvetica),
         "0 0 0 rg " + column(20, 0, {"Black words on white", "paper stay black", "after edits."}),
         "Black", "paper", "sheets"},
    };
}

std::optional<std::size_t> region_starting(const std::vector<TextRegion>& regions,
                                           std::string_view start) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].joined_text.starts_with(start)) return i;
    }
    return std::nullopt;
}

TEST(ParagraphEditFaults, OnlyTheChangedWordDiffersAndTheRestOfThePageStays) {
    for (const FaultCase& c : fault_cases()) {
        SCOPED_TRACE(c.name);
        const cos::Bytes before = page_file(c.f1, c.content);
        cos::Document document = testing::open_pdf(cos::testing::text_of(before));
        // These regions are the measure for the page after the edit. old_region refers into this
        // vector, not into the document being changed.
        const auto old_regions = read_text_regions(document, 0);
        ASSERT_TRUE(old_regions.has_value());
        const auto index = region_starting(*old_regions, c.region_text);
        ASSERT_TRUE(index.has_value());
        const TextRegion& old_region = (*old_regions)[*index];
        // As the editor gives it: the lines apart.
        std::string text = old_region.text;
        // The edit takes the region's whole text, so the new word is put in place and the other
        // characters, line breaks included, are passed back as read.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, c.from.size(), c.to);

        const auto done = edit_paragraph_text(document, 0, *index, text, {});
        ASSERT_TRUE(done.has_value()) << done.error().message();
        const cos::Bytes after = saved_bytes(document);
        EXPECT_EQ(cos::testing::qpdf_check(after).exit_code, 0);

        // Each reader is compared with its own reading of the page before the edit, so differences
        // between the two in word order do not matter.
        EXPECT_EQ(words_of(pdftotext(after)),
                  with_word_changed(words_of(pdftotext(before)), c.from, c.to));
        EXPECT_EQ(words_of(testing::mupdf_page_text(after, 0)),
                  with_word_changed(words_of(testing::mupdf_page_text(before, 0)), c.from, c.to));

        const auto new_regions = read_text_regions(document, 0);
        ASSERT_TRUE(new_regions.has_value());
        // The area allowed to change starts as the old box, which covers ink that was removed. New
        // boxes join it only for regions whose text is not found among the old ones, so an
        // unedited region that moved would still count as changed pixels.
        std::vector<cos::Rect> edited{old_region.bbox};
        for (const TextRegion& region : *new_regions) {
            const bool untouched = std::ranges::any_of(*old_regions, [&](const TextRegion& old) {
                return old.joined_text == region.joined_text;
            });
            if (untouched) continue;
            edited.push_back(region.bbox);
            // A paragraph of one line may grow to the page's margin; one
            // of several lines keeps its right edge.
            const double right = old_region.lines.size() == 1 ? 300.0 - 36 : old_region.bbox.x1;
            EXPECT_LE(region.bbox.x1, right + 0.5) << region.joined_text;
            EXPECT_GE(region.bbox.x0, old_region.bbox.x0 - 0.5) << region.joined_text;
            EXPECT_EQ(region.colour, old_region.colour);
        }
        EXPECT_EQ(pixels_changed_outside(before, after, edited), 0u);
    }
}

// The runs of inked columns in the rows from `top` to `bottom` (points from
// the page's top) that more than `gap` points of blank columns part, at two
// pixels a point: the words of a line as a reader's eye finds them.
std::size_t inked_words(const cos::Bytes& file, double top, double bottom, double gap) {
    // At two pixels a point, a band from 88 to 102 becomes pixel rows 176 to 203. Text at y 300 on
    // the 400 point page has its baseline 100 points from the top, inside that band.
    const auto raster = testing::MupdfReference(file).render(0, 2);
    std::size_t words = 0;
    int blank = 0;
    bool in_word = false;
    for (int x = 0; x < raster.width; ++x) {
        bool inked = false;
        for (int y = static_cast<int>(2 * top); y < static_cast<int>(2 * bottom); ++y) {
            const std::uint8_t* p =
                &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            // A pixel counts as ink only when all three channels are below half, which drops the
            // pale edges of letters and anything as light as the 0.8 grey square.
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) inked = true;
        }
        if (inked) {
            // A new word starts at the first ink, or after more than 2 * gap blank columns. With a
            // gap of 3 that means at least 7 pixels, and the 3.8 points of a -318 at 12 points
            // give about 7.6. Narrower breaks between letters stay inside the word.
            if (!in_word || blank > 2 * gap) ++words;
            in_word = true;
            blank = 0;
        } else {
            ++blank;
        }
    }
    return words;
}

TEST(ParagraphEditFaults, ASubsetFontWithoutASpaceKeepsTheGapsBetweenWords) {
    const cos::Bytes before = page_file(
        subset_without_space(), "BT /F1 12 Tf 30 300 Td [(Hello)-318(brave)-318(world)] TJ ET");
    // Checks the measuring itself first: if the three words could not be told apart here, the
    // count after the edit would prove nothing.
    ASSERT_EQ(inked_words(before, 88, 102, 3), 3u);
    cos::Document document = testing::open_pdf(cos::testing::text_of(before));
    const auto done = edit_paragraph_text(document, 0, 0, "Hello bright new world", {});
    ASSERT_TRUE(done.has_value()) << done.error().message();
    EXPECT_EQ(done->value_or(""), kWordGapNote);
    EXPECT_EQ(inked_words(saved_bytes(document), 88, 102, 3), 4u);
}

// Only the characters the paragraph's font lacks go to another font: the
// rest stays in the paragraph's own, and the note names them.
TEST(ParagraphEditFaults, OnlyTheCharactersTheFontLacksAreSetInAnotherFont) {
    const cos::Bytes before = page_file(
        subset_without_space(), "BT /F1 12 Tf 30 300 Td [(Hello)-318(brave)-318(world)] TJ ET");
    cos::Document document = testing::open_pdf(cos::testing::text_of(before));
    // The escapes are the UTF-8 bytes of the two accented letters. A hex escape runs on as long as
    // hex digits follow, so here the v and the space end them.
    const auto done = edit_paragraph_text(document, 0, 0, "Hello br\xC3\xA1v\xC3\xA9 world", {});
    ASSERT_TRUE(done.has_value()) << done.error().message();
    EXPECT_EQ(done->value_or(""),
              "\xC3\xA1 \xC3\xA9 written in Helvetica: the paragraph's font cannot show them");
    const auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    std::string in_own_font;
    for (const Paragraph& p : *paragraphs)
        if (p.font_resource == "F1") in_own_font += p.text;
    EXPECT_EQ(in_own_font.find("\xC3\xA1"), std::string::npos) << in_own_font;
    // The edited word is looked for as br and v, because the accented letters after each of them
    // are set in the other font.
    for (const std::string_view word : {"Hello", "br", "v", "world"})
        EXPECT_NE(in_own_font.find(word), std::string::npos) << word << " in " << in_own_font;
    // Still three words: the changes of font inside the middle word must not open a gap wider than
    // 3 points.
    EXPECT_EQ(inked_words(saved_bytes(document), 88, 102, 3), 3u);
}

TEST(ParagraphEditFaults, ALigatureOfTheFontsBuiltInEncodingReadsAsItsLetters) {
    // The doubled backslash leaves \016 for the PDF string, where it is the single code 14. That
    // one glyph stands for ffi, so E, the glyph and cient must read as Efficient.
    const std::vector<std::uint8_t> file =
        fonts::testing::builtin_encoding_page("BT /F1 24 Tf 40 100 Td (E\\016cient fit) Tj ET");
    const cos::Document document = testing::open_pdf(std::string(file.begin(), file.end()));
    const auto regions = read_text_regions(document, 0);
    ASSERT_TRUE(regions.has_value());
    ASSERT_EQ(regions->size(), 1u);
    EXPECT_EQ(regions->front().joined_text, "Efficient fit");
}

}  // namespace
}  // namespace ts::edit
