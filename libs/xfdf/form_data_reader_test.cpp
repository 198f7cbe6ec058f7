/*
 * Feeds small hand-made files to the reader and compares the complete result, list or error, with
 * the expected one. Limits are probed on both sides, with input exactly at the limit and input one
 * step past it. FDF samples are built as PDF files and then given an FDF header, and files from
 * the real writers are read back whole and cut short. The nesting check and the XML parser are
 * also called directly, since import errors alone wouldn't show where their limits lie.
 */
#include "xfdf/form_data_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/form_pdf.hpp"
#include "xfdf/fdf_writer.hpp"
#include "xfdf/testing/sample_form.hpp"
#include "xfdf/xfdf_writer.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {
namespace {

using Fields = std::vector<ImportedField>;

FormDataResult<Fields> import_text(std::string_view text) {
    return import_field_values(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// An FDF file whose catalog is object 1 and whose /Fields array is `fields`.
std::string fdf_file(std::string_view fields, std::vector<std::string> objects = {}) {
    // The extra objects are numbered from 2 in the order given, so objects[0] is "2 0 R" and
    // objects[4] is "6 0 R".
    forms::testing::FormPdf pdf;
    pdf.object(1, fmt::format("<< /FDF << /Fields [{}] >> >>", fields));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(i + 2), objects[i]);
    }
    std::string text = pdf.finish();
    // Keeps everything from the first line break on and swaps the header line, which is what the
    // reader picks the FDF path by.
    return "%FDF-1.2" + text.substr(text.find('\n'));
}

// Two levels of "<a>" and "</a>" around "x" give "<a><a>x</a></a>". An empty close leaves the
// elements open.
std::string nested(std::string_view open, std::string_view close, int levels,
                   std::string_view inner = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Returns the whole error type and not the bare variant member, so the result can be wrapped and
// compared like the other expected errors.
FormDataError unreadable(std::string detail) {
    return FormDataError::Unreadable{std::move(detail)};
}

TEST(ImportFieldValues, TellsTheKindOfFileByItsBytes) {
    // A form with one button field that has no /V. The reader turns it into "box" with "Off",
    // which proves that the PDF path was taken.
    const std::string pdf_at = [] {
        forms::testing::FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
        pdf.object(4, "<< /T (box) /FT /Btn >>");
        return pdf.finish();
    }();
    // At 1024 spaces the header is no longer found, so the data goes to the XFDF reader, which
    // skips the spaces and finds no XML.
    const auto shifted = [&](std::size_t offset) { return std::string(offset, ' ') + pdf_at; };
    struct Case {
        std::string name;
        std::string bytes;
        FormDataResult<Fields> expected;
    };
    // In the XFDF values case, the text of the inner <i> is left out, so x<i>y</i>z reads as "xz".
    // Field c is lost with its unnamed parent, d has no value and so just lends its name to "d.e",
    // and the second fields element is not read. In the case of a byte order mark before %FDF, the
    // first four bytes no longer match, so the file is judged as XML and refused.
    const std::vector<Case> cases = {
        {"empty", "", std::unexpected(FormDataError::NotFormData{})},
        {"three bytes", "%FD", std::unexpected(FormDataError::NotFormData{})},
        {"csv", "a,b\n1,2\n", std::unexpected(FormDataError::NotFormData{})},
        {"FDF after a BOM", "\xEF\xBB\xBF%FDF-1.2\n",
         std::unexpected(FormDataError::NotFormData{})},
        {"%FDF then junk", "%FDF junk",
         std::unexpected(
             unreadable(cos::pdf_error_text(cos::testing::open_text("%FDF junk").error())))},
        {"PDF header at 1023", shifted(1023), Fields{{"box", {"Off"}}}},
        {"PDF header at 1024", shifted(1024), std::unexpected(FormDataError::NotFormData{})},
        {"XFDF root in upper case", "<XFDF/>", std::unexpected(FormDataError::NotFormData{})},
        {"XFDF without fields", "\xEF\xBB\xBF\xEF\xBB\xBF \n<xfdf xmlns='x'/>", Fields{}},
        {"document type", "<!DOCTYPE xfdf><xfdf><fields/></xfdf>",
         std::unexpected(FormDataError::NotFormData{})},
        {"XFDF values",
         "<x:xfdf xmlns:x='u'><x:fields><x:field name='a'><x:value>1</x:value>"
         "<x:field name='b'><x:value>x<i>y</i>z</x:value><x:value><![CDATA[<w>]]></x:value>"
         "</x:field></x:field><field><field name='c'><value/></field></field>"
         "<field name='d'><field name='e'><value>&amp;</value></field></field></x:fields>"
         "<fields><field name='late'><value>1</value></field></fields></x:xfdf>",
         Fields{{"a", {"1"}}, {"a.b", {"xz", "<w>"}}, {"d.e", {"&"}}}},
        {"FDF tree",
         fdf_file("2 0 R 6 0 R 7 0 R",
                  {"<< /T (a) /Kids [3 0 R 4 0 R] >>", "<< /T (b) /V (x) >>",
                   "<< /T (c) /V [(y) /z 5 0 R] >>", "(w)", "<< /T (n) /V 5 >>",
                   "<< /T /name /V (v) /Kids [4 0 R] >>"}),
         Fields{{"a.b", {"x"}}, {"a.c", {"y", "w"}}, {"n", {}}}},
    };
    // In the FDF tree case, field c takes "y" and, through object 5, "w", but not the name /z.
    // Field n has a number as its value and so an empty list. Object 7 has a name where the title
    // string belongs and vanishes, though it has a value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import_text(c.bytes), c.expected);
    }
}

TEST(ImportFieldValues, ReadsBackTheWritersFiles) {
    const cos::Document document = testing::sample_form();
    const Fields expected = {
        {"a.b", {"x & y"}}, {"a.c", {}}, {"box", {"Off"}}, {"list", {"one", "two"}}};
    // XFDF leaves a field without a value out; FDF writes an empty string.
    const std::string xfdf = export_xfdf(document, true, true, "f.pdf");
    EXPECT_EQ(import_text(xfdf), (Fields{expected[0], expected[2], expected[3]}));
    const auto fdf = export_fdf(document, true, true, "f.pdf");
    // Stops the test here on failure, since reading the value of a failed result is undefined.
    ASSERT_TRUE(fdf);
    EXPECT_EQ(import_field_values(*fdf),
              (Fields{expected[0], {"a.c", {""}}, expected[2], expected[3]}));
}

TEST(ImportFieldValues, FdfDepthAndRepeatedKids) {
    // Field i has /T (f) and the next as its only kid; the last has a value.
    const auto chain = [](int levels) {
        // Field i is object i + 2, so its kid is object i + 3: chain(3) makes objects 2, 3 and 4,
        // the last without kids.
        std::vector<std::string> objects;
        for (int i = 0; i < levels; ++i) {
            objects.push_back(i + 1 < levels
                                  ? fmt::format("<< /T (f) /V (v) /Kids [{} 0 R] >>", i + 3)
                                  : "<< /T (f) /V (v) >>");
        }
        return fdf_file("2 0 R", objects);
    };
    // The depths run from 0 to 32, so 33 fields fit. The 34th would need depth 33 and is dropped,
    // while the import still succeeds with 33 records.
    const auto read33 = import_text(chain(33));
    ASSERT_TRUE(read33);
    EXPECT_EQ(read33->size(), 33u);
    const auto read34 = import_text(chain(34));
    ASSERT_TRUE(read34);
    EXPECT_EQ(read34->size(), 33u);

    // Every level names the next field twice: without walking each field
    // once this would give 2^33 records.
    std::vector<std::string> doubled;
    for (int i = 0; i < 33; ++i) {
        doubled.push_back(fmt::format("<< /T (f) /V (v) /Kids [{0} 0 R {0} 0 R] >>", i + 3));
    }
    // This is the 34th field, object 35, and lies past the depth limit. The 33 records therefore
    // come from the fields above it, one each in spite of the double listing.
    doubled.push_back("<< /T (f) /V (v) >>");
    const auto read = import_text(fdf_file("2 0 R", doubled));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 33u);
}

