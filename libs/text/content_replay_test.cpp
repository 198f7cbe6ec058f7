// Our content reader beside MuPDF's interpreter: it reads numbers to the
// floats MuPDF reads, the contents it takes are captured exactly as MuPDF's
// interpreter captures them, and what it declines, or fails on part-way,
// goes to MuPDF's interpreter whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/content_ops.hpp"
#include "text/testing/benchmark_pages.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/random_pages.hpp"
#include "text/testing/text_page_runner.hpp"

namespace ts::text::content_replay_test {
namespace {

using fixtures::digest_of;
using fixtures::Lcg;

// Only the verdict is kept; the operations read are dropped on return. No resources are passed in,
// so a name such as /F1 is accepted here whether or not a page defines it.
bool reads(std::string_view content) {
    ContentOperations ops;
    return read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
}

// The first page's decoded content, as MuPDF joins it.
std::string first_page_content(const std::vector<std::uint8_t>& pdf) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::string out;
    fz_stream* file = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    fz_stream* content = nullptr;
    fz_buffer* bytes = nullptr;
    fz_try(ctx) {
        file = fz_open_memory(ctx, pdf.data(), pdf.size());
        doc = pdf_open_document_with_stream(ctx, file);
        page = pdf_load_page(ctx, doc, 0);
        // A page's contents may be one stream or an array of them; this call presents either as
        // one continuous stream.
        content = pdf_open_contents_stream(ctx, doc, pdf_page_contents(ctx, page));
        bytes = fz_read_all(ctx, content, 0);
        // Copied by length, since content may hold zero bytes, and copied here because the buffer
        // is dropped below.
        out.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    }
    // Runs after success and failure alike.
    fz_always(ctx) {
        fz_drop_buffer(ctx, bytes);
        fz_drop_stream(ctx, content);
        // `super` is the fz_page inside the pdf_page; the test keeps a page that was not loaded
        // from being dereferenced.
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, file);
    }
    // Failure comes back as an empty string, so a caller has to check for that before using the
    // result.
    fz_catch(ctx) { out.clear(); }
    // Last, because each drop above still needs the context.
    fz_drop_context(ctx);
    return out;
}

// The number our reader reads from `text` as an operand.
float number_read(const std::string& text) {
    ContentOperations ops;
    // `w` takes exactly one number, so the text becomes a complete operation that leaves no
    // operand over.
    const std::string content = text + " w";
    const bool read = read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
    EXPECT_TRUE(read) << text;
    // A refused text, or one giving other than one number, yields NaN, whose bits equal those of
    // no finite float, so the caller's comparison fails as well.
    return read && ops.numbers.size() == 1 ? ops.numbers[0] : std::nanf("");
}

// Digits are independent, so leading zeros occur; a count of 0 gives an empty string.
std::string digits_of(Lcg& rng, std::size_t count) {
    std::string out;
    for (std::size_t d = 0; d < count; ++d) out += static_cast<char>('0' + rng.below(10));
    return out;
}

