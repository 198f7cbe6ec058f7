/*
 * Checks the DER reader against hand-written octets and the writer against the octets it should
 * produce. Most tests loop over a table whose rows give an input and either the expected value or
 * the exact error text, with SCOPED_TRACE naming the failing row. Input is written as hex text,
 * and results are turned back into lower-case hex for comparison. Since the reader returns views,
 * the tests that look into an element keep its buffer in a named variable or in the static storage
 * of read_content.
 */
#include "sign/der.hpp"

#include <gtest/gtest.h>

#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::hex;
using testing::hex_of;

// One element read from the front of the input: what it holds, or the error.
struct HeaderCase {
    // Rows that expect an error give just the first three fields; the defaults below fill the
    // rest, and the loop does not look at them.
    const char* input;
    bool lenient;
    const char* error;  // null when the read succeeds
    std::uint8_t tag = 0;
    const char* content = "";
    std::size_t encoded_size = 0;
    const char* rest = "";
};

TEST(DerReader, ReadsOneElementOrRefusesWithItsText) {
    // The successes cover short and long lengths, input left over, and indefinite lengths. In 30
    // 80 30 80 00 00 00 00 05 the inner element takes the first pair of zeros and the outer one
    // the second, so the encoding has 8 octets and 05 remains. The refusals include lengths cut
    // short, five length octets, and a 32-bit length far beyond the input.
    const HeaderCase cases[] = {
        {"30 03 02 01 05", false, nullptr, 0x30, "02 01 05", 5, ""},
        {"02 81 05 01 02 03 04 05", false, nullptr, 0x02, "01 02 03 04 05", 8, ""},
        {"04 82 00 01 41 ff", false, nullptr, 0x04, "41", 5, "ff"},
        {"05 00 01", false, nullptr, 0x05, "", 2, "01"},
        {"30 80 30 00 00 00", true, nullptr, 0x30, "30 00", 6, ""},
        {"30 80 30 80 00 00 00 00 05", true, nullptr, 0x30, "30 80 00 00", 8, "05"},
        {"30 80 30 00 00 00", false, "indefinite lengths are not allowed in DER"},
        {"04 80 41 00 00", true, "an indefinite length needs a constructed element"},
        {"30 80 30 00", true, "an indefinite length with no end-of-contents"},
        {"30 80 00", true, "truncated DER length"},
        {"", false, "truncated DER"},
        {"30", false, "truncated DER length"},
        {"1f 01 00", false, "multi-byte DER tags are not supported"},
        {"1f", false, "multi-byte DER tags are not supported"},
        {"04 85 00 00 00 00 01 41", false, "unsupported DER length"},
        {"04 ff", false, "unsupported DER length"},
        {"04 83 00 01", false, "unsupported DER length"},
        {"04 84 ff ff ff ff", false, "DER element runs past the end"},
        {"04 05 41 42", false, "DER element runs past the end"},
        {"30 80 04 03 41", true, "DER element runs past the end"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Named so that the octets outlive the views in `element`.
        const ByteBuffer input = hex(c.input);
        const auto element = read_der_header(input, c.lenient);
        if (c.error) {
            ASSERT_FALSE(element);
            EXPECT_EQ(element.error(), malformed(c.error));
            continue;
        }
        ASSERT_TRUE(element) << element.error().message();
        EXPECT_EQ(element->tag, c.tag);
        EXPECT_EQ(hex_of(element->content), c.content);
        EXPECT_EQ(element->encoded.size(), c.encoded_size);
        // Equal addresses show that the element points into the input and is no copy.
        EXPECT_EQ(element->encoded.data(), input.data());
        EXPECT_EQ(hex_of(element->rest), c.rest);
        EXPECT_EQ(element->lenient, c.lenient);
    }
}

// The same four octets go to both readers: read_der wants one element and nothing more, while
// read_der_header hands the spare octet back in `rest`.
TEST(DerReader, ReadDerRefusesTrailingBytesThatTheHeaderReaderLeaves) {
    const ByteBuffer input = hex("02 01 05 00");
    EXPECT_EQ(read_der(input, false).error(), malformed("trailing bytes after DER element"));
    const auto first = read_der_header(input, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(hex_of(first->rest), "00");
    // The buffer is a temporary, so only success is tested here; the views would dangle after this
    // statement.
    EXPECT_TRUE(read_der(hex("02 01 05"), false));
}

// Opens all the levels first and closes them afterwards. Two levels give 30 80 30 80 00 00 00 00.
ByteBuffer nested_indefinite(int levels) {
    ByteBuffer out;
    for (int i = 0; i < levels; ++i) out.insert(out.end(), {0x30, 0x80});
    for (int i = 0; i < levels; ++i) out.insert(out.end(), {0x00, 0x00});
    return out;
}

// Pins the limit from both sides. The outermost element has depth 0, so the 48th has depth 47 and
// passes, while the 49th has depth 48 and is refused.
TEST(DerReader, IndefiniteNestingIsBounded) {
    EXPECT_TRUE(read_der(nested_indefinite(48), true));
    EXPECT_EQ(read_der(nested_indefinite(49), true).error(),
              malformed("BER elements nested too deeply"));
    // Deep hostile nesting ends with the error, not with the stack.
    EXPECT_EQ(read_der(nested_indefinite(200000), true).error(),
              malformed("BER elements nested too deeply"));
}

TEST(DerReader, ChildrenInheritLeniencyAndAreViews) {
    // The outer element holds 02 01 07, then the empty indefinite 30 80 00 00, then 04 00, and the
    // last two zeros close it. The zeros of the second child must not be taken for the end of the
    // outer one.
    const ByteBuffer input = hex("30 80 02 01 07 30 80 00 00 04 00 00 00");
    const auto outer = read_der(input, true);
    ASSERT_TRUE(outer);
    const auto children = der_children(*outer);
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 3u);
    EXPECT_EQ((*children)[0].tag, 0x02);
    EXPECT_EQ((*children)[1].tag, 0x30);
    EXPECT_TRUE((*children)[1].lenient);
    EXPECT_EQ(hex_of((*children)[1].encoded), "30 80 00 00");
    EXPECT_TRUE((*children)[2].content.empty());
    // The first child's content follows two header octets of the parent and two of its own, hence
    // the offset 4.
    EXPECT_EQ((*children)[0].content.data(), input.data() + 4);

    const ByteBuffer empty_bytes = hex("30 00");
    const auto empty = read_der(empty_bytes, false);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(der_children(*empty)->empty());
    // The outer length of 3 is right, so reading the parent succeeds. The child claims 5 octets
    // with one left, which shows up only when the children are read.
    const ByteBuffer broken_bytes = hex("30 03 02 05 01");
    const auto broken = read_der(broken_bytes, false);
    ASSERT_TRUE(broken);
    EXPECT_EQ(der_children(*broken).error(), malformed("DER element runs past the end"));
}

TEST(DerReader, ExpectTagNamesBothTags) {
    const ByteBuffer set = hex("31 00");
    const auto element = read_der(set, false);
    ASSERT_TRUE(element);
    EXPECT_EQ(expect_tag(*element, 0x30, "Certificate").error(),
              malformed("Certificate: expected tag 0x30, found 0x31"));
    EXPECT_EQ(expect_tag(*element, 0x31, "Certificate")->encoded.size(), 2u);
    // A tag below 0x10 must still be printed with two hex digits.
    const ByteBuffer null = hex("05 00");
    const auto low = read_der(null, false);
    EXPECT_EQ(expect_tag(*low, 0x30, "Name").error(),
              malformed("Name: expected tag 0x30, found 0x05"));
}

// Reads an element of the given tag and content with `read`.
template <class Read>
auto read_content(std::uint8_t tag, const char* content, Read read) {
    // Static because the readers may return views: a bit string read here points into this buffer
    // after the function has returned. The next call replaces the contents, so a result must be
    // checked before then.
    static ByteBuffer storage;
    storage = der_tlv(tag, hex(content));
    return read(*read_der(storage, false));
}

TEST(DerReader, OidsAsDottedText) {
    // 88 37 is 8 * 128 + 55 = 1079, which gives 2.999. Leading 80 octets add nothing to an arc.
    // The longest arc accepted is 2^64 - 1: before its last octet the value is 2^57 - 1, just
    // under the limit. In the row after it the value has reached 2^57 by then and is refused.
    const struct {
        std::uint8_t tag;
        const char* content;
        const char* text;
        const char* error;
    } cases[] = {
        {0x06, "2A 86 48 86 F7 0D 01 07 02", "1.2.840.113549.1.7.2", nullptr},
        {0x06, "88 37", "2.999", nullptr},
        {0x06, "80 80 2A 03", "1.2.3", nullptr},
        {0x06, "", "", nullptr},
        {0x06, "55 1D 13", "2.5.29.19", nullptr},
        {0x06, "2A 81 FF FF FF FF FF FF FF FF 7F", "1.2.18446744073709551615", nullptr},
        {0x06, "2A 82 80 80 80 80 80 80 80 80 00", nullptr, "OID arc too large"},
        {0x06, "81 80", nullptr, "truncated OID"},
        {0x04, "2A", nullptr, "expected an OID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const auto text = read_content(c.tag, c.content, read_oid);
        if (c.error) {
            EXPECT_EQ(text.error(), malformed(c.error));
        } else {
            ASSERT_TRUE(text) << text.error().message();
            EXPECT_EQ(*text, c.text);
        }
    }
}

TEST(DerReader, SmallIntegersAndBitStrings) {
    // The limits lie around eight octets. Nine pass if the first is zero, which allows the largest
    // 64-bit value, and fail if it is 01. A lone 80 is negative in DER and therefore refused, as
    // are empty content and another tag.
    const struct {
        std::uint8_t tag;
        const char* content;
        std::optional<std::uint64_t> value;
    } integers[] = {
        {0x02, "00 FF FF FF FF FF FF FF FF", UINT64_MAX},
        {0x02, "05", 5},
        {0x02, "00", 0},
        {0x02, "7F FF FF FF FF FF FF FF", 0x7FFFFFFFFFFFFFFF},
        {0x02, "01 00 00 00 00 00 00 00 00", std::nullopt},
        {0x02, "80", std::nullopt},
        {0x02, "", std::nullopt},
        {0x04, "05", std::nullopt},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.content);
        const auto value = read_content(c.tag, c.content, read_small_integer);
        if (c.value) {
            EXPECT_EQ(value, *c.value);
        } else {
            EXPECT_EQ(value.error(), malformed("expected a small non-negative INTEGER"));
        }
    }
    EXPECT_EQ(hex_of(*read_content(0x03, "00 A1 B2", read_bit_string)), "a1 b2");
    // The unused-bits octet on its own is a valid, empty bit string.
    EXPECT_TRUE(read_content(0x03, "00", read_bit_string)->empty());
    // These fail for different reasons: one unused bit, no octet at all, and the wrong tag. The
    // message is the same for all three.
    for (const auto& [tag, content] : {std::pair{0x03, "01 A1"}, {0x03, ""}, {0x04, "00 A1"}}) {
        EXPECT_EQ(read_content(static_cast<std::uint8_t>(tag), content, read_bit_string).error(),
                  malformed("expected a whole-byte BIT STRING"));
    }
}

TEST(DerReader, OctetStringsAndTheirSegments) {
    // A segmented string of indefinite length with the pieces 41 42 and 43, closed by two zeros.
    const ByteBuffer segmented = hex("24 80 04 02 41 42 04 01 43 00 00");
    const auto lenient = read_der(segmented, true);
    ASSERT_TRUE(lenient);
    const auto joined = read_octet_string(*lenient, "eContent");
    ASSERT_TRUE(joined);
    EXPECT_EQ(hex_of(joined->bytes()), "41 42 43");
    EXPECT_EQ(read_der(segmented, false).error(),
              malformed("indefinite lengths are not allowed in DER"));

    // A definite segmented form read strictly is refused by the tag.
    const ByteBuffer definite = hex("24 03 04 01 41");
    EXPECT_EQ(read_octet_string(*read_der(definite, false), "signature").error(),
              malformed("signature: expected an OCTET STRING, found tag 0x24"));
    // The same octets pass once the element is read leniently, as the flag travels with it.
    EXPECT_EQ(hex_of(read_octet_string(*read_der(definite, true), "signature")->bytes()), "41");

    const ByteBuffer plain = hex("04 02 41 42");
    const auto view = read_octet_string(*read_der(plain, false), "x");
    // A plain string is not copied: its view starts right after the two header octets.
    EXPECT_EQ(view->bytes().data(), plain.data() + 2);
    const ByteBuffer sequence = hex("30 00");
    EXPECT_EQ(read_octet_string(*read_der(sequence, true), "eContent").error(),
              malformed("eContent: expected an OCTET STRING, found tag 0x30"));

    // Wraps a one-octet string in the given number of segmented levels, from the inside out.
    auto nest = [](int constructed_levels) {
        ByteBuffer inner = der_tlv(0x04, hex("41"));
        for (int i = 0; i < constructed_levels; ++i) inner = der_tlv(0x24, inner);
        return inner;
    };
    // With 16 levels the innermost segmented one has depth 15, and the plain string inside is
    // accepted at depth 16. With 17 levels a segmented string reaches depth 16 and is refused.
    const ByteBuffer sixteen = nest(16);
    EXPECT_EQ(hex_of(read_octet_string(*read_der(sixteen, true), "eContent")->bytes()), "41");
    const ByteBuffer seventeen = nest(17);
    EXPECT_EQ(read_octet_string(*read_der(seventeen, true), "eContent").error(),
              malformed("eContent: OCTET STRING segments nested too deeply"));
}

TEST(DerReader, DirectoryStrings) {
    // Octets that are not valid UTF-8 become U+FFFD, as does a surrogate without its partner,
    // while D8 3D DE 00 makes one character of four UTF-8 octets. Tags outside the supported set
    // give no text at all. Some literals are split because a letter such as B would otherwise be
    // read as part of the hex escape before it.
    const struct {
        std::uint8_t tag;
        const char* content;
        std::optional<std::string> text;
    } cases[] = {
        {0x0C, "41 C3 A9", "A\xC3\xA9"},
        {0x13, "41 FF 42",
         "A\xEF\xBF\xBD"
         "B"},
        {0x16, "61 40 62", "a@b"},
        {0x14, "41 E9", "A\xC3\xA9"},
        {0x1E, "00 41 00 E9 D8 3D DE 00", "A\xC3\xA9\xF0\x9F\x98\x80"},
        {0x1E, "D8 3D 00 41 00",
         "\xEF\xBF\xBD"
         "A"},
        {0x1E, "DC 00", "\xEF\xBF\xBD"},
        {0x1A, "41", std::nullopt},
        {0x1C, "00 00 00 41", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(read_content(c.tag, c.content, read_directory_string), c.text);
    }
}

TEST(DerReader, Times) {
    // The fields are not range-checked, so month 13 and minute 61 come back as written. Years 49
    // and 50 lie on either side of the century change. Missing seconds, a fraction and a single
    // digit in place of the seconds all leave the earlier fields intact. The plain octet string
    // without a Z shows that the ending is tested before the tag.
    const struct {
        std::uint8_t tag;
        const char* text;
        UtcDateTime time;
        const char* error;
    } cases[] = {
        {0x17, "4912312359Z", {2049, 12, 31, 23, 59, 0}, nullptr},
        {0x17, "500101000000Z", {1950, 1, 1, 0, 0, 0}, nullptr},
        {0x17, "991231235959Z", {1999, 12, 31, 23, 59, 59}, nullptr},
        {0x18, "20240101120000.5Z", {2024, 1, 1, 12, 0, 0}, nullptr},
        {0x18, "20241399996199Z", {2024, 13, 99, 99, 61, 99}, nullptr},
        {0x17, "240101120000+0100", {}, "times must be in UTC (Z)"},
        {0x17, "", {}, "times must be in UTC (Z)"},
        {0x04, "240101120000Z", {}, "expected a time"},
        {0x04, "240101120000", {}, "times must be in UTC (Z)"},
        {0x17, "2401011200Z0Z", {}, "time"},
        {0x17, "24010112Z", {}, "time"},
        {0x18, "2024010112000Z", {2024, 1, 1, 12, 0, 0}, nullptr},
        {0x17,
         "24\xC3\xA9"
         "0112000Z",
         {},
         "time"},
        {0x17,
         "24\xFF"
         "0112000Z",
         {},
         "time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ByteBuffer encoded = der_tlv(c.tag, bytes_of(c.text));
        // The result holds numbers and no views, so nothing of the element is needed afterwards.
        const auto time = read_time(*read_der(encoded, false));
        if (c.error) {
            EXPECT_EQ(time.error(), malformed(c.error));
        } else {
            ASSERT_TRUE(time) << time.error().message();
            EXPECT_EQ(*time, c.time);
        }
    }
}

// The first two pairs differ in the last and in the first field. The third fixes the unsigned
// comparison, in which year -1 counts as 4294967295.
TEST(DerReader, TimesCompareFieldByFieldAsUnsigned) {
    EXPECT_LT((UtcDateTime{2024, 1, 1, 0, 0, 0}), (UtcDateTime{2024, 1, 1, 0, 0, 1}));
    EXPECT_LT((UtcDateTime{2023, 12, 31, 23, 59, 59}), (UtcDateTime{2024, 1, 1, 0, 0, 0}));
    EXPECT_LT((UtcDateTime{2024, 1, 1, 0, 0, 0}), (UtcDateTime{-1, 1, 1, 0, 0, 0}));
}

TEST(DerWriter, Encodings) {
    // Integers lose surplus leading zeros but keep one before a high bit, so 00 00 80 is written
    // as 00 80, and no octets at all are written as zero. The members of a set are sorted by their
    // encodings, a shorter one before a longer one that starts with it, while a sequence keeps the
    // given order. Times from 1950 to 2049 take the two-digit year form; 1949 and 2050 need four
    // digits.
    const struct {
        ByteBuffer written;
        std::string expected;
    } cases[] = {
        {der_integer(hex("00 00 80")), "02 02 00 80"},
        {der_integer({}), "02 01 00"},
        {der_integer(hex("00 00")), "02 01 00"},
        {der_integer(hex("7F")), "02 01 7f"},
        {der_set_of({hex("31 01 05"), hex("30 03 02 01 01")}), "31 08 30 03 02 01 01 31 01 05"},
        {der_set_of({hex("04 02 41 42"), hex("04 01 41"), hex("04 02 41")}),
         "31 0a 04 01 41 04 02 41 04 02 41 42"},
        {der_sequence({hex("05 00"), hex("02 01 01")}), "30 05 05 00 02 01 01"},
        {der_sequence({}), "30 00"},
        {der_bit_string(hex("A1")), "03 02 00 a1"},
        {der_oid("1.2.840.113549.1.7.2"), "06 09 2a 86 48 86 f7 0d 01 07 02"},
        {der_oid("2.999"), "06 02 88 37"},
        {der_algorithm_identifier("1.2.840.113549.1.1.1", hex("05 00")),
         "30 0d 06 09 2a 86 48 86 f7 0d 01 01 01 05 00"},
        {der_algorithm_identifier("1.3.101.112"), "30 05 06 03 2b 65 70"},
        {der_time({2050, 1, 1, 0, 0, 0}), {hex_of(der_tlv(0x18, bytes_of("20500101000000Z")))}},
        {der_time({1999, 12, 31, 23, 59, 59}), {hex_of(der_tlv(0x17, bytes_of("991231235959Z")))}},
        {der_time({1949, 12, 31, 23, 59, 59}),
         {hex_of(der_tlv(0x18, bytes_of("19491231235959Z")))}},
        {der_time({2049, 1, 2, 3, 4, 5}), {hex_of(der_tlv(0x17, bytes_of("490102030405Z")))}},
    };
    for (const auto& c : cases) EXPECT_EQ(hex_of(c.written), c.expected);
}

TEST(DerWriter, LengthsAreMinimal) {
    // The sizes sit on both sides of each step in the length encoding: 127 and 128, 255 and 256,
    // 65535 and 65536.
    for (std::size_t size : {0u, 1u, 127u, 128u, 255u, 256u, 65535u, 65536u, 70000u}) {
        SCOPED_TRACE(size);
        const ByteBuffer content(size, 0x41);
        const ByteBuffer encoded = der_tlv(0x04, content);
        // Octets beyond the tag and the first length octet. A content of 256 octets needs two
        // more, 82 01 00, for a total of 260.
        const std::size_t length_octets = size < 128 ? 0 : size < 256 ? 1 : size < 65536 ? 2 : 3;
        EXPECT_EQ(encoded.size(), 2 + length_octets + size);
        const auto back = read_der(encoded, false);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->content.size(), size);
    }
}

TEST(DerWriter, CheckedOids) {
    // The first two arcs share one number, 40 * x + y. Under 0 and 1 the second arc must stay
    // below 40, because 1.40 would be written just like 2.0. Under 2 the limit is 64 bits: 80 +
    // 18446744073709551535 is 2^64 - 1, and one more no longer fits. A later arc may be at most
    // 2^64 - 1 as well.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"3.1", "invalid OID prefix"},
        {"1.40", "invalid OID prefix"},
        {"0.40", "invalid OID prefix"},
        {"2.18446744073709551535", nullptr},
        {"2.18446744073709551536", "invalid OID prefix"},
        {"2.40", nullptr},
        {"1.39.5", nullptr},
        {"1", "OID needs two arcs"},
        {"", "OID needs two arcs"},
        {"1..2", "invalid OID arc"},
        {"1.2.", "invalid OID arc"},
        {"1.2.x", "invalid OID arc"},
        {"1.2.-3", "invalid OID arc"},
        {"1.2.18446744073709551616", "invalid OID arc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto encoded = der_oid_checked(c.text);
        if (c.error) {
            EXPECT_EQ(encoded.error(), malformed(c.error));
            continue;
        }
        ASSERT_TRUE(encoded);
        // What is written reads back as the same text.
        EXPECT_EQ(read_oid(*read_der(*encoded, false)), std::string(c.text));
    }
}

TEST(DerWriterDeathTest, MalformedConstantStopsTheProgram) {
    // GoogleTest runs the statement in a child process and looks for this text in its error
    // output, so the test program itself goes on.
    EXPECT_DEATH(der_oid("1..2"), "valid OID constant");
}

}  // namespace
}  // namespace ts::sign
