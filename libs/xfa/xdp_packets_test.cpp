/*
 * Checks that an XDP text is split into packets by its tags alone, so that damage in one packet
 * does not reach the others. The cases wrap small packets in a root with xdp(), then run the text
 * through the index, the template and datasets parsers and the note on unreadable data. The last
 * test compares a packet read in pieces with the same packet read as one joined string.
 */
#include "xfa/xdp_packets.hpp"

#include <gtest/gtest.h>

#include "xfa/datasets.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/testing/dynamic_forms.hpp"
#include "xfa/xml_reader.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {
namespace {

constexpr std::string_view kTemplate =
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
    "layout=\"tb\"><field name=\"Name\" w=\"100pt\" h=\"20pt\"/></subform></template>";
constexpr std::string_view kDatasets =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
    "<Name>Ada</Name></form1></xfa:data></xfa:datasets>";
// Self-closing, so its own start tag also ends the packet and no end tag is looked for.
constexpr std::string_view kConfig = "<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\"/>";

// The wrapper itself is well formed, so damage in a case comes from the packets passed in, which
// become direct children of the root.
std::string xdp(std::string_view packets) {
    return "<?xml version=\"1.0\"?><xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">" +
           std::string(packets) + "</xdp:xdp>";
}

// The text of the first field in the first data group, "Ada" for kDatasets. "(none)" covers data
// that failed to parse as well as data with no group or no field, so the cases need the note to
// tell these apart.
std::string data_name(std::string_view text) {
    const std::optional<XfaDataNode> data = parse_xfa_datasets(text);
    if (!data || data->children.empty() || data->children[0].children.empty()) return "(none)";
    return data->children[0].children[0].text;
}

// Each packet is read on its own: damage in one leaves the others readable
// and is named with its packet.
TEST(XdpPackets, DamageStaysInItsPacket) {
    const std::string good_data(kDatasets);
    // The end tag Nome matches no open element and is passed over by the scan; the end tag of
    // form1 then closes Name too, so the packet still ends at its own end tag. The XML reader is
    // what refuses it.
    const std::string bad_data =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
        "<Name>Ada</Nome></form1></xfa:data></xfa:datasets>";
    // This one goes ahead of the template in its case, which shows that the scan finds the next
    // packet after a damaged one.
    const std::string unclosed_data =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
        "<Name>Ada</form1></xfa:data></xfa:datasets>";
    const struct {
        const char* name;
        std::string text;
        bool template_reads;
        std::string data;
        // A packet that is absent gives no note. A text that is one packet alone gives none
        // either, since the index lists packets only under an XDP root.
        std::string note;  // the start of the note, or empty for none
    } cases[] = {
        {"sound", xdp(std::string(kConfig) + std::string(kTemplate) + good_data), true, "Ada", ""},
        {"datasets with a wrong end tag", xdp(std::string(kTemplate) + bad_data), true, "(none)",
         "the form's data could not be read: the datasets packet: "},
        {"datasets with an unclosed element", xdp(unclosed_data + std::string(kTemplate)), true,
         "(none)", "the form's data could not be read: the datasets packet: "},
        {"config with bad XML",
         xdp("<config><present></config>" + std::string(kTemplate) + good_data), true, "Ada",
         "the form's data could not be read: the config packet: "},
        {"locale set with a stray ampersand",
         xdp(std::string(kTemplate) + "<localeSet>R&D</localeSet>" + good_data), true, "Ada",
         "the form's data could not be read: the localeSet packet: "},
        {"template alone", std::string(kTemplate), true, "(none)", ""},
        {"datasets alone", good_data, false, "Ada", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_xfa_template(c.text);
        // error() may be called only when there is no value, hence the choice before the message
        // is read.
        EXPECT_EQ(parsed.has_value(), c.template_reads)
            << c.name << ": " << (parsed ? "" : parsed.error().message());
        EXPECT_EQ(data_name(c.text), c.data) << c.name;
        const std::optional<std::string> note = unreadable_data_note(c.text);
        if (c.note.empty()) {
            EXPECT_FALSE(note) << c.name << ": " << note.value_or("");
        } else {
            // ASSERT leaves the test here, because the next line dereferences the note.
            ASSERT_TRUE(note) << c.name;
            EXPECT_TRUE(note->starts_with(c.note)) << c.name << ": " << *note;
        }
    }
}

// A packet read alone keeps the namespace prefixes that the XDP root
// declares for it, and the form packet's saved state still applies.
TEST(XdpPackets, PacketsKeepTheRootsNamespacesAndTheFormState) {
    const std::string text =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\" "
        "xmlns:t=\"http://www.xfa.org/schema/xfa-template/3.3/\"><t:template><t:subform "
        "name=\"form1\"><t:field name=\"Name\"/></t:subform></t:template><form "
        "xmlns=\"http://www.xfa.org/schema/xfa-form/2.8/\"><subform name=\"form1\" "
        "presence=\"hidden\"/></form></xdp:xdp>";
    // The lookup goes by local name, so "template" finds t:template. The prefix t is declared on
    // the root alone, so the packet would not be readable without the root's start tag in front.
    const std::optional<std::string> packet = xdp_packet_text(text, "template");
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->starts_with("<xdp:xdp xmlns:xdp="));
    EXPECT_TRUE(packet->ends_with("</t:template></xdp:xdp>"));
    const auto parsed = parse_xfa_template(text);
    ASSERT_TRUE(parsed) << parsed.error().message();
    // The template sets no presence on its subform; Hidden can come only from the form packet.
    EXPECT_EQ(parsed->root.props.presence, XfaPresence::Hidden);
    EXPECT_FALSE(xdp_packet_text(text, "datasets"));
}

// A damaged template is still the template's own failure.
TEST(XdpPackets, ADamagedTemplateFailsAlone) {
    // The field is left open. The end tag of template still closes the packet, so the datasets
    // after it are found as a packet of their own.
    const std::string text =
        xdp("<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">"
            "<subform name=\"form1\"><field></subform></template>" +
            std::string(kDatasets));
    const auto parsed = parse_xfa_template(text);
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(
        parsed.error().message().starts_with("the XFA template could not be read: template XML: "))
        << parsed.error().message();
    EXPECT_EQ(data_name(text), "Ada");
    // The note covers datasets, config, localeSet and form; a damaged template is reported by its
    // parser instead.
    EXPECT_FALSE(unreadable_data_note(text));
}

// Damaged and hostile texts end the scan with an answer: constructs that
// run off the end, end tags that match nothing, and nesting past the
// reader's limit.
TEST(XdpPackets, HostileTextsEndTheScan) {
    // More open elements than the 1026 names the scan keeps. The template's name is the second one
    // kept, so its end tag still finds it and the datasets that follow are seen.
    std::string nest;
    for (int i = 0; i < 5000; ++i) nest += "<a>";
    const std::string deep = xdp("<template>" + nest + "</template>" + std::string(kDatasets));
    const struct {
        const char* name;
        std::string text;
        // Found means located by the scan, not readable: a packet cut off by the end of the text
        // counts as found.
        bool template_found;
    } cases[] = {
        {"an unterminated comment", xdp(std::string(kTemplate) + "<!-- no end"), true},
        {"an unterminated start tag", xdp(std::string(kTemplate) + "<datasets a=\"x>"), true},
        // The packet runs to the end of the text; its reader refuses it.
        {"an unterminated quoted value", "<xdp:xdp><template a=\"never closed>", true},
        {"stray end tags", xdp("</b></c>" + std::string(kTemplate) + "</d>"), true},
        {"a self-closing root", "<xdp:xdp/><template/>", false},
        {"nothing but text", "no markup at all", false},
        {"an empty text", "", false},
        {"deep nesting", deep, true},
    };
    // The calls after the check drop their results. They are there to show that each text gets
    // through the readers and returns.
    for (const auto& c : cases) {
        EXPECT_EQ(xdp_packet_text(c.text, "template").has_value(), c.template_found) << c.name;
        (void)unreadable_data_note(c.text);
        (void)parse_xfa_template(c.text);
        (void)parse_xfa_datasets(c.text);
    }
    // The deep template is refused by its own reader; the data still reads.
    const auto parsed = parse_xfa_template(deep);
    ASSERT_FALSE(parsed);
    // The 5002 are the XDP root, the template and the 5000 nested elements.
    EXPECT_EQ(parsed.error().message(),
              "the XFA template could not be read: the template nests XML elements 5002 deep, "
              "past the 1024 the reader accepts");
    EXPECT_EQ(data_name(deep), "Ada");
}

// A packet found in one scan is read in place: its pieces read as the joined
// text does, and the scan counts its nesting as the joined text's.
TEST(XdpPackets, PiecesReadAsTheJoinedText) {
    // In the markup case only real elements may count: the root, template, s, g and h make a depth
    // of 5. Tags inside the comment, the CDATA section and the processing instruction add nothing,
    // and the quoted ">" does not end the tag of s.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a template", xdp(std::string(kTemplate) + std::string(kDatasets))},
        {"a self-closing packet", xdp("<template/>")},
        {"markup in comments, sections and values",
         xdp("<template><!-- <a><b> --><s a='>'><![CDATA[<c><d>]]><?pi <e>?><f/><g><h/></g></s>"
             "</template>")},
        {"a packet alone", std::string(kTemplate)},
    };
    for (const auto& c : cases) {
        // The index is a temporary, but the views it hands out point into c.text, which lives on
        // through the loop body.
        const std::optional<XdpPacketPieces> packet = XdpPacketIndex(c.text).find("template");
        ASSERT_TRUE(packet) << c.name;
        const std::string joined = packet->joined();
        EXPECT_EQ(joined, xdp_packet_text(c.text, "template")) << c.name;
        EXPECT_EQ(packet->nesting_depth, xml_nesting_depth(joined)) << c.name;
        const auto whole = read_xml(joined, 1000);
        // One of the pieces is a view of the end tag that packet owns, so packet has to outlive
        // this read.
        const auto in_pieces = read_xml(packet->pieces(), 1000);
        ASSERT_TRUE(whole && in_pieces) << c.name;
        EXPECT_EQ(in_pieces->node_count(), whole->node_count()) << c.name;
        EXPECT_EQ(in_pieces->root().local_name(), whole->root().local_name()) << c.name;
    }
    // An error names the line of the joined text.
    const std::string broken = xdp("<template>\n<a>\n</b></template>");
    // The end tag b matches nothing open, so the scan carries on to the end of the template and
    // leaves the mismatch, on the third line, for the reader to report.
    const std::optional<XdpPacketPieces> packet = XdpPacketIndex(broken).find("template");
    ASSERT_TRUE(packet);
    // Both reads must fail for error() to be valid. Equal errors mean that splitting the text does
    // not shift the reported position.
    EXPECT_EQ(read_xml(packet->pieces(), 1000).error(), read_xml(packet->joined(), 1000).error());
}

}  // namespace
}  // namespace ts::xfa