// Comparisons are on bit patterns, because == would accept 0.0 for -0.0. The integer `-0` is
// expected as plain 0, as stoi gives it, while the real `-0.0` must match fz_atof bit for bit.
TEST(ContentNumbers, ReadToTheFloatsMupdfReads) {
    // Several of these sit around 2^24 = 16777216, beyond which a float no longer holds every
    // integer: 16777215.0, 16777216.5, and the digits 16777215 again with the point moved in
    // 1677721.5 and 0.0000000016777215.
    std::vector<std::string> reals = {"0.0",
                                      "-0.0",
                                      ".5",
                                      "5.",
                                      "-.5",
                                      "0.1",
                                      "3.4028235",
                                      "1980.00",
                                      "-273.15",
                                      "16777216.5",
                                      "0.3000000119209289",
                                      "123456789.123456789",
                                      "0.000000000000000000000001",
                                      "2147483647.9999999",
                                      "1.00000005960464477539",
                                      "-99999999999999999.5",
                                      "16777215.0",
                                      "1677721.5",
                                      "0.0000000016777215"};
    Lcg rng;
    // Decimals of up to 7 digits, the common case, with points anywhere and
    // leading and trailing zeros; then decimals of up to 22 digits.
    for (int k = 0; k < 400000; ++k) {
        const std::size_t count = 1 + rng.below(7);
        // Up to two zeros go in front and, in some of the texts, up to three behind, so the string
        // can reach 12 digits though at most 7 were drawn at random.
        std::string digits = std::string(rng.below(3), '0') + digits_of(rng, count) +
                             std::string(rng.chance(30) ? rng.below(4) : 0, '0');
        // The place is counted from the right end, 0 to 10 and never past the first digit. With
        // "0123", 3 gives "0.123", 0 gives "0123." and 4 gives ".0123".
        const std::size_t point = rng.below(std::min<std::size_t>(digits.size(), 10) + 1);
        digits.insert(digits.size() - point, ".");
        reals.push_back((rng.chance(30) ? "-" : "") + digits);
    }
    for (int k = 0; k < 100000; ++k) {
        const std::string whole = digits_of(rng, rng.below(11));
        // With no whole part the fraction gets at least one digit, because a lone point is not a
        // number our reader takes. Otherwise either side of the point may be empty.
        const std::string fraction = digits_of(rng, (whole.empty() ? 1 : 0) + rng.below(12));
        reals.push_back((rng.chance(30) ? "-" : "") + whole + "." + fraction);
    }
    // Asserts stop at the first mismatch, which keeps a systematic error from printing half a
    // million failures.
    for (const std::string& text : reals) {
        const float ours = number_read(text), theirs = fz_atof(text.c_str());
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(theirs))
            << text << ": " << ours << " against " << theirs;
    }
    // Integers as integers, exact up to 7 digits; longer ones are left to
    // MuPDF.
    for (const char* text : {"0", "-0", "007", "9999999", "-1234567"})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(number_read(text)),
                  std::bit_cast<std::uint32_t>(static_cast<float>(std::stoi(text))))
            << text;
    // 16777217 is 2^24 + 1, the first integer a float cannot hold. It has eight digits, one more
    // than our reader takes.
    EXPECT_FALSE(reads("16777217 w"));
}

TEST(ContentOperations, TakesThePlainForms) {
    // 32 components is the most that one colour operator may have; the next test shows 33 being
    // declined.
    const std::string colours = [] {
        std::string out;
        for (int k = 0; k < 32; ++k) out += "0.5 ";
        return out + "sc";
    }();
    // Each string is a whole content, so it closes what it opens: q with Q, BT with ET, BDC or BMC
    // with EMC. The empty content and a bare comment are accepted too.
    const char* const plain[] = {
        "",
        "% only a comment\n",
        "q 1 0 0 1 0 0 cm 0 0 10 10 re W n Q",
        "BT /F1 12 Tf 1 0 0 1 10 10 Tm [(a) -250 (b) 3 <41>] TJ T* (c) ' 1 2 (d) \" ET",
        "BT (\\(\\)\\\\\\n\\r\\t\\b\\f\\101\\0\\7x(nested)) Tj ET",
        "BT <41 42\n43 44> Tj ET",
        "/P << /MCID 3 /ActualText (x) /Lang /en /B true /R -1.5 >> BDC EMC",
        "/Artifact BMC EMC",
        "/CS0 cs 0.5 0.2 0.1 sc /DeviceGray CS 0 SC 0 0 0 1 k 1 g 1 0 0 RG",
        "[3 1] 0 d 2 w 1 J 2 j 10 M /Perceptual ri 1 i",
        "0 0 m 1 1 l 1 2 3 4 5 6 c 1 2 3 4 v 1 2 3 4 y h S s f F f* B B* b b* n",
        "BT 1 Tc 2 Tw 90 Tz 12 TL 7 Tr 1 Ts 1 2 Td 3 4 TD ET",
    };
    for (const char* content : plain) EXPECT_TRUE(reads(content)) << content;
    EXPECT_TRUE(reads(colours));
}

