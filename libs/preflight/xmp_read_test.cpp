/*
 * Tests reading properties from XMP packets, by parsing and by text search, and the conformance a
 * document declares through them. Most packets are string literals, while some come from
 * build_pdfa_xmp, which checks the writer and the reader against each other. The limit tests build
 * packets just inside and just past a bound, so changing a limit in the reader means changing the
 * numbers here.
 */
#include "preflight/xmp_read.hpp"

#include <gtest/gtest.h>

#include "preflight/declared_conformance.hpp"
#include "preflight/test_document.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;

// The prefix is id instead of pdfaid, so the value is found only by resolving the namespace. The
// blanks in ' 2 ' check the trimming.
const std::string kAttributePacket =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:id='http://www.aiim.org/pdfa/ns/id/' id:part=' 2 ' "
    "id:conformance='b'/></rdf:RDF></x:xmpmeta>";

// The empty part element comes first and has to be passed over for the second, whose text has line
// breaks around it.
const std::string kElementPacket =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>"
    "<pdfaid:part/><pdfaid:part>\n 2\n</pdfaid:part>"
    "<pdfaid:conformance>B</pdfaid:conformance></rdf:Description></rdf:RDF></x:xmpmeta>";

// Outside the identification namespaces the text search finds nothing, so
// these show which way a packet was read.
std::string nested(std::size_t depth) {
    // The outer r is the first level and the loops start at 1, so nested(1024) is r around 1023 a
    // elements.
    std::string text = "<r xmlns:p='urn:p' p:v='1'>";
    for (std::size_t i = 1; i < depth; ++i) text += "<a>";
    for (std::size_t i = 1; i < depth; ++i) text += "</a>";
    return text + "</r>";
}

// p:v is the first of `count`, and the namespace declaration comes on top: attributes(127) puts
// 128 in the tag, the most allowed, and attributes(128) puts 129.
std::string attributes(int count) {
    std::string text = "<r xmlns:p='urn:p' p:v='1'";
    for (int i = 1; i < count; ++i) text += " a" + std::to_string(i) + "='1'";
    return text + "/>";
}

TEST(XmpProperty, AttributeAndElementFormsAgree) {
    EXPECT_EQ(xmp_property(kAttributePacket, kPdfaIdNs, "part"), "2");
    EXPECT_EQ(xmp_property(kElementPacket, kPdfaIdNs, "part"), "2");
    EXPECT_EQ(xmp_property(kAttributePacket, kPdfaIdNs, "conformance"), "b");
    // Another namespace with the same local name does not match.
    EXPECT_EQ(xmp_property(kAttributePacket, kPdfuaIdNs, "part"), std::nullopt);
    EXPECT_EQ(xmp_property(kElementPacket, kPdfaIdNs, "amd"), std::nullopt);
}

TEST(XmpProperty, ReadsTheBuiltPacket) {
    const cos::Document document = document_of(
        {{"<< /Type /Catalog >>"}, {"<< /Producer (A &amp; B) >>"}}, "/Root 1 0 R /Info 2 0 R");
    const std::string packet = build_pdfa_xmp(document, PdfaLevel::A2b);
    EXPECT_EQ(xmp_property(packet, kPdfaIdNs, "part"), "2");
    // The PDF string holds the characters &amp; literally. The writer escapes their ampersand once
    // more and the reader undoes one level, so they come back unchanged.
    EXPECT_EQ(xmp_property(packet, kPdfNs, "Producer"), "A &amp; B");
    // Namespaces are resolved: a prefix alone does not match.
    EXPECT_EQ(xmp_property(packet, "urn:other", "Producer"), std::nullopt);
}

