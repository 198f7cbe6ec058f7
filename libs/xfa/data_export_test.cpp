/*
 * Builds small form documents in memory, exports their data and compares the whole text with what
 * is expected. Results that should be XML also go through a parser, xmllint or read_xml, so a
 * mistake in an expected string cannot pass malformed output. Two tables drive most cases: one
 * pairs stored packets with exact output, the other pairs broken documents with the start of an
 * error message. The last test damages a packet at random and accepts an error or XML that parses.
 */
#include "xfa/data_export.hpp"

#include <gtest/gtest.h>

#include <random>

#include "cos/testing/save_oracle.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/testing/xml_oracle.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;

// The damage test cuts this off by its length before parsing the rest, so it relies on the export
// starting with exactly these bytes.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kXfaDeclaration = fmt::format("xmlns:xfa=\"{}\"", kXfaDataNamespace);

// The datasets text goes into object 13 as given, so a case can store a fragment, a foreign
// element or broken XML.
cos::Document form_with_datasets(std::string_view datasets) {
    return form_document("", "/XFA [(template) 12 0 R (datasets) 13 0 R]",
                         {{12, stream_body("", "<template/>")}, {13, stream_body("", datasets)}});
}

// A failed export is recorded with its message and gives an empty string, so the caller's
// comparisons still run and the test does not stop here.
std::string exported(const cos::Document& document, bool xdp, std::string_view href = "f.pdf") {
    auto text = export_xfa_data(document, xdp, href);
    EXPECT_TRUE(text) << text.error().message();
    return text ? *text : "";
}

using testing::xmllint;

// With one element under the data element that record is exported by itself; with two, the data
// element is kept, since an XML file needs a single root. Declarations inherited from outer
// elements are expected right after the tag name, ahead of the element's own declarations and
// attributes.
TEST(ExportXfaData, CopiesTheStoredElementsWithTheDeclarationsTheyNeed) {
    const struct {
        const char* name;
        std::string datasets;
        std::string xml;  // the data content exported
    } cases[] = {
        {"one record",
         new_datasets_packet("<form1 a='1'><Name>Ada &amp; Bo</Name><!--c--></form1>"),
         "<form1 " + kXfaDeclaration + " a='1'><Name>Ada &amp; Bo</Name><!--c--></form1>"},
        {"two records: the data element", new_datasets_packet("<a>1</a><b>2</b>"),
         "<xfa:data " + kXfaDeclaration + "><a>1</a><b>2</b></xfa:data>"},
        {"a fragment borrowing the prefix gets the wrapper's declarations",
         "<xfa:datasets><xfa:data><form1>x</form1></xfa:data></xfa:datasets>",
         fmt::format("<form1 {} xmlns:xdp=\"{}\">x</form1>", kXfaDeclaration, kXdpNamespace)},
        {"a similar prefix hides no declaration",
         new_datasets_packet("<form1 xmlns:xfa2=\"u\">x</form1>"),
         "<form1 " + kXfaDeclaration + " xmlns:xfa2=\"u\">x</form1>"},
        {"a prefixed declaration keeps an inherited default namespace",
         fmt::format("<xfa:datasets {}><xfa:data xmlns=\"urn:d\"><r xmlns:a=\"urn:a\">x</r>"
                     "</xfa:data></xfa:datasets>",
                     kXfaDeclaration),
         fmt::format("<r xmlns=\"urn:d\" {} xmlns:a=\"urn:a\">x</r>", kXfaDeclaration)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = form_with_datasets(c.datasets);
        const std::string xml = exported(document, false);
        EXPECT_EQ(xml, std::string(kDeclaration) + c.xml + "\n");
        const auto checked = xmllint(xml, "--noout");
        EXPECT_EQ(checked.exit_code, 0) << checked.output;
    }
    // Compares the value as a parser sees it: the stored `&amp;` must come through as one entity,
    // neither resolved nor escaped twice. xmllint ends the printed value with a newline.
    const auto value = xmllint(exported(form_with_datasets(cases[0].datasets), false),
                               "--xpath 'string(/form1/Name)'");
    EXPECT_EQ(value.output, "Ada & Bo\n");
}

TEST(ExportXfaData, WritesAnXdpWithThePacketAsStored) {
    const std::string datasets = new_datasets_packet("<form1><a>1</a></form1>");
    // The name needs escaping inside a quoted attribute: the ampersand becomes `&amp;` and each
    // quote `&quot;`, while the packet beside it must stay unchanged.
    const std::string xdp = exported(form_with_datasets(datasets), true, "R&D \"1\".pdf");
    EXPECT_EQ(xdp, fmt::format("{}<xdp:xdp xmlns:xdp=\"{}\">\n{}\n<pdf href=\"R&amp;D "
                               "&quot;1&quot;.pdf\" xmlns=\"{}\"/>\n</xdp:xdp>\n",
                               kDeclaration, kXdpNamespace, datasets, kXdpPdfNamespace));
    const auto checked = xmllint(xdp, "--noout");
    EXPECT_EQ(checked.exit_code, 0) << checked.output;
    // Reading the attribute back shows that the escaping resolves to the original name.
    const auto href = xmllint(xdp, "--xpath 'string(//*[local-name()=\"pdf\"]/@href)'");
    EXPECT_EQ(href.output, "R&D \"1\".pdf\n");
}

TEST(ExportXfaData, ExportsAnEmptyPacketWithoutDataAndFailsOnBadData) {
    const std::string empty = new_datasets_packet("");
    const cos::Document none =
        form_document("", "/XFA [(template) 12 0 R]", {{12, stream_body("", "<template/>")}});
    EXPECT_EQ(exported(none, false), std::string(kDeclaration) + empty + "\n");
    EXPECT_NE(exported(none, true).find(empty), std::string::npos);
    // A packet that parses but has no datasets element exports the same empty packet as a form
    // without one; it is not an error.
    const cos::Document no_element = form_with_datasets("<other/>");
    EXPECT_EQ(exported(no_element, false), std::string(kDeclaration) + empty + "\n");

    // 1025 levels with matching end tags: the markup is well-formed, so the failure must come from
    // the depth.
    std::string deep;
    for (int i = 0; i < 1025; ++i) deep += "<n>";
    for (int i = 0; i < 1025; ++i) deep += "</n>";
    const struct {
        const char* name;
        cos::Document document;
        std::string error;
    } failures[] = {
        {"not XML", form_with_datasets("<a><b></a>"), "the XFA data could not be read"},
        {"nested too deeply", form_with_datasets(deep), "the XFA data could not be read"},
        {"corrupt stream",
         form_document("", "/XFA [(template) 12 0 R (datasets) 13 0 R]",
                       {{12, stream_body("", "<template/>")},
                        {13, "<< /Filter /ASCIIHexDecode /Length 3 >>\nstream\nzz>\nendstream"}}),
         "stream data could not be decoded"},
        {"no XFA", form_document("", "/Fields []"), "the document is not an XFA form"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        // The messages are compared by their start, because some may carry details after it. The
        // assertion before that comparison stops the test if there is text, since error() may not
        // be read then.
        auto text = export_xfa_data(f.document, false, "f.pdf");
        ASSERT_FALSE(text);
        EXPECT_TRUE(text.error().message().starts_with(f.error)) << text.error().message();
    }
}

}  // namespace
}  // namespace ts::xfa

