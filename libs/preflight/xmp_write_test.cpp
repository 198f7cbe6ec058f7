/*
 * Checks the XMP packet byte for byte against one fixed text, then checks how each document
 * information entry changes it. The packet tests build a small document, pass it to build_pdfa_xmp
 * and compare the returned string, in several cases also asking xmllint whether it is well-formed.
 * The later tests call info_text, escape_xmp_text and xmp_date directly, so a failure in the
 * packet can be traced to the step that caused it.
 */
#include "preflight/xmp_write.hpp"

#include <gtest/gtest.h>

#include "preflight/test_document.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;
using testing::xmllint_accepts;

// The packet for A3b when no information line is written. The three escaped bytes are the UTF-8
// byte order mark, and there is no line feed after the closing xpacket line.
// UnusableInformationGivesNoLine compares with this text too, so a change here affects both tests.
const std::string kPacketWithoutInfo =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "<rdf:Description rdf:about=\"\"\n"
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
    "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
    "<pdfaid:part>3</pdfaid:part>\n"
    "<pdfaid:conformance>B</pdfaid:conformance>\n"
    "  </rdf:Description>\n"
    "</rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end=\"w\"?>";

// The information dictionary has to stay third in the list, because the trailer refers to it as 3
// 0 R.
cos::Document document_with_info(std::string_view info) {
    return document_of({{"<< /Type /Catalog /Pages 2 0 R >>"},
                        {"<< /Type /Pages /Kids [] /Count 0 >>"},
                        {std::string(info)}},
                       "/Root 1 0 R /Info 3 0 R");
}

TEST(PdfaXmp, PacketWithoutInformation) {
    const cos::Document document = document_of({{"<< /Type /Catalog >>"}});
    const std::string packet = build_pdfa_xmp(document, PdfaLevel::A3b);
    EXPECT_EQ(packet, kPacketWithoutInfo);
    // The size and the line feed count are stated apart from the constant, so an accidental edit
    // to both the constant and the writer still shows up. Fourteen lines give 13 line feeds
    // because the last line has none.
    EXPECT_EQ(packet.size(), 497u);
    EXPECT_EQ(std::count(packet.begin(), packet.end(), '\n'), 13);
    EXPECT_NE(build_pdfa_xmp(document, PdfaLevel::A2b).find("<pdfaid:part>2</pdfaid:part>\n"),
              std::string::npos);
    EXPECT_TRUE(xmllint_accepts(packet));
}

TEST(PdfaXmp, PacketThatClaimsNoConformance) {
    const cos::Document document = document_with_info("<< /Title (Report) >>");
    const std::string packet = build_pdfa_xmp(document, std::nullopt);
    EXPECT_EQ(packet.find("pdfaid"), std::string::npos);
    // Without a level the pdfaid declaration is gone, so the xmp declaration before it must carry
    // the bracket that closes the start tag. The first information line follows directly.
    EXPECT_NE(packet.find("xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n   <dc:title>"),
              std::string::npos);
    EXPECT_EQ(find_xmp_text(packet, "dc:title"), "Report");
    // Looks the property up by namespace rather than by prefix, so a claim written under another
    // prefix would be caught as well.
    EXPECT_EQ(xmp_property(packet, kPdfaIdNs, "part"), std::nullopt);
    EXPECT_TRUE(xmllint_accepts(packet));
}

TEST(PdfaXmp, LevelLabelsAndParts) {
    EXPECT_EQ(pdfa_level_label(PdfaLevel::A2b), "PDF/A-2b");
    EXPECT_EQ(pdfa_level_label(PdfaLevel::A3b), "PDF/A-3b");
    EXPECT_EQ(pdfa_part_text(PdfaLevel::A3b), "3");
}

