/*
 * Builds small form documents in memory and reads their packets back, checking the joined text,
 * the two flags and the size limit. Most layouts of the entry sit in one table, while the absent
 * entry and the limit have tests of their own. Results have two layers: the outer one holds an
 * error, the inner one is empty when the document is no XFA form.
 */
#include "xfa/packets.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;

// Widens each byte with a zero high byte, so it is right for ASCII input only: '<' becomes 3C 00.
std::string utf16le(std::string_view ascii, bool bom) {
    std::string out = bom ? "\xFF\xFE" : "";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string utf16be(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

TEST(ReadXfaPackets, JoinsTheEntryIntoOneText) {
    const std::string t = "<template/>";
    struct Case {
        const char* name;
        std::string catalog;
        std::string form;
        std::map<std::uint32_t, std::string> more;
        std::string text;
        bool needs_rendering;
        bool has_fields;
    };
    // Each packet of an array is followed by a newline, a lone stream by none, which is why the
    // expected texts differ in their endings. The missing object 20 leaves no empty line behind.
    // An entry that is a number still counts as a form, with empty text. In the last case the lone
    // byte after the final UTF-16 unit is dropped.
    const Case cases[] = {
        {"named array",
         "",
         "/XFA [(preamble) 9 0 R (template) 10 0 R (postamble) 11 0 R] /Fields [12 0 R]",
         {{9, stream_body("", "<xdp>")},
          {10, stream_body("", t)},
          {11, stream_body("", "</xdp>")},
          {12, "<< /T (a) >>"}},
         "<xdp>\n" + t + "\n</xdp>\n",
         false,
         true},
        {"streams only",
         "",
         "/XFA [9 0 R 10 0 R] /Fields []",
         {{9, stream_body("", "<xdp>")}, {10, stream_body("", t)}},
         "<xdp>\n" + t + "\n",
         false,
         false},
        {"name at the end and a missing object",
         "",
         "/XFA [20 0 R 10 0 R (postamble)]",
         {{10, stream_body("", t)}},
         t + "\n",
         false,
         false},
        {"no template",
         "",
         "/XFA 9 0 R /NeedsRendering true",
         {{9, stream_body("", "<a/>")}},
         "",
         true,
         false},
        {"a number", "/NeedsRendering true", "/XFA 5", {}, "", true, false},
        {"catalog false hides form true",
         "/NeedsRendering false",
         "/XFA 9 0 R /NeedsRendering true",
         {{9, stream_body("", t)}},
         t,
         false,
         false},
        {"UTF-16LE with mark",
         "",
         "/XFA 9 0 R",
         {{9, stream_body("", utf16le(t, true))}},
         t,
         false,
         false},
        {"UTF-16BE without mark",
         "",
         "/XFA 9 0 R",
         {{9, stream_body("", utf16be(t))}},
         t,
         false,
         false},
        {"odd UTF-16 is read leniently",
         "",
         "/XFA 9 0 R",
         {{9, stream_body("", "\xFE\xFF" + utf16be(t) + "x")}},
         t,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = form_document(c.catalog, c.form, c.more);
        auto packets = read_xfa_packets(document);
        // Checked before the inner layer, since reading the value of a failed result would be
        // undefined; the message shows which error came.
        ASSERT_TRUE(packets.has_value()) << packets.error().message();
        ASSERT_TRUE(packets->has_value());
        EXPECT_EQ((*packets)->xdp_text, c.text);
        EXPECT_EQ((*packets)->needs_rendering, c.needs_rendering);
        EXPECT_EQ((*packets)->has_fields, c.has_fields);
    }
}

TEST(ReadXfaPackets, NoXfaEntryIsNoForm) {
    auto packets = read_xfa_packets(form_document("", "/Fields []"));
    ASSERT_TRUE(packets.has_value());
    EXPECT_FALSE(packets->has_value());
}

TEST(ReadXfaPackets, AllPacketsMayDecodeTo64MiB) {
    // Flate-free streams decoded as they are: one of 64 MiB less ten bytes
    // and one of ten reach the limit exactly; one more byte passes it.
    const std::size_t first = kXfaPacketLimit - 10;
    // The tag itself is 10 bytes, so padding it with `first` less 10 spaces makes exactly `first`
    // bytes, 67,108,854. The tag must be there, or the reader would clear the text and the size
    // check below would see 0.
    const std::string big = "<template>" + std::string(first - 10, ' ');
    for (const std::size_t second : {std::size_t{10}, std::size_t{11}}) {
        const cos::Document document = form_document(
            "", "/XFA [9 0 R 10 0 R]",
            {{9, stream_body("", big)}, {10, stream_body("", std::string(second, ' '))}});
        auto packets = read_xfa_packets(document);
        if (second == 10) {
            ASSERT_TRUE(packets.has_value()) << packets.error().message();
            // The two extra bytes are the newlines added after the packets; they are not counted
            // against the limit, which measures decoded bytes.
            EXPECT_EQ((*packets)->xdp_text.size(), kXfaPacketLimit + 2);
        } else {
            ASSERT_FALSE(packets.has_value());
            EXPECT_EQ(packets.error().message(), "the XFA packets are larger than 64 MB");
        }
    }
    // One stream of 67,108,865 bytes passes the limit by itself, so the decoder refuses it before
    // the running total is touched, and the message is a different one from the sum's.
    const cos::Document one =
        form_document("", "/XFA 9 0 R", {{9, stream_body("", big + std::string(11, ' '))}});
    auto packets = read_xfa_packets(one);
    ASSERT_FALSE(packets.has_value());
    EXPECT_NE(packets.error().message().find("stream data could not be decoded"), std::string::npos)
        << packets.error().message();
}

}  // namespace
}  // namespace ts::xfa
