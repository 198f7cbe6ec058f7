/*
 * Checks the XMP text functions against literal strings, byte for byte, so a stray space or a
 * changed quote mark fails a case. The update cases share one head and one tail, which turn each
 * short body into a full packet and must come back untouched. The builder's output is also loaded
 * with pugixml, which judges its structure independently of the text scans under test.
 */
#include "organize/xmp.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace ts::organize {
namespace {

// Ends just inside the open rdf:RDF element, which kTail closes, so a case's body stands where
// rdf:Description elements belong.
const std::string kHead =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
// The comment behind the closing x:xmpmeta tag lies outside all properties, so it shows whether an
// update carries over bytes it has no interest in.
const std::string kTail = "</rdf:RDF>\n</x:xmpmeta>\n<!-- kept -->\n<?xpacket end=\"w\"?>";

TEST(XmlEscape, DropsWhatXmlCannotCarryAndEscapesMarkup) {
    EXPECT_EQ(xml_escape("a<b"), "a&lt;b");
    EXPECT_EQ(xml_escape("bell\x07 & \"q\" 'a' >"), "bell &amp; &quot;q&quot; 'a' &gt;");
    // C2 85 is U+0085 and EF BF BE is U+FFFE. Both go as whole characters, while tab, line feed
    // and carriage return pass. The full stop shows that the text after a dropped character is
    // still copied.
    EXPECT_EQ(xml_escape("tab\tline\ncr\r\xC2\x85\xEF\xBF\xBE."), "tab\tline\ncr\r.");
}

TEST(XmpSimpleValue, ReadsAttributesBeforeElements) {
    struct Case {
        std::string packet;
        std::optional<std::string> value;
    };
    // An attribute decides the result once it is found: in the third case the empty one gives none
    // although the element after it holds True. Element text is trimmed and its entities are
    // decoded. A missing closing quote or end tag gives none, not the rest of the packet.
    const Case cases[] = {
        {"<d pdf:Trapped=\"True\"/>", "True"},
        {"<d pdf:Trapped='False'/>", "False"},
        {"<d pdf:Trapped=\"\"/><pdf:Trapped>True</pdf:Trapped>", std::nullopt},
        {"<d pdf:Trapped=\"unclosed", std::nullopt},
        {"<pdf:Trapped>\n  A &amp; B </pdf:Trapped>", "A & B"},
        {"<pdf:Trapped>  </pdf:Trapped>", std::nullopt},
        {"<pdf:Trapped>no end", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmp_simple_value(c.packet, "pdf:Trapped"), c.value) << c.packet;
}

// Each change leaves every byte outside the changed property as it was.
TEST(UpdateXmpProperty, ChangesOnlyTheProperty) {
    // An empty value asks for removal. A body_after of nullopt means the function must return
    // none, which is a different result from returning an identical packet.
    struct Case {
        const char* name;
        std::string body;  // between kHead and kTail
        std::string property;
        std::string namespace_uri;
        XmpForm form;
        std::string value;
        std::optional<std::string> body_after;
    };
    const std::string about =
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
    // ProducerX guards against matching a name by its prefix. Replacing a language alternative
    // drops its other languages, here the German entry. The apostrophe is escaped only where the
    // attribute itself is quoted with apostrophes, since xml_escape leaves it alone. A language
    // alternative does not fit in an attribute, so the old attribute goes and a new
    // rdf:Description with the same rdf:about follows. In the last case that copied rdf:about
    // changes from single to double quotes, so the quote inside it must become an entity.
    const Case cases[] = {
        {"alternative replaced whole",
         about + "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li>"
                 "<rdf:li xml:lang=\"de\">Alt</rdf:li></rdf:Alt></dc:title></rdf:Description>\n",
         "dc:title", std::string(kDublinCoreNamespace), XmpForm::LanguageAlternative, "New & <b>",
         about + "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">New &amp; &lt;b&gt;"
                 "</rdf:li></rdf:Alt></dc:title></rdf:Description>\n"},
        {"self-closing element replaced",
         "<rdf:Description rdf:about=\"\"><pdf:ProducerX>x</pdf:ProducerX><pdf:Producer/>"
         "</rdf:Description>\n",
         "pdf:Producer", std::string(kPdfSchemaNamespace), XmpForm::Simple, "Tessolan",
         "<rdf:Description rdf:about=\"\"><pdf:ProducerX>x</pdf:ProducerX>"
         "<pdf:Producer>Tessolan</pdf:Producer></rdf:Description>\n"},
        {"element removed",
         "<rdf:Description rdf:about=\"\">\n <dc:creator><rdf:Seq><rdf:li>A</rdf:li></rdf:Seq>"
         "</dc:creator>\n</rdf:Description>\n",
         "dc:creator", std::string(kDublinCoreNamespace), XmpForm::OrderedArray, "",
         "<rdf:Description rdf:about=\"\">\n \n</rdf:Description>\n"},
        {"apostrophe attribute", "<rdf:Description rdf:about=\"\" pdf:Producer='A'/>\n",
         "pdf:Producer", std::string(kPdfSchemaNamespace), XmpForm::Simple, "O'Neil",
         "<rdf:Description rdf:about=\"\" pdf:Producer='O&apos;Neil'/>\n"},
        {"double-quoted attribute", "<rdf:Description rdf:about=\"\"\n   pdf:Producer=\"A\"/>\n",
         "pdf:Producer", std::string(kPdfSchemaNamespace), XmpForm::Simple, "O'Neil",
         "<rdf:Description rdf:about=\"\"\n   pdf:Producer=\"O'Neil\"/>\n"},
        {"attribute turned into element",
         "<rdf:Description rdf:about=\"uuid:1\" dc:title=\"Old\"/>\n", "dc:title",
         std::string(kDublinCoreNamespace), XmpForm::LanguageAlternative, "T",
         "<rdf:Description rdf:about=\"uuid:1\"/>\n"
         "<rdf:Description rdf:about=\"uuid:1\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></dc:title>"
         "</rdf:Description>\n"},
        {"attribute removed",
         "<rdf:Description rdf:about=\"\" pdf:Keywords=\"k\" pdf:Producer=\"p\"/>\n",
         "pdf:Keywords", std::string(kPdfSchemaNamespace), XmpForm::Simple, "",
         "<rdf:Description rdf:about=\"\" pdf:Producer=\"p\"/>\n"},
        {"attribute outside a tag is text",
         "<rdf:Description rdf:about=\"\"> pdf:Keywords=\"k\"</rdf:Description>\n", "pdf:Keywords",
         std::string(kPdfSchemaNamespace), XmpForm::Simple, "", std::nullopt},
        {"nothing to clear", "<rdf:Description rdf:about=\"\"/>\n", "pdf:Keywords",
         std::string(kPdfSchemaNamespace), XmpForm::Simple, "", std::nullopt},
        {"added with control character dropped", "<rdf:Description rdf:about='a\"b'/>\n",
         "xmp:CreatorTool", std::string(kXmpBasicNamespace), XmpForm::Simple, "Tool\x07",
         "<rdf:Description rdf:about='a\"b'/>\n"
         "<rdf:Description rdf:about=\"a&quot;b\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
         "<xmp:CreatorTool>Tool</xmp:CreatorTool></rdf:Description>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The joined packet is a temporary that lives until the end of this statement; the result
        // is a string of its own and can be compared afterwards.
        const auto updated = update_xmp_property(kHead + c.body + kTail, c.property,
                                                 c.namespace_uri, c.form, c.value);
        if (!c.body_after) {
            EXPECT_EQ(updated, std::nullopt);
            continue;
        }
        // Must be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(updated);
        EXPECT_EQ(*updated, kHead + *c.body_after + kTail);
    }
}

TEST(UpdateXmpProperty, LeavesAPacketItCannotPlaceUnchanged) {
    EXPECT_EQ(update_xmp_property("<x:xmpmeta/>", "pdf:Producer", kPdfSchemaNamespace,
                                  XmpForm::Simple, "p"),
              std::nullopt);
    // The padding alone is as long as the limit, so head and tail push the packet over it.
    const std::string huge = kHead + std::string(kMaxXmpPacket, ' ') + kTail;
    EXPECT_EQ(update_xmp_property(huge, "pdf:Producer", kPdfSchemaNamespace, XmpForm::Simple, "p"),
              std::nullopt);
}

TEST(BuildXmpPacket, IsWellFormedXmlWithTheGivenProperties) {
    const std::string packet =
        build_xmp_packet("R&D <draft>", TrappedState::False, "PDF/X-4", std::string_view("x"));
    EXPECT_TRUE(
        packet.starts_with("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"));
    EXPECT_TRUE(packet.ends_with("\n<?xpacket end=\"w\"?>"));
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(packet.c_str()));
    // pugixml does no namespace processing, so the prefixed names are looked up as plain strings.
    const pugi::xml_node description =
        xml.child("x:xmpmeta").child("rdf:RDF").child("rdf:Description");
    EXPECT_STREQ(description.attribute("xmlns:pdfxid").value(), "http://www.npes.org/pdfx/ns/id/");
    // The parser has decoded the entities, so getting the raw title back proves that it was
    // escaped exactly once.
    EXPECT_STREQ(description.child("dc:title").child("rdf:Alt").child("rdf:li").text().get(),
                 "R&D <draft>");
    EXPECT_STREQ(description.child("pdf:Trapped").text().get(), "False");
    EXPECT_STREQ(description.child("pdfxid:GTS_PDFXVersion").text().get(), "PDF/X-4");
    EXPECT_STREQ(description.child("pdfxid:GTS_PDFXConformance").text().get(), "x");
    // Reads the built packet with the text scanner too, so that builder and reader agree on how a
    // simple property is written.
    EXPECT_EQ(xmp_simple_value(packet, "pdfxid:GTS_PDFXVersion"), "PDF/X-4");

    // A title of blanks counts as no title, and the two absent optionals must leave no element
    // behind, not even an empty one.
    const std::string bare = build_xmp_packet("  ", std::nullopt, "PDF/X-1a:2001", std::nullopt);
    pugi::xml_document bare_xml;
    ASSERT_TRUE(bare_xml.load_string(bare.c_str()));
    EXPECT_EQ(bare.find("dc:title>"), std::string::npos);
    EXPECT_EQ(bare.find("Trapped"), std::string::npos);
    EXPECT_EQ(bare.find("Conformance"), std::string::npos);
}

}  // namespace
}  // namespace ts::organize
