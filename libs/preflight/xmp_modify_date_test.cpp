/*
 * Checks date stamping on two levels: with_xmp_modify_date on bare packet strings, then
 * set_xmp_modify_date on small documents built in memory. Dates are mostly read back through
 * xmp_property, which resolves namespaces, so matching text alone is not enough to pass.
 * packet_with supplies a packet that declares PDF/A part 2, and file_with_metadata places a packet
 * behind the catalog.
 */
#include "preflight/xmp_modify_date.hpp"

#include <gtest/gtest.h>

#include "cos/stream.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/test_document.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;
using testing::xmllint_accepts;

constexpr std::string_view kDate = "2026-12-19T10:20:30+01:00";

// Both arguments land in the one rdf:Description, the first inside its start tag and the second
// after pdfaid:part. The xmp prefix is undeclared unless the caller passes kXmpNs.
std::string packet_with(std::string_view description_attributes, std::string_view body) {
    return fmt::format(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"uuid:1\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" {}>"
        "<pdfaid:part>2</pdfaid:part>{}</rdf:Description></rdf:RDF></x:xmpmeta>",
        description_attributes, body);
}

const std::string kXmpNs = "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"";

TEST(XmpModifyDate, EveryPlaceTheDateCanGo) {
    // The first four cases go through replace_existing, the last two through add_missing: with
    // kXmpNs the element joins the existing description, without it a second description is
    // written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"element", packet_with(kXmpNs, "<xmp:ModifyDate>2001-01-01</xmp:ModifyDate>")},
        {"empty element", packet_with(kXmpNs, "<xmp:ModifyDate/>")},
        {"attribute", packet_with(kXmpNs + " xmp:ModifyDate=\"2001-01-01\"", "")},
        {"single-quoted attribute", packet_with(kXmpNs + " xmp:ModifyDate='2001'", "")},
        {"missing, namespace declared",
         packet_with(kXmpNs, "<xmp:CreateDate>2001</xmp:CreateDate>")},
        {"missing, namespace not declared", packet_with("", "")},
    };
    for (const auto& [label, packet] : cases) {
        SCOPED_TRACE(label);
        const std::optional<std::string> stamped = with_xmp_modify_date(packet, kDate);
        ASSERT_TRUE(stamped);
        EXPECT_TRUE(xmllint_accepts(*stamped)) << *stamped;
        EXPECT_EQ(xmp_property(*stamped, kXmpBasicNs, "ModifyDate"), kDate) << *stamped;
        // The edit must leave the identification beside the date readable.
        EXPECT_EQ(xmp_property(*stamped, kPdfaIdNs, "part"), "2");
        // The second call finds the date that the first one wrote and replaces it with itself; a
        // difference would mean a duplicate or shifted text.
        EXPECT_EQ(with_xmp_modify_date(*stamped, kDate), *stamped) << "stamped twice";
    }
    // The text has neither the name, a description nor </rdf:RDF>, so there is no place for a
    // date.
    EXPECT_EQ(with_xmp_modify_date("<x:xmpmeta/>", kDate), std::nullopt);
}

TEST(XmpModifyDate, OwnPacketGainsOneLine) {
    // The document has no /Info, so the built packet carries no xmp:ModifyDate line and the date
    // has to be added.
    const cos::Document document = document_of(
        {{"<< /Type /Catalog /Pages 2 0 R >>"}, {"<< /Type /Pages /Kids [] /Count 0 >>"}});
    const std::string packet = build_pdfa_xmp(document, PdfaLevel::A2b);
    const std::optional<std::string> stamped = with_xmp_modify_date(packet, kDate);
    ASSERT_TRUE(stamped);
    // One before "<pdfaid:part>" is the newline after the description's start tag, so the split
    // falls right behind its '>'. The inserted text brings its own leading newline, and the old
    // one then ends the date line.
    EXPECT_EQ(*stamped, fmt::format("{}\n   <xmp:ModifyDate>{}</xmp:ModifyDate>{}",
                                    packet.substr(0, packet.find("<pdfaid:part>") - 1), kDate,
                                    packet.substr(packet.find("<pdfaid:part>") - 1)));
    EXPECT_TRUE(xmllint_accepts(*stamped));
}

// The third entry is the stream that /Metadata 3 0 R points to, which is why a test can fetch it
// as object 3.
cos::Document file_with_metadata(std::string_view metadata_entries, std::string_view data) {
    return document_of({{"<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>"},
                        {"<< /Type /Pages /Kids [] /Count 0 >>"},
                        {std::string(metadata_entries), std::string(data)}});
}

TEST(XmpModifyDate, DocumentsThatDeclarePdfaOnly) {
    const std::string pdfa = packet_with(kXmpNs, "<xmp:ModifyDate>2001</xmp:ModifyDate>");
    {
        cos::Document document = file_with_metadata("/Type /Metadata /Subtype /XML", pdfa);
        // The PDF date becomes 2026-12-19T10:20:30+01:00, which is kDate.
        EXPECT_TRUE(set_xmp_modify_date(document, "D:20261219102030+01'00'"));
        EXPECT_EQ(xmp_property(read_xmp_packet(document).value(), kXmpBasicNs, "ModifyDate"),
                  kDate);
        // The same date again changes nothing.
        EXPECT_FALSE(set_xmp_modify_date(document, "D:20261219102030+01'00'"));
    }
    {
        // A Flate packet is written back unencoded.
        const cos::Stream flate = cos::new_flate_stream(
            {}, std::span(reinterpret_cast<const std::uint8_t*>(pdfa.data()), pdfa.size()));
        // The compressed bytes go in as the stream's data, matching the /Filter entry given with
        // them.
        const auto raw = flate.raw_bytes();
        cos::Document document =
            file_with_metadata("/Type /Metadata /Subtype /XML /Filter /FlateDecode",
                               std::string(reinterpret_cast<const char*>(raw.data()), raw.size()));
        // Guards the set-up: the packet must be readable through its filter first, or the checks
        // after the change would show little.
        ASSERT_TRUE(read_xmp_packet(document));
        EXPECT_TRUE(set_xmp_modify_date(document, "D:20261219102030+01'00'"));
        const cos::SharedObject metadata = cos::get_object(document, 3);
        EXPECT_FALSE(cos::dict_contains(metadata->as_stream()->dict, "Filter"));
        // Entries that do not describe the encoding have to survive the rewrite.
        EXPECT_TRUE(cos::dict_get(metadata->as_stream()->dict, "Subtype")->is_name("XML"));
        EXPECT_EQ(xmp_property(read_xmp_packet(document).value(), kXmpBasicNs, "ModifyDate"),
                  kDate);
    }
    {
        // No PDF/A identification: the packet is not this program's to keep.
        cos::Document document = file_with_metadata(
            "/Type /Metadata /Subtype /XML",
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>");
        EXPECT_FALSE(set_xmp_modify_date(document, "D:20261219102030+01'00'"));
        // The return value alone would not rule out a write, so the list of changed objects is
        // checked too.
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

}  // namespace
}  // namespace ts::preflight