namespace ts::xfa {
namespace {

// Damaged datasets: the export fails with its message or writes XML that
// parses; nothing crashes.
TEST(ExportXfaData, SurvivesDamagedDatasets) {
    // The base gives the damage sensitive places to hit: a '>' inside an attribute value, an
    // inherited default namespace, a comment and an empty element.
    const std::string base = fmt::format(
        "<xfa:datasets {}><xfa:data xmlns=\"urn:d\"><form1 a='>'><n>1</n><!--c--><m/>"
        "</form1></xfa:data></xfa:datasets>",
        kXfaDeclaration);
    // The last byte, 0xFF, cannot occur in UTF-8, so some rounds store a packet whose bytes are no
    // valid text.
    constexpr std::string_view kNoise = "<>&\"'/=:x \xFF";
    // A fixed seed gives the same sequence of damage in each run, so a failing round can be
    // repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 1000; ++round) {
        std::string text = base;
        for (int i = 0; i < 3; ++i) {
            // The position may equal the size: an insertion there appends, while an erasure is
            // skipped because nothing is left to remove.
            const std::size_t at = random() % (text.size() + 1);
            if (random() % 2 == 0) {
                text.insert(at, 1, kNoise[random() % kNoise.size()]);
            } else if (at < text.size()) {
                text.erase(at, 1 + random() % 6);
            }
        }
        for (bool xdp : {false, true}) {
            auto exported = export_xfa_data(form_with_datasets(text), xdp, "f.pdf");
            if (!exported) continue;
            const std::string body = exported->substr(kDeclaration.size());
            EXPECT_TRUE(read_xml(body, 1'000'000).has_value()) << text << "\n" << body;
        }
    }
}

}  // namespace
}  // namespace ts::xfa
