/*
 * Builds small PDF documents in memory and checks what the scan functions return for them. Most
 * cases go through document_of, which numbers its objects from 1 in list order, so 2 0 R means the
 * second entry. Shapes that the loader would not accept are made by changing a copy of a document
 * already loaded. The object list case writes its file by hand, since it needs a cross-reference
 * table with a generation other than 0.
 */
#include "preflight/document_scan.hpp"

#include <gtest/gtest.h>

#include "preflight/test_document.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;
using testing::TestObject;

TEST(ReadCatalog, OnlyThroughAReference) {
    const cos::Document document = document_of({{"<< /Type /Catalog /Lang (en) >>"}});
    EXPECT_TRUE(cos::dict_contains(read_catalog(document), "Lang"));
    // The loader needs a usable /Root, so the others are set afterwards.
    const auto with_root = [&](cos::Object root) {
        // Each call changes its own copy, so one root can't affect the next case.
        cos::Document changed = cos::copy_document(document);
        cos::dict_set(changed.trailer, "Root", std::move(root));
        return read_catalog(changed);
    };
    cos::Dictionary direct;
    cos::dict_set(direct, "Lang", cos::Object::string("en"));
    EXPECT_TRUE(with_root(cos::Object(direct)).empty());
    // Object 9 does not exist: a dangling root gives an empty dictionary, not an error.
    EXPECT_TRUE(with_root(cos::Object(cos::Reference{9, 0})).empty());
    cos::Document array_root = cos::copy_document(document);
    // The trailer still names object 1, which is now an array, so the reference resolves but to
    // the wrong kind.
    cos::set_object(array_root, 1, 0, cos::Object(cos::Array{cos::Object::integer(1)}));
    EXPECT_TRUE(read_catalog(array_root).empty());
    cos::dict_remove(array_root.trailer, "Root");
    EXPECT_TRUE(read_catalog(array_root).empty());
}

TEST(CollectObjects, NumbersWithTheirGenerations) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "(two)", 3);
    cos::testing::Entries entries{{0, cos::XrefEntry::free(65535)},
                                  {1, cos::XrefEntry::in_use(pdf.offset_of(1), 0)},
                                  {2, cos::XrefEntry::in_use(pdf.offset_of(2), 3)}};
    pdf.startxref(pdf.table(entries, "/Size 3 /Root 1 0 R"));
    cos::PdfResult<cos::Document> document = cos::testing::open_text(pdf.str());
    ASSERT_TRUE(document.has_value());
    const std::uint32_t added = cos::add_object(*document, cos::Object::integer(7));
    // Replaces object 1 under generation 4. The list must give this generation, not the 0 that the
    // file's table holds.
    cos::set_object(*document, 1, 4, cos::Dictionary{});

    const ObjectList objects = collect_objects(*document);
    // Objects 1, 2 and the added one; the free entry 0 is not listed.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].first, (cos::Reference{1, 4}));
    EXPECT_EQ(objects[1].first, (cos::Reference{2, 3}));
    ASSERT_NE(objects[1].second->as_string(), nullptr);
    EXPECT_EQ(objects[1].second->as_string()->bytes, "two");
    EXPECT_EQ(objects[2].first, (cos::Reference{added, 0}));
    EXPECT_EQ(*objects[2].second->as_int(), 7);
}

TEST(ReadXmpPacket, DecodedTextOrNone) {
    const cos::Document document =
        document_of({{"<< /Type /Catalog /Metadata 2 0 R >>"}, {"/Subtype /XML", "<x>\xFF</x>"}});
    // The byte FF never occurs in UTF-8, so it becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(read_xmp_packet(document), "<x>\xEF\xBF\xBD</x>");
    const cos::Document undecodable =
        document_of({{"<< /Type /Catalog /Metadata 2 0 R >>"}, {"/Filter /NoSuchFilter", "<x/>"}});
    EXPECT_EQ(read_xmp_packet(undecodable), std::nullopt);
    const cos::Document not_stream =
        document_of({{"<< /Type /Catalog /Metadata 2 0 R >>"}, {"<< /Subtype /XML >>"}});
    EXPECT_EQ(read_xmp_packet(not_stream), std::nullopt);
    EXPECT_EQ(read_xmp_packet(document_of({{"<< /Type /Catalog >>"}})), std::nullopt);
}

// The catalog names the output intents of `intents`; objects 2 onward follow.
cos::Document with_intents(std::string_view intents, std::vector<TestObject> more = {}) {
    std::vector<TestObject> objects{
        {fmt::format("<< /Type /Catalog /OutputIntents {} >>", intents)}};
    objects.insert(objects.end(), more.begin(), more.end());
    return document_of(objects);
}

// An ICC header holds its colour space signature in bytes 16 to 19, hence the 16 bytes of filler.
std::string icc_header(std::string_view space) {
    std::string header(16, ' ');
    header += space;
    return header;
}

TEST(PdfaOutputIntent, DecidedByTheFirstUsableIntent) {
    using P = OutputIntentProfile;
    // A whole /N decides without decoding, so the unknown filter in the first case does no harm.
    // With /N 3.5 the header decides, and CMYK gives 4. A header of 19 bytes ends one short of the
    // signature and gives Unknown, as does a profile that is a dictionary instead of a stream. In
    // the case with three intents the first has no profile and the second has another /S, so the
    // third, reached through object 2, supplies the 4.
    const std::pair<cos::Document, P> cases[] = {
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]",
                      {{"/N 3 /Filter /NoSuchFilter", "x"}}),
         P::of(3)},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]", {{"/N 3.0", "x"}}),
         P::of(3)},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]",
                      {{"/N 3.5", icc_header("CMYK")}}),
         P::of(4)},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]", {{"", icc_header("GRAY")}}),
         P::of(1)},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]", {{"", icc_header("RGB ")}}),
         P::of(3)},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]", {{"", icc_header("Lab ")}}),
         P::unknown()},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>]",
                      {{"", icc_header("RGB").substr(0, 19)}}),
         P::unknown()},
        {with_intents("[<< /S /GTS_PDFA1 /DestOutputProfile << /N 3 >> >>]"), P::unknown()},
        {with_intents("[<< /S /GTS_PDFA1 >> << /S /GTS_PDFX /DestOutputProfile 2 0 R >> 2 0 R]",
                      {{"<< /S /GTS_PDFA1 /DestOutputProfile 3 0 R >>"}, {"/N 4", "x"}}),
         P::of(4)},
        {with_intents("<< /S /GTS_PDFA1 /DestOutputProfile 2 0 R >>", {{"/N 3", "x"}}),
         P::absent()},
        {with_intents("[<< /S /GTS_PDFA1 >>]"), P::absent()},
        {with_intents("[]"), P::absent()},
    };
    int index = 0;
    for (const auto& [document, expected] : cases) {
        // The pairs have no label, so the index tells which one failed.
        EXPECT_EQ(pdfa_output_intent(document), expected) << "case " << index;
        ++index;
    }
}

}  // namespace
}  // namespace ts::preflight