TEST(ImportFieldValues, FdfDictionaryFailures) {
    const std::string no_fdf = [] {
        forms::testing::FormPdf pdf;
        // The catalog can be read but has no /FDF, which makes the file the wrong kind and not an
        // unreadable one.
        pdf.object(1, "<< /Type /Catalog >>");
        std::string text = pdf.finish();
        return "%FDF-1.2" + text.substr(text.find('\n'));
    }();
    EXPECT_EQ(import_text(no_fdf), std::unexpected(FormDataError::NotFormData{}));
    // An empty /Fields array is a valid file with nothing in it, so it gives an empty list.
    EXPECT_EQ(import_text(fdf_file("")), Fields{});
}

TEST(ImportFieldValues, XfdfFieldNestingLimit) {
    // Each level has a value of its own, so the number of records equals the number of levels
    // read.
    const auto fields = [](int levels) {
        return "<xfdf><fields>" + nested("<field name='f'><value>v</value>", "</field>", levels) +
               "</fields></xfdf>";
    };
    const auto read = import_text(fields(64));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 64u);
    // One level more fails the whole import: the 64 records already collected are not returned.
    // FDF differs here and cuts off silently.
    EXPECT_EQ(import_text(fields(65)),
              std::unexpected(unreadable("XFDF fields nest more than 64 deep")));
}

