/*
 * Runs the import end to end on small form documents, then import_element by itself. Each table
 * case gets a fresh document: a refused file must leave its saved bytes unchanged, and an accepted
 * one is checked by reading the stored packet back with xmllint and giving the saved PDF to qpdf.
 * The size and depth cases sit on both sides of their limits.
 */
#include "xfa/data_import.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/testing/xml_oracle.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

// Without datasets both the stream and its pair in the XFA array are left out, so the store finds
// no packet to change. The old packet holds an `old` element, which lets a case show that the
// import replaces content and does not add to it.
cos::Document import_target(bool with_datasets = true) {
    std::map<std::uint32_t, std::string> more = {
        {10, testing::stream_body("",
                                  "<template xmlns=\"http://www.xfa.org/schema/xfa-template/"
                                  "3.3/\"><subform name=\"form1\"/></template>")}};
    if (with_datasets) {
        more[11] = testing::stream_body("", new_datasets_packet("<form1><old>1</old></form1>"));
    }
    return testing::form_document(
        "",
        with_datasets ? "/XFA [(template) 10 0 R (datasets) 11 0 R]" : "/XFA [(template) 10 0 R]",
        more);
}

// Follows the reference in the outcome, so it also checks that the reference leads to the stored
// packet. Anything missing or undecodable gives an empty string, and the XPath check then fails.
std::string imported_packet(const cos::Document& document, const StoreOutcome& outcome) {
    EXPECT_TRUE(outcome.datasets_ref.has_value());
    if (!outcome.datasets_ref) return "";
    const cos::SharedObject object = cos::get_object(document, outcome.datasets_ref->number);
    if (object->as_stream() == nullptr) return "";
    auto bytes = cos::decode_stream(*object->as_stream(), kDatasetsTextLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// The outermost element is form1 to match the root name the cases pass, so 64 levels hold 63 `n`
// elements. The second loop counts down to close the tags in reverse order.
std::string nested_elements(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += i == 0 ? "<form1>" : "<n>";
    for (std::size_t i = levels; i-- > 0;) text += i == 0 ? "</form1>" : "</n>";
    return text;
}

// A bare root padded with blanks to exactly `size` bytes.
std::string padded_file(std::size_t size) {
    // The 8 is the length of the closing tag. The opening part takes 15 bytes, so a
    // 16'777'216-byte file gets 16'777'193 blanks. A size under 23 would wrap the unsigned
    // subtraction.
    std::string text = "<form1><a>1</a>";
    text.append(size - text.size() - 8, ' ');
    return text + "</form1>";
}

// Holds three elements below the data element, form1, a and b; the wrappers around them are not
// counted.
constexpr std::string_view kXdpFile =
    "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><xfa:datasets "
    "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1><a>x</a><b>y</b>"
    "</form1></xfa:data></xfa:datasets></xdp:xdp>";

TEST(ImportXfaDataFile, TableOfFiles) {
    // An empty `error` marks a case that must import, and the fields after it are checked just for
    // those. Other errors are compared by their start, since the message for bad XML goes on with
    // the parser's own text.
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> root;
        bool with_datasets;
        std::string error;            // empty: imported
        std::uint64_t count = 0;      // imported elements
        std::string data_xpath = {};  // read from the stored packet
        std::string data_value = {};
    } cases[] = {
        {"an XDP file", std::string(kXdpFile), "form1", true, "", 3,
         "string(//*[local-name()='b'])", "y"},
        {"a bare root of the form's name", "<form1><a>z</a></form1>", "form1", true, "", 2,
         "string(//*[local-name()='a'])", "z"},
        {"a bare root and no template", "<other><a>z</a></other>", std::nullopt, true, "", 2,
         "count(//*[local-name()='old'])", "0"},
        {"the wrong root name", "<form1/>", "other", true,
         "the data file's root is <form1>; this form's data root is <other>"},
        {"a foreign namespace", "<f xmlns=\"urn:x\"/>", std::nullopt, true,
         "<f> is not XFA form data"},
        {"datasets in a foreign namespace", "<datasets xmlns=\"urn:x\"><data/></datasets>",
         std::nullopt, true, "<datasets> is not XFA form data"},
        {"a data root without namespace", "<data><form1><a>q</a></form1></data>", "form1", true, "",
         2, "string(//*[local-name()='a'])", "q"},
        {"an empty data element", "<data/>", "form1", true, "", 0,
         "count(//*[local-name()='data']/*)", "0"},
        {"an XDP without datasets", "<xdp><template/></xdp>", std::nullopt, true,
         "the XDP holds no datasets"},
        {"datasets without data",
         "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"/>", std::nullopt,
         true, "the datasets hold no data element"},
        {"leading byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF<form1><a>m</a></form1>", "form1",
         true, "", 2, "string(//*[local-name()='a'])", "m"},
        {"comments give nothing", "<form1><a>1<!--x--></a></form1>", "form1", true, "", 2,
         "string(//*[local-name()='a'])", "1"},
        {"not XML", "<form1><a></form1>", std::nullopt, true, "the data file is not XML: "},
        {"64 levels", nested_elements(64), "form1", true, "", 64, "count(//*[local-name()='n'])",
         "63"},
        {"65 levels", nested_elements(65), "form1", true,
         "the data file nests more than 64 levels deep"},
        {"exactly 16 MiB", padded_file(kMaxDataFileBytes), "form1", true, "", 2,
         "string(//*[local-name()='a'])", "1"},
        {"one byte over 16 MiB", padded_file(kMaxDataFileBytes + 1), "form1", true,
         "the data file is larger than 16 MB"},
        {"no datasets packet", "<form1/>", "form1", false, "the data could not be written"},
    };
    // The case without a datasets packet ends in the general message: the store builds a missing
    // packet from a DatasetsBatch, and a lone import has none, so it returns unwritten and without
    // a warning.
    for (const auto& c : cases) {
        cos::Document document = import_target(c.with_datasets);
        // The saved bytes stand for the document's whole state, so comparing them after a refusal
        // catches any object that was added or changed on the way.
        const cos::Bytes before = cos::save_document(document, cos::SaveOptions{}).value();
        // No reusable reference is given, so the store adds a new stream object and does not
        // overwrite the old one.
        auto imported = import_xfa_data_file(document, c.text, c.root, std::nullopt);
        if (!c.error.empty()) {
            ASSERT_FALSE(imported) << c.name;
            EXPECT_TRUE(imported.error().message().starts_with(c.error))
                << c.name << ": " << imported.error().message();
            EXPECT_EQ(cos::save_document(document, cos::SaveOptions{}).value(), before) << c.name;
            continue;
        }
        ASSERT_TRUE(imported) << c.name << ": " << imported.error().message();
        EXPECT_TRUE(imported->outcome.written) << c.name;
        EXPECT_EQ(imported->element_count, c.count) << c.name;
        const std::string packet = imported_packet(document, imported->outcome);
        // The expression is put in double quotes for the command, so the expressions in the table
        // use single quotes for their own strings.
        const auto read = testing::xmllint(packet, "--xpath \"" + c.data_xpath + "\"");
        EXPECT_EQ(read.exit_code, 0) << c.name << ": " << read.output;
        EXPECT_EQ(read.output, c.data_value + "\n") << c.name;
        // The XPath check covers the packet's text; this one covers the PDF around it, with its
        // new stream and changed form dictionary.
        EXPECT_QPDF_ACCEPTS(cos::save_document(document, cos::SaveOptions{}).value());
    }
}

TEST(ImportElement, TextsAttributesAndBudget) {
    // Three elements, with blanks both between the children and inside a leaf. The declaration of
    // `p` is not expected among the attributes, which leaves `k` and `plain`.
    const std::string text = "<r xmlns:p=\"urn:p\" p:k=\"1\" plain=\"2\"> <a>  </a> <b/> </r>";
    auto document = read_xml(text, 100);
    ASSERT_TRUE(document);
    std::size_t budget = 10;
    const std::optional<ImportedElement> root = import_element(document->root(), 0, budget);
    ASSERT_TRUE(root);
    // One unit each for r, a and b: 10 - 3 = 7.
    EXPECT_EQ(budget, 7u);
    EXPECT_EQ(root->text, "");  // only blanks between child elements
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].text, "  ");  // a leaf keeps its blanks
    ASSERT_EQ(root->attributes.size(), 2u);
    EXPECT_EQ(root->attributes[0].local_name, "k");
    EXPECT_EQ(root->attributes[0].namespace_uri, "urn:p");
    EXPECT_EQ(root->attributes[1].namespace_uri, std::nullopt);
    EXPECT_EQ(count_imported_nodes({*root}), 3u);

    // Two units pay for r and a, so b finds the budget at zero and the whole import is refused.
    std::size_t small = 2;
    EXPECT_FALSE(import_element(document->root(), 0, small));
    // The budget would be enough here; the starting depth of 65 is over the limit of 64 and is
    // refused at once.
    std::size_t enough = 10;
    EXPECT_FALSE(import_element(document->root(), 65, enough));
}

}  // namespace
}  // namespace ts::xfa