TEST(XmpProperty, RefusedPacketsFallBackToTextSearch) {
    const std::string doctype =
        "<!DOCTYPE x [<!ENTITY e \"3\">]><x:xmpmeta xmlns:x='adobe:ns:meta/' "
        "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' "
        "xmlns:dc='http://purl.org/dc/elements/1.1/'>"
        "<pdfaid:part>&amp;3</pdfaid:part><dc:format>pdf</dc:format></x:xmpmeta>";
    // The DOCTYPE makes the reader refuse the packet, and the text search then unescapes &amp;3 to
    // &3. dc:format is in the text as well but lies outside what that search serves.
    EXPECT_EQ(xmp_property(doctype, kPdfaIdNs, "part"), "&3");
    EXPECT_EQ(xmp_property(doctype, kDublinCoreNs, "format"), std::nullopt);

    EXPECT_EQ(xmp_property(nested(1024), "urn:p", "v"), "1");
    EXPECT_EQ(xmp_property(nested(1025), "urn:p", "v"), std::nullopt);
    // One of the "=" is the namespace declaration's.
    EXPECT_EQ(xmp_property(attributes(127), "urn:p", "v"), "1");
    EXPECT_EQ(xmp_property(attributes(128), "urn:p", "v"), std::nullopt);
    // The r tag has two attributes and the 4095 e tags one each, 4097 in all and one past the
    // total limit, though no single tag has more than two.
    std::string many_tags = "<r xmlns:p='urn:p' p:v='1'>";
    for (int i = 0; i < 4095; ++i) many_tags += "<e a='1'/>";
    EXPECT_EQ(xmp_property(many_tags + "</r>", "urn:p", "v"), std::nullopt);
    // The nested part is too deep to parse, yet the text search still finds the element placed
    // behind the root.
    EXPECT_EQ(xmp_property(nested(3000) + "<pdfuaid:part>1</pdfuaid:part>", kPdfuaIdNs, "part"),
              "1");

    // r is never closed, so the packet is not well formed; the part is read as text.
    const std::string broken = "<r><pdfaid:part>2</pdfaid:part>";
    EXPECT_EQ(xmp_property(broken, kPdfaIdNs, "part"), "2");
}

