// Our content reader: the numbers it reads are the floats MuPDF reads, it
// takes the plain forms of content and leaves every other to MuPDF's
// interpreter.
#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/content_ops.hpp"
#include "render/testing/lcg.hpp"

namespace ts::render::content_ops_test {
namespace {

using fixtures::Lcg;

// Tells only whether the reader takes the whole content. The operations it fills go out of scope
// here, so a test of what was read has to call the reader itself.
bool reads(std::string_view content) {
    ContentOperations ops;
    return read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
}

// The number our reader reads from `text` as an operand.
float number_read(const std::string& text) {
    // The w operator takes exactly one number, so accepted content leaves a single entry in
    // numbers. Declined content records a failure and yields NaN, whose bits match no number MuPDF
    // reads, so the caller's comparison fails as well.
    ContentOperations ops;
    const std::string content = text + " w";
    const bool read = read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
    EXPECT_TRUE(read) << text;
    return read && ops.numbers.size() == 1 ? ops.numbers[0] : std::nanf("");
}

// Leading zeros are as likely as other digits, and a count of 0 gives an empty string. The callers
// below rely on both.
std::string digits_of(Lcg& rng, std::size_t count) {
    std::string out;
    for (std::size_t d = 0; d < count; ++d) out += static_cast<char>('0' + rng.below(10));
    return out;
}

// MuPDF's lexer's reading of `text`: the number it reads as an operand.
class MupdfLexer {
  public:
    // The lexer's buffer belongs to the context it was set up with, so the destructor finishes the
    // buffer first and drops the context last.
    MupdfLexer() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
        pdf_lexbuf_init(ctx_, &buf_, PDF_LEXBUF_SMALL);
    }
    ~MupdfLexer() {
        pdf_lexbuf_fin(ctx_, &buf_);
        fz_drop_context(ctx_);
    }
    // The bytes of the string token `text`, or none when MuPDF reads another
    // token.
    std::optional<std::string> string(const std::string& text) {
        // The stream reads the bytes of text in place without copying them, so it must not outlive
        // this call.
        fz_stream* stream =
            fz_open_memory(ctx_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        const pdf_token token = pdf_lex(ctx_, stream, &buf_);
        fz_drop_stream(ctx_, stream);
        if (token != PDF_TOK_STRING) return std::nullopt;
        // The length comes from the buffer because a decoded string may hold NUL bytes, as after
        // \0, where a plain C string would stop. The copy is needed because the next call reuses
        // the buffer.
        return std::string(buf_.scratch, buf_.len);
    }
    float number(const std::string& text) {
        fz_stream* stream =
            fz_open_memory(ctx_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        const pdf_token token = pdf_lex(ctx_, stream, &buf_);
        fz_drop_stream(ctx_, stream);
        if (token == PDF_TOK_REAL) return buf_.f;
        // Text without a point arrives as an integer, which has no signed zero: -0 becomes 0 and
        // then +0.0f. The integers compared have at most 7 digits, and 9999999 is below 2^24
        // (16777216), so the conversion to float is exact.
        if (token == PDF_TOK_INT) return static_cast<float>(buf_.i);
        ADD_FAILURE() << text << " is not a number to MuPDF";
        return 0;
    }

  private:
    fz_context* ctx_;
    pdf_lexbuf buf_;
};

TEST(ContentNumbers, ReadToTheFloatsMupdfReads) {
    // The fixed cases sit at the edges: signed zeros, a bare point on either side, values around
    // 2^24 where floats stop holding every integer, and fractions far longer than a float's
    // precision.
    std::vector<std::string> numbers = {"0",
                                        "-0",
                                        "007",
                                        "9999999",
                                        "-1234567",
                                        "0.0",
                                        "-0.0",
                                        ".5",
                                        "5.",
                                        "-.5",
                                        "0.1",
                                        "3.4028235",
                                        "1980.00",
                                        "-273.15",
                                        "16777216.5",
                                        "16777215.0",
                                        "1677721.5",
                                        "0.0000000016777215",
                                        "0.3000000119209289",
                                        "123456789.123456789",
                                        "0.000000000000000000000001",
                                        "1.00000005960464477539",
                                        "999999999.99"};
    Lcg rng;
    // Decimals of up to 7 digits, the common case, with points anywhere and
    // leading and trailing zeros; then longer ones, and integers.
    for (int k = 0; k < 200000; ++k) {
        const std::size_t count = 1 + rng.below(7);
        std::string digits = std::string(rng.below(3), '0') + digits_of(rng, count) +
                             std::string(rng.chance(30) ? rng.below(4) : 0, '0');
        // This counts the digits after the point, at most 10. With digits 0123 and a draw of 2 the
        // text is 01.23; a draw of 0 gives 0123. with a trailing point. Both have a leading zero
        // in a longer whole part, so the loop below expects them declined.
        const std::size_t point = rng.below(std::min<std::size_t>(digits.size(), 10) + 1);
        digits.insert(digits.size() - point, ".");
        numbers.push_back((rng.chance(30) ? "-" : "") + digits);
    }
    for (int k = 0; k < 100000; ++k) {
        // The whole part has 0 to 9 digits, within the limit checked below. A leading 0 is mostly
        // turned into 1 so that most of these numbers reach the comparison with MuPDF instead of
        // the check for declining.
        std::string whole = digits_of(rng, rng.below(10));
        if (rng.chance(90) && !whole.empty() && whole[0] == '0') whole[0] = '1';
        // An empty whole part forces at least one fraction digit, so the text is never a lone
        // point.
        const std::string fraction = digits_of(rng, (whole.empty() ? 1 : 0) + rng.below(14));
        numbers.push_back((rng.chance(30) ? "-" : "") + whole + "." + fraction);
        numbers.push_back((rng.chance(30) ? "-" : "") + digits_of(rng, 1 + rng.below(7)));
    }
    MupdfLexer mupdf;
    for (const std::string& text : numbers) {
        // A whole part past 9 digits, which MuPDF may wrap, or with leading
        // zeros, which it rounds its own way, is left to it.
        const std::size_t point = text.find('.');
        // Worked on -01.5: the sign counts 1 and the point is at 3, so the whole part has 2 digits
        // and starts with 0, and the reader must decline it. In 0.5 the whole part is the single
        // digit 0, so it is compared. 007 has no point and is compared too.
        const std::size_t sign = text[0] == '-' ? 1 : 0;
        const std::size_t whole = (point == std::string::npos ? text.size() : point) - sign;
        if (point != std::string::npos && (whole > 9 || (whole > 1 && text[sign] == '0'))) {
            EXPECT_FALSE(reads(text + " w")) << text;
            continue;
        }
        const float ours = number_read(text), theirs = mupdf.number(text);
        // Comparing bits tells -0.0 from 0.0, which == on floats would not. The assertion is
        // fatal, so the loop ends at the first mismatch and does not report thousands.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(theirs))
            << text << ": " << ours << " against " << theirs;
    }
    // Integers past 7 digits are left to MuPDF too.
    for (const char* text : {"16777217 w", "2147483648 w", "4444444444.5 w", "01.5 w", "-00.5 w"})
        EXPECT_FALSE(reads(text)) << text;
}

// Strings that our reader takes hold the bytes MuPDF's lexer reads from
// them: nested parentheses, the usual escapes, octal escapes of one to three
// digits, raw bytes of every value but line ends, and hex strings with white
// space inside.
TEST(ContentStrings, ReadToTheBytesMupdfReads) {
    // Some pieces test where an octal escape ends: \3778 is byte 255 followed by the character 8,
    // and \18 is byte 1 followed by 8, since 8 is no octal digit. A percent sign is here because
    // it starts no comment inside a string.
    static const char* const kPieces[] = {"a",      "(",    ")",   "\\n",  "\\r", "\\t",  "\\b",
                                          "\\f",    "\\(",  "\\)", "\\\\", "\\0", "\\07", "\\101",
                                          "\\3778", "\\18", " ",   "%",    "\t"};
    Lcg rng;
    MupdfLexer mupdf;
    int taken = 0;
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        if (rng.chance(25)) {
            static const char kHex[] = "0123456789abcdefABCDEF";
            text = "<";
            // The count of hex digits is even, from 0 to 10, because the reader declines an odd
            // count. The bound of 22 below leaves out the NUL that ends kHex.
            for (std::size_t n = 2 * rng.below(6); n > 0; --n) {
                text += kHex[rng.below(22)];
                if (rng.chance(15)) text += rng.chance(50) ? " " : "\n";
            }
            text += ">";
        } else {
            // Depth counts the parentheses still open. A closing one at depth 0 would end the
            // string early and is skipped, and those left open are closed after the loop. A raw
            // byte that happens to be a parenthesis is counted the same way. A raw backslash can
            // still join with the next piece, so not every text comes out well formed.
            int depth = 0;
            text = "(";
            for (std::size_t n = rng.below(8); n > 0; --n) {
                std::string piece = rng.chance(20)
                                        ? std::string(1, static_cast<char>(rng.below(256)))
                                        : kPieces[rng.below(std::size(kPieces))];
                if (piece == "(") ++depth;
                if (piece == ")" && depth == 0) continue;
                if (piece == ")") --depth;
                text += piece;
            }
            text += std::string(static_cast<std::size_t>(depth), ')') + ")";
        }
        ContentOperations ops;
        const std::string content = "BT " + text + " Tj ET";
        // Declined texts are passed over, since MuPDF's interpreter would read them. The floor on
        // taken at the end keeps the test from passing with a reader that declines nearly
        // everything.
        if (!read_content_operations(
                {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops))
            continue;
        ++taken;
        // The three operations are BT, Tj and ET, so index 1 is the one that holds the string.
        ASSERT_EQ(ops.operations.size(), 3u);
        const ContentOperation& shown = ops.operations[1];
        const std::string ours(ops.bytes_at(shown.string_offset), shown.string_size);
        ASSERT_EQ(std::optional<std::string>(ours), mupdf.string(text)) << text;
    }
    EXPECT_GT(taken, 10000);
}

TEST(ContentOperations, TakesThePlainForms) {
    // 32 components are the most the reader takes. The next test builds 33 and expects them
    // declined, so the two together pin the limit.
    const std::string colours = [] {
        std::string out;
        for (int k = 0; k < 32; ++k) out += "0.5 ";
        return out + "sc";
    }();
    // These check acceptance alone, not the operations produced. The content with two q and one Q
    // belongs here on purpose: saves may stay open at the end, while a Q without a save is
    // declined.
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
        "[3 1] 0 d 2 w 1 J 2 j 10 M /Perceptual ri 1 i /GS1 gs /Im1 Do /Sh1 sh",
        "q q 1 0 0 1 5 5 cm Q",
        "0 0 m 1 1 l 1 2 3 4 5 6 c 1 2 3 4 v 1 2 3 4 y h S s f F f* B B* b b* n",
        "BT 1 Tc 2 Tw 90 Tz 12 TL 7 Tr 1 Ts 1 2 Td 3 4 TD ET",
    };
    for (const char* content : plain) EXPECT_TRUE(reads(content)) << content;
    EXPECT_TRUE(reads(colours));
}

TEST(ContentOperations, LeavesTheRestToMupdf) {
    const std::string too_many_colours = [] {
        std::string out;
        for (int k = 0; k < 33; ++k) out += "0.5 ";
        return out + "sc";
    }();
    struct Case {
        const char* why;
        std::string content;
    };
    // Several cases lie just past a form accepted above, such as 8 Tr against 7 Tr. The replay
    // leans on these refusals: it casts the operand of J, j and Tr to int, so an accepted 0.5 j
    // would silently become 0, and it indexes operands without checking their count.
    const Case cases[] = {
        {"an XObject in a text object", "BT /Im1 Do ET"},
        {"a shading in a text object", "BT /Sh1 sh ET"},
        {"an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID x EI"},
        {"a pattern colour", "/P1 scn"},
        {"marked points", "/P MP"},
        {"compatibility sections", "BX EX"},
        {"a Type3 glyph's width", "0 0 d0"},
        {"an unknown operator", "1 2 foo"},
        {"a keyword of four bytes", "abcd"},
        {"a restore without a save", "Q"},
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

}  // namespace
}  // namespace ts::render::content_ops_test
