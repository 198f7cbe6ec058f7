/*
 * Runs two tables, one of texts with their nesting depth and one of byte strings with the text and
 * encoding they decode to. The depth table leans on broken and unfinished markup, since the scan
 * has to give a number for that too. The decoding table pairs each accepted form with inputs that
 * must be refused.
 */
#include "xfa/xml_text.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

using namespace std::string_view_literals;

TEST(XmlNestingDepth, CountsOnlyElements) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\"?>", 0},
        {"<a><b/><c></c></a>", 2},
        {"<a x='>'><!-- <b><c> --></a>", 1},
        {"</a><b/>", 1},
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<!DOCTYPE a><a><b x=\"/\" ></b></a>", 2},
        {"<a x=\"ns/\"><b/></a>", 2},
        {"<a><b/ ></a>", 2},
        {"<a><b x=\"1\"/></a>", 2},
        {"<a><b><c", 3},
        {"<a><!-- never closed <b><c>", 1},
        {"<a>\n<b>\n<c/></b></a><d><e><f><g/></f></e></d>", 4},
    };
    for (const auto& [text, depth] : cases) EXPECT_EQ(xml_nesting_depth(text), depth) << text;
    std::string deep;
    // None of these tags is closed, so each one adds a level.
    for (int i = 0; i < 2000; ++i) deep += "<a>";
    EXPECT_EQ(xml_nesting_depth(deep), 2000u);
}

TEST(DecodeXfaText, FollowsTheMarks) {
    using E = XfaTextEncoding;
    // An empty `text` means that decoding must fail; `encoding` then has no part in the check and
    // keeps its default.
    struct Case {
        std::string_view bytes;
        std::optional<std::string> text;
        E encoding = E::Utf8;
    };
    // The entries with a zero byte carry the sv suffix, which keeps the full length; a plain
    // literal would be cut at the first zero. The units 0416 become D0 96 in both byte orders, and
    // the pair D83D DE00 becomes the four bytes of U+1F600.
    const Case cases[] = {
        {"", "", E::Utf8},
        {"<", "<", E::Utf8},
        {"<a/>", "<a/>", E::Utf8},
        {"\xEF\xBB\xBF<a/>", "<a/>", E::Utf8Bom},
        {"\xFE\xFF\x00<\x04\x16"sv, "<\xD0\x96", E::Utf16BeBom},
        {"\xFF\xFE<\x00\x16\x04"sv, "<\xD0\x96", E::Utf16LeBom},
        {"\x00<\x00>"sv, "<>", E::Utf16Be},
        {"<\x00>\x00"sv, "<>", E::Utf16Le},
        {"\xFE\xFF\xD8\x3D\xDE\x00"sv, "\xF0\x9F\x98\x80", E::Utf16BeBom},
        {"\xFE\xFF\x00<\x00"sv, std::nullopt},      // odd length
        {"\xFE\xFF\xD8\x3D"sv, std::nullopt},       // high surrogate at the end
        {"\xFE\xFF\xD8\x3D\x00<"sv, std::nullopt},  // not followed by a low one
        {"\xFE\xFF\xDE\x00"sv, std::nullopt},       // lone low surrogate
        {"<a>\xC3</a>", std::nullopt},              // cut sequence
        {"<a>\xC0\xAF</a>", std::nullopt},          // overlong
        {"<a>\xED\xA0\x80</a>", std::nullopt},      // surrogate in UTF-8
        {"<a>\xE2\x82", std::nullopt},              // cut at the end
    };
    for (const Case& c : cases) {
        const std::optional<XfaText> decoded = decode_xfa_text(c.bytes);
        ASSERT_EQ(decoded.has_value(), c.text.has_value()) << c.bytes;
        // Both sides agree by now, so an empty result is the refusal that was expected and there
        // is nothing to compare.
        if (!decoded) continue;
        EXPECT_EQ(decoded->text, *c.text);
        EXPECT_EQ(decoded->encoding, c.encoding) << c.bytes;
    }
}

}  // namespace
}  // namespace ts::xfa