TEST(XmpProperty, NodeLimitAndSizeLimit) {
    std::string many = "<r xmlns:p='urn:p'>";
    // These elements alone pass kXmpNodeLimit of 100,000, although the packet is flat and has one
    // attribute. The same shape with 1,000 elements is read.
    for (int i = 0; i < 100'001; ++i) many += "<e/>";
    many += "<p:v>1</p:v></r>";
    EXPECT_EQ(xmp_property(many, "urn:p", "v"), std::nullopt);
    std::string fewer = "<r xmlns:p='urn:p'>";
    for (int i = 0; i < 1'000; ++i) fewer += "<e/>";
    fewer += "<p:v>1</p:v></r>";
    EXPECT_EQ(xmp_property(fewer, "urn:p", "v"), "1");

    std::string huge = "<pdfaid:part>2</pdfaid:part>";
    // One byte more than 8 MiB. The size check comes before the text search, which would otherwise
    // find the part at the very start.
    huge.resize(8'388'609, ' ');
    EXPECT_EQ(xmp_property(huge, kPdfaIdNs, "part"), std::nullopt);
}

TEST(FindXmpText, AttributeAndElementForms) {
    // Attribute values keep their blanks and element text loses them; a missing closing quote or
    // tag gives nothing. In the rdf:li case &amp;amp; loses just one level and becomes &amp;.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"<d pdfaid:part=\" 3 \"/>", " 3 "},
        {"<d pdfaid:part='3'/>", "3"},
        {"<d pdfaid:part=\"3/>", std::nullopt},
        {"<pdfaid:part> &lt;3&gt; </pdfaid:part>", "<3>"},
        {"<pdfaid:part>3", std::nullopt},
        {"<dc:title><rdf:Alt><rdf:li xml:lang='x'> T &amp;amp; </rdf:li></rdf:Alt></dc:title>",
         "T &amp;"},
        {"<dc:title><rdf:li>T</dc:title>", std::nullopt},
        {"<dc:title>  bare text\n</dc:title>", "bare text"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string name =
            text.find("dc:title") != std::string::npos ? "dc:title" : "pdfaid:part";
        EXPECT_EQ(find_xmp_text(text, name), expected) << text;
    }
}

TEST(FindXmpText, TitleOfTheBuiltPacket) {
    // The title contains markup characters, so it matches only if the writer escaped them and the
    // search unescaped them again, through the rdf:li inside rdf:Alt.
    const cos::Document document = document_of(
        {{"<< /Type /Catalog >>"}, {"<< /Title (Q&A <Part one>) >>"}}, "/Root 1 0 R /Info 2 0 R");
    EXPECT_EQ(find_xmp_text(build_pdfa_xmp(document, PdfaLevel::A3b), "dc:title"),
              "Q&A <Part one>");
}

TEST(UnescapeXmpText, PredefinedEntitiesOnly) {
    EXPECT_EQ(unescape_xmp_text("&lt;&gt;&quot;&apos;&amp;"), "<>\"'&");
    // One level only: &amp;lt; becomes &lt; and is not turned into '<' in a second step.
    EXPECT_EQ(unescape_xmp_text("&amp;lt; &#65;"), "&lt; &#65;");
}

TEST(DeclaredConformance, PartNumbers) {
    // 255 is the largest value std::uint8_t holds; 256 and the twenty-digit number must be
    // refused, not wrapped. A leading plus or zero is accepted, a lone blank or sign is not.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"2", 2},
        {"02", 2},
        {"+3", 3},
        {"255", 255},
        {"256", std::nullopt},
        {"-2", std::nullopt},
        {"2b", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_part_number(text), expected) << text;
}

TEST(DeclaredConformance, IdentificationAndOutputIntents) {
    const std::string xmp =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
        "xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' "
        "xmlns:pdfuaid='http://www.aiim.org/pdfua/ns/id/' pdfaid:part='+2' "
        "pdfaid:conformance='u' pdfuaid:part='1'/></rdf:RDF></x:xmpmeta>";
    // The array mixes a reference, a direct dictionary and the number 7. The first gives its
    // identifier, the second has none and gives an empty string, and the number adds no entry.
    const cos::Document document = document_of(
        {{"<< /Type /Catalog /Metadata 2 0 R /OutputIntents [3 0 R << /S /GTS_PDFA1 >> 7] >>"},
         {"/Type /Metadata /Subtype /XML", xmp},
         {"<< /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) >>"}});
    const DeclaredConformance declared = read_declared_conformance(document);
    ASSERT_TRUE(declared.pdfa.has_value());
    EXPECT_EQ(declared.pdfa->first, 2);
    // The packet says 'u', and the result is expected in upper case.
    EXPECT_EQ(declared.pdfa->second, "U");
    EXPECT_EQ(declared.pdfua_part, 1);
    EXPECT_EQ(declared.output_conditions, (std::vector<std::string>{"sRGB IEC61966-2.1", ""}));
}

TEST(DeclaredConformance, NothingDeclared) {
    // /OutputIntents is a dictionary here where an array belongs, and is expected to count as
    // nothing declared.
    const cos::Document plain = document_of({{"<< /Type /Catalog /OutputIntents << >> >>"}});
    EXPECT_EQ(read_declared_conformance(plain), DeclaredConformance{});
    const cos::Document bad_part =
        document_of({{"<< /Type /Catalog /Metadata 2 0 R >>"},
                     {"", "<r xmlns:a='http://www.aiim.org/pdfa/ns/id/'><a:part>2b</a:part></r>"}});
    // A part that is no number drops the whole identification, whereas a missing conformance,
    // tested next, keeps the part with an empty string.
    EXPECT_EQ(read_declared_conformance(bad_part), DeclaredConformance{});
    const cos::Document no_conformance =
        document_of({{"<< /Type /Catalog /Metadata 2 0 R >>"},
                     {"", "<r xmlns:a='http://www.aiim.org/pdfa/ns/id/'><a:part>3</a:part></r>"}});
    EXPECT_EQ(read_declared_conformance(no_conformance).pdfa,
              (std::pair<std::uint8_t, std::string>{3, ""}));
}

}  // namespace
}  // namespace ts::preflight