// Declining is no verdict on the content: many of these are valid PDF. A form that moves from this
// table to the one above also needs covering in the random comparison below, which checks that it
// is captured alike.
TEST(ContentOperations, LeavesTheRestToMupdf) {
    // One component more than the longest run accepted above.
    const std::string too_many_colours = [] {
        std::string out;
        for (int k = 0; k < 33; ++k) out += "0.5 ";
        return out + "sc";
    }();
    // `why` is printed on failure. `content` is a std::string because one case is built at run
    // time.
    struct Case {
        const char* why;
        std::string content;
    };
    // Many rows differ in one point from a form accepted above, which shows where the border runs:
    // /Artifact BMC is taken but /OC BMC is not, and \101 is the byte 65 while \777 would be 511,
    // past the 255 a byte can hold.
    const Case cases[] = {
        {"a graphics state", "/GS1 gs"},
        {"an XObject", "/Im1 Do"},
        {"an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID x EI"},
        {"a shading", "/Sh1 sh"},
        {"a pattern colour", "/P1 scn"},
        {"marked points", "/P MP"},
        {"compatibility sections", "BX EX"},
        {"a Type3 glyph's width", "0 0 d0"},
        {"an unknown operator", "1 2 foo"},
        {"a keyword of four bytes", "abcd"},
        {"a restore without a save", "Q"},
        {"a save left open", "q"},
        {"a text object left open", "BT"},
        {"nested text objects", "BT BT ET ET"},
        {"text shown outside a text object", "(a) Tj"},
        {"a path inside a text object", "BT 0 0 m ET"},
        {"too few operands", "BT 1 Td ET"},
        {"too many operands", "BT 1 2 3 Td ET"},
        {"operands in another order", "12 /F1 Tf"},
        {"operands left at the end", "1 2"},
        {"a name with an escape", "/F#31 12 Tf"},
        {"an empty name", "/ 12 Tf"},
        {"a string with a line end", "BT (a\nb) Tj ET"},
        {"a line continuation", "BT (a\\\nb) Tj ET"},
        {"an unknown escape", "BT (\\q) Tj ET"},
        {"an octal escape past a byte", "BT (\\777) Tj ET"},
        {"an odd hex string", "BT <414> Tj ET"},
        {"a hex string with other bytes", "BT <41zz> Tj ET"},
        {"an empty string shown", "BT () Tj ET"},
        {"an unclosed string", "BT (a Tj ET"},
        {"a malformed number", "1.2.3 w"},
        {"a double minus", "--1 w"},
        {"a plus sign", "+1 w"},
        {"a lone minus", "- w"},
        {"a lone point", ". w"},
        {"an integer of eight digits", "12345678 w"},
        {"a number run into letters", "12a w"},
        {"a nested array", "BT [[(a)]] TJ ET"},
        {"a name in an array", "BT [/a] TJ ET"},
        {"a string in a dash array", "[(a)] 0 d"},
        {"a reference in a dictionary", "/P << /MCID 1 0 R >> BDC EMC"},
        {"a nested dictionary", "/P << /A << >> >> BDC EMC"},
        {"properties by name", "/P /MC0 BDC EMC"},
        {"optional content", "/OC << >> BDC EMC"},
        {"optional content, unnamed", "/OC BMC EMC"},
        {"a boolean operand", "true w"},
        {"33 colour components", too_many_colours},
        {"a line cap past 2", "3 J"},
        {"a fractional line join", "0.5 j"},
        {"a render mode past 7", "BT 8 Tr ET"},
        {"braces", "{ }"},
        {"a stray bracket", "] w"},
    };
    for (const Case& c : cases) EXPECT_FALSE(reads(c.content)) << c.why;
}

