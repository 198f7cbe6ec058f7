// The search for document timestamps over every object: it gives what
// loading every object and judging each gives, also where it judges unread
// objects from their stored bytes alone and those bytes could mislead it.
#include <gtest/gtest.h>

#include <functional>

#include "cos/object_dictionary.hpp"
#include "cos/parser.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/validation_cache.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

using cos::testing::PdfBuilder;

const std::string kStamp =
    "/Type /DocTimeStamp /SubFilter /ETSI.RFC3161 /ByteRange [0 10 20 5] /Contents <00>";

void catalog_and_pages(PdfBuilder& pdf) {
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
}

// The file's objects, then a classic table listing every object at the
// offset recorded last for its number.
std::string with_table(PdfBuilder& pdf, std::uint32_t size) {
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size)));
    return pdf.str();
}

std::string one_object(const std::string& body) {
    PdfBuilder pdf;
    catalog_and_pages(pdf);
    pdf.object(3, body);
    return with_table(pdf, 4);
}

// Object 3 stored in object stream 4, listed by cross-reference stream 5.
std::string in_object_stream(const std::string& body) {
    PdfBuilder pdf;
    catalog_and_pages(pdf);
    const std::string header = "3 0 ";
    pdf.stream(4, fmt::format("/Type /ObjStm /N 1 /First {}", header.size()), header + body);
    cos::testing::Entries entries{{0, cos::XrefEntry::free(65535)}};
    for (std::uint32_t n : {1u, 2u})
        entries.emplace_back(n, cos::XrefEntry::in_use(pdf.offset_of(n), 0));
    entries.emplace_back(3, cos::XrefEntry::compressed(4, 0));
    entries.emplace_back(4, cos::XrefEntry::in_use(pdf.offset_of(4), 0));
    const std::uint64_t xref = pdf.size();
    entries.emplace_back(5, cos::XrefEntry::in_use(xref, 0));
    pdf.xref_stream(5, entries, "/Size 6 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// Object 3's entry points `shift` bytes past its header.
std::string listed_off_its_header(std::uint64_t shift) {
    PdfBuilder pdf;
    catalog_and_pages(pdf);
    pdf.object(3, "<< " + kStamp + " >>");
    cos::testing::Entries entries = pdf.all_objects();
    entries.back().second.offset += shift;
    pdf.startxref(pdf.table(entries, "/Size 4 /Root 1 0 R"));
    return pdf.str();
}

// Object 3's entry points at object 4's header.
std::string listed_at_another_number() {
    PdfBuilder pdf;
    catalog_and_pages(pdf);
    pdf.object(3, "<< " + kStamp + " >>");
    pdf.object(4, "<< /Type /Example >>");
    cos::testing::Entries entries = pdf.all_objects();
    entries[3].second.offset = pdf.offset_of(4);
    pdf.startxref(pdf.table(entries, "/Size 5 /Root 1 0 R"));
    return pdf.str();
}

// Two headers of object 3: a timestamp, then the listed `later` one.
std::string written_twice(const std::string& later) {
    PdfBuilder pdf;
    catalog_and_pages(pdf);
    pdf.object(3, "<< " + kStamp + " >>");
    pdf.object(3, later);
    return with_table(pdf, 4);
}

// Bytes before "%PDF" that every offset of the file leaves out.
std::string after_leading_bytes(const std::string& file) { return "leading bytes\n" + file; }

// What loading every object and judging it gives.
std::vector<cos::Reference> judged_one_by_one(const cos::Document& document) {
    std::vector<cos::Reference> found;
    for (std::uint32_t n : cos::object_numbers(document)) {
        const auto object = cos::load_object(document, n);
        if (!object) continue;
        const cos::Dictionary* dict = cos::dictionary_of(**object);
        if (dict && is_document_timestamp_dict(*dict) && cos::dict_contains(*dict, "ByteRange"))
            found.push_back({n, cos::object_generation(document, n)});
    }
    return found;
}

TEST(TimestampSearch, UnreadObjectsAreJudgedAsLoadingThemWould) {
    struct Case {
        const char* name;
        std::string file;
        std::size_t timestamps;
        std::uint64_t loads;  // objects judged as loaded: those read at open (catalog, page
                              // tree) and those whose bytes could not rule them out
    };
    const Case cases[] = {
        {"plain objects", one_object("<< /Type /XObject /Length 3 >>\nstream\nq Q\nendstream"), 0,
         2},
        {"not a dictionary", one_object("[1 2 (three)]"), 0, 2},
        {"timestamp dictionary", one_object("<< " + kStamp + " >>"), 1, 3},
        {"timestamp stream", one_object("<< " + kStamp + " /Length 2 >>\nstream\nab\nendstream"), 1,
         3},
        {"escaped names",
         one_object("<< /Type /DocTimeStamp /Sub#46ilter /ETSI#2ERFC3161 /ByteRange [0 1 2 3] >>"),
         1, 3},
        {"other sub-filter",
         one_object("<< /Type /Sig /SubFilter /adbe.pkcs7.detached /ByteRange [0 1 2 3] >>"), 0, 3},
        {"stream with an indirect length",
         one_object("<< /Type /XObject /Length 9 0 R >>\nstream\nq Q\nendstream"), 0, 3},
        {"stream with a wrong length",
         one_object("<< /Type /XObject /Length 30 >>\nstream\nq Q\nendstream"), 0, 3},
        {"value that does not parse", one_object("<< /Type /XObject /Name (open"), 0, 3},
        {"timestamp in an object stream", in_object_stream("<< " + kStamp + " >>"), 1, 3},
        {"entry inside its header", listed_off_its_header(2), 1, 3},
        {"entry at another number's header", listed_at_another_number(), 1, 3},
        // Read as qpdf reads it: the data runs to "endobj".
        {"listed header of two lacks its endstream",
         written_twice("<< /Type /XObject /Length 999 >>\nstream\nab"), 0, 3},
        {"listed header of two is plain", written_twice("<< /Type /Example >>"), 0, 2},
        {"offsets after leading bytes", after_leading_bytes(one_object("<< " + kStamp + " >>")), 1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto searched = cos::testing::open_text(c.file);
        const auto reference = cos::testing::open_text(c.file);
        ASSERT_TRUE(searched.has_value() && reference.has_value());
        SignatureValidationCache cache;
        const std::vector<cos::Reference> found = find_document_timestamps(*searched, cache);
        EXPECT_EQ(found, judged_one_by_one(*reference));
        EXPECT_EQ(found.size(), c.timestamps);
        EXPECT_EQ(cache.timestamp_search_loads.load(), c.loads);
    }
}

// A value read leniently is recorded as such by its load, and the search
// still loads it, so the record is there as before.
TEST(TimestampSearch, ALenientReadIsRecordedAsByItsLoad) {
    const auto document = cos::testing::open_text(one_object("<< /Type /Example 5 >>"));
    ASSERT_TRUE(document.has_value());
    SignatureValidationCache cache;
    EXPECT_TRUE(find_document_timestamps(*document, cache).empty());
    EXPECT_EQ(cache.timestamp_search_loads.load(), 3u);
    EXPECT_TRUE(cos::read_leniently(*document, 3));
}

// An object changed since the load is judged as it is now, not by the bytes
// stored under its number.
TEST(TimestampSearch, AChangedObjectIsJudgedAsChanged) {
    auto document = cos::testing::open_text(one_object("<< /Type /Example >>"));
    ASSERT_TRUE(document.has_value());
    const std::string text = "<< " + kStamp + " >>";
    cos::Lexer lexer{
        cos::FileSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())};
    auto stamp = cos::parse_object(lexer, 0);
    ASSERT_TRUE(stamp.has_value());
    cos::set_object(*document, 3, 0, std::move(*stamp));
    SignatureValidationCache cache;
    const std::vector<cos::Reference> found = find_document_timestamps(*document, cache);
    EXPECT_EQ(found, (std::vector<cos::Reference>{{3, 0}}));
    EXPECT_EQ(found, judged_one_by_one(*document));
}

}  // namespace
}  // namespace ts::sign