TEST(PdfaXmp, InformationLinesInOrder) {
    // The entries are deliberately shuffled: the order of the lines must come from the writer, not
    // from the dictionary.
    const cos::Document document = document_with_info(
        "<< /ModDate (D:20240102030405+01'00') /Creator (Writer) /Producer (Press) "
        "/Keywords (a, b) /Subject (About \"it\") /Author (Ann; Bob) "
        "/Title (Q&A <Part one>) /CreationDate (D:2023) >>");
    const std::string packet = build_pdfa_xmp(document, PdfaLevel::A2b);
    // "Ann; Bob" stays one list item and is not split at the semicolon. The creation date has only
    // a year, so it is filled up to 1 January, midnight, with Z as the zone.
    const std::string expected_lines =
        "<pdfaid:conformance>B</pdfaid:conformance>\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Q&amp;A &lt;Part "
        "one&gt;</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:creator><rdf:Seq><rdf:li>Ann; Bob</rdf:li></rdf:Seq></dc:creator>\n"
        "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">About "
        "&quot;it&quot;</rdf:li></rdf:Alt></dc:description>\n"
        "   <pdf:Keywords>a, b</pdf:Keywords>\n"
        "   <pdf:Producer>Press</pdf:Producer>\n"
        "   <xmp:CreatorTool>Writer</xmp:CreatorTool>\n"
        "   <xmp:CreateDate>2023-01-01T00:00:00Z</xmp:CreateDate>\n"
        "   <xmp:ModifyDate>2024-01-02T03:04:05+01:00</xmp:ModifyDate>\n"
        "  </rdf:Description>\n";
    EXPECT_NE(packet.find(expected_lines), std::string::npos) << packet;
    EXPECT_TRUE(xmllint_accepts(packet));
}

TEST(PdfaXmp, UnusableInformationGivesNoLine) {
    // An empty string, a name where a string is needed, and dates with fewer than four digits. In
    // each case the whole line is left out, rather than written with an empty value.
    const char* cases[] = {
        "<< /Title () >>",
        "<< /Title /Named >>",
        "<< /CreationDate (D:) /ModDate (123) >>",
    };
    for (const char* info : cases) {
        EXPECT_EQ(build_pdfa_xmp(document_with_info(info), PdfaLevel::A3b), kPacketWithoutInfo)
            << info;
    }
}

TEST(PdfaXmp, InfoTextFollowsReferencesAndDecodesText) {
    // The title is reached through a reference and is a hex string that opens with the UTF-16 byte
    // order mark FEFF. Its units 00C4 and 0062 become the UTF-8 bytes C3 84 and 62.
    const cos::Document document = document_of(
        {{"<< /Type /Catalog >>"}, {"<< /Title 3 0 R /Author (Ann) >>"}, {"<FEFF00C40062>"}},
        "/Root 1 0 R /Info 2 0 R");
    // The literal is split because a hex escape takes as many hex digits as follow it, and "b" is
    // one of them.
    EXPECT_EQ(info_text(document, "Title"),
              "\xC3\x84"
              "b");
    EXPECT_EQ(info_text(document, "Author"), "Ann");
    EXPECT_EQ(info_text(document, "Subject"), std::nullopt);
    const cos::Document without = document_of({{"<< /Type /Catalog >>"}});
    EXPECT_EQ(info_text(without, "Title"), std::nullopt);
}

TEST(PdfaXmp, EscapedText) {
    EXPECT_EQ(escape_xmp_text("Q&A <Part one>"), "Q&amp;A &lt;Part one&gt;");
    // Text that already looks like an entity gets no special treatment: the ampersand of "&lt;" is
    // escaped again, so a reader gets back exactly what was stored.
    EXPECT_EQ(escape_xmp_text("it's \"&lt;\""), "it's &quot;&amp;lt;&quot;");
}

TEST(PdfaXmp, DatesInXmpForm) {
    // Missing month and day become 01, missing time fields 00 and a missing zone Z. Fields are
    // taken by position without a range check, so month 13 and hour 99 pass through, and digits
    // after the seconds are dropped.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"D:20240315", "2024-03-15T00:00:00Z"},
        {"20240315", "2024-03-15T00:00:00Z"},
        {"D:20240315101112+05'30'", "2024-03-15T10:11:12+05:30"},
        {"D:20240315101112-08", "2024-03-15T10:11:12-08:00"},
        {"D:20240315101112-8", "2024-03-15T10:11:12-00:00"},
        {"D:20240315101112Z", "2024-03-15T10:11:12Z"},
        {"D:20240315101112", "2024-03-15T10:11:12Z"},
        {"  D:D:2024  ", "2024-01-01T00:00:00Z"},
        {"D:2024131599887766", "2024-13-15T99:88:77Z"},
        {"D:202403", "2024-03-01T00:00:00Z"},
        {"D:202", std::nullopt},
        {"D:", std::nullopt},
        {"", std::nullopt},
        {"D:x2024", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(xmp_date(text), expected) << text;
}

}  // namespace
}  // namespace ts::preflight