// The generators below rely on these names: /F1 and /F2 as fonts, /CS0 with three components, /CS1
// with one, and /GS1 for the foreign operator. /F9 and /CS9 must stay undefined, since the
// part-way failure test depends on their absence.
const std::string kResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >> >>"
    " /ColorSpace << /CS0 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /CS1 /DeviceGray >>"
    " /ExtGState << /GS1 << /CA 0.5 /LW 2 >> >> >>";

// Writes one value in one of four spellings: 123.456 may come out as 123, 123.46, 123.456000 or
// 123.456. The integer form cuts toward zero, so -0.7 becomes 0.
std::string some_number(Lcg& rng, double lo, double hi) {
    const double value = rng.between(lo, hi);
    char text[48];
    switch (rng.below(4)) {
        case 0:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.2f", value);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%.6f", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%.9g", value);
    }
    std::string out = text;
    // Strip a leading zero now and then: ".5" as producers write it.
    if (out.size() > 2 && out[0] == '0' && out[1] == '.' && rng.chance(30)) out.erase(0, 1);
    return out;
}

// Gives a hex string about one time in five, otherwise a literal one. Both hold at least one byte,
// because showing an empty string is something our reader declines.
std::string some_string(Lcg& rng) {
    // The pieces cover escapes, balanced inner parentheses and an operator's name that must stay
    // text. \351 and the raw byte \xe9 are the same value, 233, written in two ways.
    static const char* const kPieces[] = {"a",    "Wo",    "rd",    " ",   "fi",  "\\(",  "\\)",
                                          "\\\\", "\\101", "\\351", "\\t", "(x)", "\xe9", "Tj"};
    std::string out;
    if (rng.chance(20)) {
        static const char kHex[] = "0123456789ABCDEF";
        out = "<";
        for (std::size_t k = 1 + rng.below(6); k > 0; --k) {
            // Bytes run from 0x20 to 0xFE. Each is written as two digits, 0x4A as 4 then A, so the
            // digit count stays even, as our reader requires.
            const std::size_t byte = 0x20 + rng.below(0xDF);
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            if (rng.chance(20)) out += ' ';
        }
        return out + ">";
    }
    out = "(";
    for (std::size_t k = 1 + rng.below(5); k > 0; --k)
        out += kPieces[rng.below(std::size(kPieces))];
    return out + ")";
}

// One operator of a text object.
std::string text_operator(Lcg& rng) {
    // The trailing space lets operands and operator be joined directly.
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    switch (rng.below(14)) {
        case 0:
            return (rng.chance(50) ? "/F1 " : "/F2 ") + n(-2, 30) + "Tf";
        case 1:
            return n(-50, 50) + n(-50, 50) + (rng.chance(50) ? "Td" : "TD");
        case 2:
            // The four scale and skew entries range over both signs, so text also gets mirrored,
            // slanted and squeezed.
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(0, 400) + n(0, 300) + "Tm";
        case 3:
            return "T*";
        case 4: {
            std::string array = "[";
            for (std::size_t k = 1 + rng.below(5); k > 0; --k)
                array += rng.chance(60) ? some_string(rng) : " " + n(-900, 900);
            return array + "] TJ";
        }
        case 5:
            return some_string(rng) + " '";
        case 6:
            return n(-3, 3) + n(-3, 3) + some_string(rng) + " \"";
        case 7:
            // The first draw picks Tc one time in four, with its own smaller range. Otherwise a
            // second draw chooses among Tw, TL and Ts, and the first draw's pick is not used.
            return std::vector<std::string>{"Tc", "Tw", "TL", "Ts"}[rng.below(4)] == "Tc"
                       ? n(-2, 5) + "Tc"
                       : n(-10, 20) + std::vector<std::string>{"Tw", "TL", "Ts"}[rng.below(3)];
        case 8:
            return n(-50, 200) + "Tz";
        case 9:
            // 0 to 7 are the render modes our reader takes; 8 would be declined.
            return std::to_string(rng.below(8)) + " Tr";
        case 10:
            return n(0, 1) + n(0, 1) + n(0, 1) + (rng.chance(50) ? "rg" : "RG");
        case 11:
            // The operand count follows the colour space: three for /CS0, one for /CS1.
            return rng.chance(50) ? "/CS0 cs " + n(0, 1) + n(0, 1) + n(0, 1) + "sc"
                                  : "/CS1 CS " + n(0, 1) + "SCN";
        case 12:
            // Ids run from 0 to 4, so the exclusion of 1 and 3 in the capture test drops some
            // spans and keeps others. The mark closes within the operator, so random_content need
            // not count it.
            return "/Span << /MCID " + std::to_string(rng.below(5)) + " >> BDC " +
                   some_string(rng) + " Tj EMC";
        default:
            return some_string(rng) + " Tj";
    }
}