TEST(CheckXmlNesting, CountsOnlyElements) {
    const auto too_deep = [](int depth) {
        return std::unexpected(unreadable(fmt::format(
            "the file nests XML elements {} deep, past the 1024 the reader accepts", depth)));
    };
    // The two real elements, b and e, are siblings and close at once, so together they add one
    // level. The quoted ">" and "/>" must not be taken for the end of a tag.
    const std::string ignored =
        "<!-- <a><a> --><![CDATA[<a><a>]]><?pi <a> ?><!DOCTYPE x>"
        "<b c='>' d=\"/>\"></b><e f='/'/>";
    struct Case {
        std::string name;
        std::string text;
        FormDataResult<void> expected;
    };
    // A self-closing element counts at its own depth, and a lone "<" already counts as an opening.
    // The ignored markup sits inside 1023 levels, where b and e reach exactly 1024; counting any
    // of the rest as nested elements would go past the limit.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"1024", nested("<a>", "</a>", 1024), {}},
        {"1025", nested("<a>", "</a>", 1025), too_deep(1025)},
        {"self-closing at 1025", nested("<a>", "</a>", 1024, "<b />"), too_deep(1025)},
        {"markup that is not an element", nested("<a>", "</a>", 1023, ignored), {}},
        {"lone <", nested("<a>", "", 1024) + "<", too_deep(1025)},
        {"closing below zero", "</a></a>" + nested("<a>", "</a>", 1024), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_xml_nesting(c.text), c.expected);
    }
}

std::size_t node_count(const pugi::xml_node& node) {
    // Counts the descendants and not the node itself, so for a parsed document the document node
    // is left out.
    std::size_t count = 0;
    for (const pugi::xml_node& child : node.children()) count += 1 + node_count(child);
    return count;
}

// The limit counts the nodes the parser makes, no more: a file at the limit
// is read, one node more is refused before a tree is built.
TEST(ParseFormDataXml, RefusesPastTheNodeLimitOnly) {
    const std::vector<std::string> texts = {
        "<a><b/><b/></a>",
        "<?xml version=\"1.0\"?>\n<a x=\"1 > 0\">\n <b>t<!-- c --><![CDATA[<d>]]>u</b>"
        "<?pi x?> <c /></a>\n",
        "<xfdf><fields><field name=\"a\"><value> </value></field></fields></xfdf>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto full = parse_form_data_xml(text, 1'000);
        ASSERT_NE(full, nullptr);
        // The expected count is measured from a parse with ample room, not written down, so the
        // test holds whatever nodes the parser makes of white space, comments and declarations.
        const std::size_t nodes = node_count(*full);
        EXPECT_NE(parse_form_data_xml(text, nodes), nullptr);
        EXPECT_EQ(parse_form_data_xml(text, nodes - 1), nullptr);
    }
    EXPECT_EQ(node_count(*parse_form_data_xml("<a><b/><b/></a>", 3)), 3u);
    // A document type is refused although the node limit leaves plenty of room.
    EXPECT_EQ(parse_form_data_xml("<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", 100), nullptr);

    // Two million self-closing elements under the root are one node too many.
    std::string many = "<a>";
    // The root and 1,999,999 children make 2,000,000 nodes, which is still accepted; the extra
    // <b/> below makes 2,000,001.
    for (int i = 0; i < 1'999'999; ++i) many += "<b/>";
    EXPECT_NE(parse_form_data_xml(many + "</a>", kFormDataXmlNodeLimit), nullptr);
    EXPECT_EQ(parse_form_data_xml(many + "<b/></a>", kFormDataXmlNodeLimit), nullptr);
}

}  // namespace
}  // namespace ts::xfdf

namespace ts::xfdf {
namespace {

// Every prefix of a written FDF and XFDF file reads as fields or as one of
// the reader's errors, never anything else.
TEST(ImportFieldValues, SurvivesEveryTruncation) {
    const cos::Document document = testing::sample_form();
    const auto fdf = export_fdf(document, true, true, "f.pdf");
    ASSERT_TRUE(fdf);
    const std::string xfdf = export_xfdf(document, true, true, "f.pdf");
    for (const std::string& file : {std::string(fdf->begin(), fdf->end()), xfdf}) {
        // Starts at the empty prefix and ends with the complete file.
        for (std::size_t size = 0; size <= file.size(); ++size) {
            const auto read = import_field_values(
                std::span(reinterpret_cast<const std::uint8_t*>(file.data()), size));
            if (!read) {
                // Index 0 is NotFormData and 1 is Unreadable. The other errors belong to matching,
                // exporting or the PDF layer and must not come out of reading.
                const std::size_t kind = read.error().index();
                EXPECT_TRUE(kind == 0 || kind == 1) << size << ": " << kind;
            }
        }
    }
}

}  // namespace
}  // namespace ts::xfdf