// Operators outside text objects: the graphics state, paths and clips.
std::string graphics_operator(Lcg& rng) {
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    switch (rng.below(8)) {
        case 0:
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-100, 100) + n(-100, 100) + "cm";
        case 1:
            // As a clip the rectangle limits what follows until a Q restores the state; as a fill
            // it only paints.
            return n(0, 300) + n(0, 200) + n(1, 100) + n(1, 100) + "re " +
                   (rng.chance(50) ? "W n" : "f");
        case 2:
            return n(0, 300) + n(0, 200) + "m " + n(0, 300) + n(0, 200) + "l S";
        case 3:
            return "[" + n(1, 5) + n(1, 5) + "] " + n(0, 3) + "d " + n(0, 4) + "w";
        case 4:
            // Caps and joins stay within 0 to 2, as 3 is declined.
            return std::to_string(rng.below(3)) + " J " + std::to_string(rng.below(3)) + " j";
        case 5:
            return n(0, 1) + "g " + n(0, 1) + n(0, 1) + n(0, 1) + n(0, 1) + "K";
        case 6:
            return "/Perceptual ri " + n(0, 50) + "i " + n(1, 20) + "M";
        default:
            // The render mode is text state, which may be set outside a text object and then holds
            // for the ones after it.
            return std::to_string(rng.below(8)) + " Tr";
    }
}

// A content of a few text objects among saves, clips and marked content;
// `foreign` puts in an operator that our reader leaves to MuPDF.
std::string random_content(Lcg& rng, bool foreign) {
    std::string out;
    // Q and EMC are written only while something is open. The two counts are separate, so a save
    // may close inside a mark opened within it, and the other way round.
    int open_saves = 0, open_marks = 0;
    // Parts run from 0 to 5, so 99 means the foreign operator is never written.
    const std::size_t foreign_at = foreign ? rng.below(6) : 99;
    for (std::size_t part = 0; part < 6; ++part) {
        if (part == foreign_at) out += rng.chance(50) ? "/GS1 gs\n" : "BX /X 1 foo EX\n";
        switch (rng.below(6)) {
            case 0:
                out += "q\n";
                ++open_saves;
                break;
            case 1:
                if (open_saves > 0) {
                    out += "Q\n";
                    --open_saves;
                }
                break;
            case 2:
                // /Table gives the table exclusion something to leave out; the other form carries
                // replacement text.
                out += rng.chance(50)
                           ? "/Table << /MCID " + std::to_string(rng.below(9)) + " >> BDC\n"
                           : "/P << /ActualText " + some_string(rng) + " >> BDC\n";
                ++open_marks;
                break;
            case 3:
                if (open_marks > 0) {
                    out += "EMC\n";
                    --open_marks;
                }
                break;
            default:
                out += graphics_operator(rng) + "\n";
        }
        // Each text object sets its font and position first, so no text is shown without a font,
        // whatever a Q restored.
        out +=
            "BT /F1 10 Tf " + some_number(rng, 10, 300) + " " + some_number(rng, 10, 250) + " Td\n";
        for (std::size_t k = 1 + rng.below(12); k > 0; --k) out += text_operator(rng) + "\n";
        out += "ET\n";
    }
    // What is still open gets closed here, since our reader declines a content that ends with a
    // save open.
    for (; open_marks > 0; --open_marks) out += "EMC\n";
    for (; open_saves > 0; --open_saves) out += "Q\n";
    return out;
}

TEST(ContentReplay, CapturesExactlyAsMupdfsInterpreter) {
    Lcg rng;
    for (int seed = 0; seed < 300; ++seed) {
        // Seeds 4, 9, 14 and so on are foreign, 60 of the 300. For these the first capture has to
        // fall back to MuPDF's interpreter and still agree.
        const bool foreign = seed % 5 == 4;
        const std::string content = random_content(rng, foreign);
        // Without a foreign operator, our reader takes every content made.
        ASSERT_EQ(reads(content), !foreign) << "seed " << seed << ":\n" << content;
        TextExclusions exclusions;
        // Exclusions go by seed modulo 3: none, two ids, tables. As 3 and 5 share no factor, each
        // kind also meets foreign contents; seed 4 has the ids, seed 14 the tables.
        if (seed % 3 == 1) exclusions.excluded_mcids = {1, 3};
        if (seed % 3 == 2) exclusions.exclude_tables = true;
        const auto pdf = fixtures::make_pdf({{"/MediaBox [0 0 400 300]", kResources, content}});
        fixtures::TextPageRunner runner(pdf);
        const CapturedText ours = runner.capture(0, exclusions);
        // The final `true` makes this the reference capture, through MuPDF's interpreter; the
        // exclusions must be the same in both.
        const CapturedText mupdf = runner.capture(0, exclusions, nullptr, true);
        ASSERT_EQ(digest_of(ours), digest_of(mupdf)) << "seed " << seed << ":\n" << content;
        ASSERT_EQ(ours.glyphs, mupdf.glyphs);
    }
}

TEST(ContentReplay, AFailurePartWayGoesToMupdfWhole) {
    // Our reader takes these; the first names a font the resources lack and
    // the second a colour space, which fail only when run.
    const char* const contents[] = {
        "BT /F1 12 Tf 10 10 Td (ab) Tj /F9 12 Tf (cd) Tj ET",
        "BT /F1 12 Tf 10 10 Td (ab) Tj /CS9 cs 1 sc (cd) Tj ET",
    };
    for (const char* content : contents) {
        // Makes sure the failure comes while running: a content declined at reading would go to
        // MuPDF before anything had run, and the test would show nothing.
        ASSERT_TRUE(reads(content)) << content;
        fixtures::TextPageRunner runner(
            fixtures::make_pdf({{"/MediaBox [0 0 400 300]", kResources, content}}));
        const CapturedText ours = runner.capture(0);
        const CapturedText mupdf = runner.capture(0, {}, nullptr, true);
        EXPECT_EQ(ours.glyphs, mupdf.glyphs) << content;
        // Equality alone would also hold for two empty captures. The string (ab), shown before the
        // failing operator, accounts for the two glyphs.
        EXPECT_GE(ours.glyphs.size(), 2u) << content;  // nothing lost of what came before
    }
}

TEST(ContentReplay, TakesTheBenchmarkPages) {
    const std::vector<std::uint8_t> pages[] = {
        fixtures::dense_page(),     fixtures::word_page(false), fixtures::word_page(true),
        fixtures::scattered_page(), fixtures::rotated_page(),   fixtures::arabic_page()};
    for (const auto& pdf : pages) {
        const std::string content = first_page_content(pdf);
        // Needed because our reader accepts an empty content: a page that failed to load would
        // otherwise pass.
        ASSERT_FALSE(content.empty());
        EXPECT_TRUE(reads(content)) << content.substr(0, 200);
    }
}

}  // namespace
}  // namespace ts::text::content_replay_test
