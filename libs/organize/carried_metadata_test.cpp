/*
 * Builds one-page PDF documents from object text and checks what identity is read from them and
 * what a derived document receives. Identity holds the varying parts and its open() turns them
 * into a document. The reading tests pass that to read_carried_metadata and compare the record.
 * Most writing checks go through extracted(), which builds a new document from the first page, and
 * look at the result through its catalog, Info entries and decoded XMP packet. The last test calls
 * write_info_and_xmp directly to reach its error results.
 */
#include "organize/carried_metadata.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "organize/derived_document.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/document_info.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::Objects;
using testing::open_objects;
using testing::stream_text;

// XMP can write a simple property as an attribute of rdf:Description or as a child element. The
// first argument lands inside the start tag and the second between the tags, so one helper covers
// both forms. With two empty strings the packet is present but names no property.
std::string packet_with(const std::string& description_attributes, const std::string& elements) {
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta "
           "xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
           "xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\" " +
           description_attributes + ">" + elements +
           "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// One page; the catalog (1) has `catalog_entries`, the Info dictionary (30)
// `info`, an XMP packet (22) when given, an output intent (20) with the
// profile (21) when `profile` is given.
struct Identity {
    std::string info;
    std::optional<std::string> packet;
    std::optional<std::string> profile;
    // Extra keys for the profile's stream dictionary, such as a /Filter that the plain bytes do
    // not satisfy.
    std::string profile_entries;

    // Objects 1, 2, 3 and 30 are in every document; 20 and 21 come with a profile and 22 with a
    // packet. A default Identity therefore has neither output intents nor XMP.
    cos::Document open() const {
        std::string catalog = "<< /Type /Catalog /Pages 2 0 R ";
        Objects objects{{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                        {30, "<< " + info + " >>"}};
        if (profile) {
            catalog += "/OutputIntents [20 0 R] ";
            objects.emplace_back(20,
                                 "<< /Type /OutputIntent /S /GTS_PDFX "
                                 "/OutputConditionIdentifier (FOGRA39) /DestOutputProfile "
                                 "21 0 R >>");
            objects.emplace_back(21, stream_text("/N 4 " + profile_entries, *profile));
        }
        if (packet) {
            catalog += "/Metadata 22 0 R ";
            objects.emplace_back(22, stream_text("/Type /Metadata /Subtype /XML", *packet));
        }
        // The catalog goes in last because its text is complete only after both optional branches
        // have added their keys.
        objects.emplace_back(1, catalog + ">>");
        return open_objects(objects, "/Root 1 0 R /Info 30 0 R");
    }
};

TEST(ReadCarriedMetadata, VersionConformanceAndTrappingFromInfoOrXmp) {
    struct Case {
        const char* name;
        Identity source;
        std::optional<std::string> version;
        std::optional<std::string> conformance;
        std::optional<TrappedState> trapped;
        bool had_xmp;
    };
    // Each property is looked up in Info first and in XMP when Info gives nothing usable.
    // Surrounding spaces are dropped, so "( PDF/X-4 )" reads as "PDF/X-4" and a string of spaces
    // counts as absent. /Trapped /Maybe is not a known state and lets the packet's "False"
    // through, while a known state written as a string is accepted like a name.
    const std::vector<Case> cases = {
        {"info only",
         {"/GTS_PDFXVersion ( PDF/X-4 ) /GTS_PDFXConformance (PDF/X-1a:2001)", {}, {}, {}},
         "PDF/X-4",
         "PDF/X-1a:2001",
         {},
         false},
        {"xmp attribute",
         {"", packet_with("pdfxid:GTS_PDFXVersion=\"PDF/X-3:2002\"", ""), {}, {}},
         "PDF/X-3:2002",
         {},
         {},
         true},
        {"xmp element",
         {"/GTS_PDFXVersion (  )",
          packet_with("", "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>"),
          {},
          {}},
         "PDF/X-4",
         {},
         {},
         true},
        {"info trapping wins over xmp",
         {"/Trapped /True", packet_with("pdf:Trapped=\"False\"", ""), {}, {}},
         {},
         {},
         TrappedState::True,
         true},
        {"another trapping value gives way to xmp",
         {"/Trapped /Maybe", packet_with("pdf:Trapped=\"False\"", ""), {}, {}},
         {},
         {},
         TrappedState::False,
         true},
        {"trapping as a string",
         {"/Trapped (Unknown)", {}, {}, {}},
         {},
         {},
         TrappedState::Unknown,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opened document is a temporary that ends with this statement, so the checks below
        // rely on the record alone.
        const CarriedMetadata record = read_carried_metadata(c.source.open());
        EXPECT_EQ(record.pdfx_version, c.version);
        EXPECT_EQ(record.pdfx_conformance, c.conformance);
        EXPECT_EQ(record.trapped, c.trapped);
        EXPECT_EQ(record.had_xmp, c.had_xmp);
        // No case sets a profile, so the catalog has no /OutputIntents and the raw value stays
        // absent.
        EXPECT_FALSE(record.output_intents_value);
    }
}

TEST(ReadCarriedMetadata, EqualityComparesProfilesButNotTheRawValueOrXmp) {
    const CarriedMetadata first = read_carried_metadata(Identity{"", {}, "profile A", ""}.open());
    ASSERT_EQ(first.output_intents.size(), 1u);
    EXPECT_EQ(first.output_intents[0].subtype, "GTS_PDFX");
    EXPECT_EQ(first.output_intents[0].condition_identifier, "FOGRA39");
    EXPECT_FALSE(first.output_intents[0].profile_digest.empty());

    // Differs from the first record in both members that equality leaves out: the packet sets
    // had_xmp, and the next statement replaces the raw intents value with an integer.
    CarriedMetadata same =
        read_carried_metadata(Identity{"", packet_with("", ""), "profile A", ""}.open());
    same.output_intents_value = cos::Object::integer(7);
    EXPECT_TRUE(first == same);
    // One changed letter in the profile changes its digest and with it the summary. The default
    // Identity below differs by having no summary at all.
    EXPECT_FALSE(first == read_carried_metadata(Identity{"", {}, "profile B", ""}.open()));
    EXPECT_FALSE(first == read_carried_metadata(Identity{}.open()));

    // A profile that does not decode counts by its encoded bytes.
    const Identity broken{"", {}, "not deflate", "/Filter /NoSuchFilter"};
    // The two failed decodes must agree with each other, yet the next check, with one other last
    // byte, must not. An empty digest for every profile that fails to decode would pass the first
    // check and break the second.
    EXPECT_TRUE(read_carried_metadata(broken.open()) == read_carried_metadata(broken.open()));
    EXPECT_FALSE(
        read_carried_metadata(broken.open()) ==
        read_carried_metadata(Identity{"", {}, "not deflatf", "/Filter /NoSuchFilter"}.open()));
}

TEST(ReadCarriedMetadata, AProfileNamedByManyIntentsIsDecodedOnce) {
    cos::Document source = Identity{"", {}, "x", ""}.open();
    // 64 MiB of zeros, compressed; a thousand intents name it.
    const cos::Bytes zeros(kCarriedDecodeLimit - 1, 0);
    cos::Dictionary profile_dict;
    cos::dict_set(profile_dict, "N", cos::Object::integer(4));
    // Takes the place of the one-byte profile from Identity under the same number. It decodes to
    // 67108863 bytes, one below the limit. Decoding it anew for a thousand intents would mean
    // expanding about 67 billion bytes.
    cos::set_object(source, 21, 0, cos::Object(cos::new_flate_stream(profile_dict, zeros)));
    cos::Array intents;
    // Every intent is an object of its own, but all point to object 21, so the repetition can be
    // noticed only by the profile's reference, not by the intent's.
    for (int i = 0; i < 1000; ++i) {
        cos::Dictionary intent;
        cos::dict_set(intent, "S", cos::name_object("GTS_PDFX"));
        cos::dict_set(intent, "DestOutputProfile", cos::Reference{21, 0});
        intents.push_back(cos::Reference{cos::add_object(source, std::move(intent)), 0});
    }
    // The catalog is changed as a copy and stored back. The new array replaces the single intent
    // from Identity, which is why the count below is 1000 and not 1001.
    cos::Object catalog = *cos::get_object(source, 1);
    cos::dict_set(*dictionary_of(catalog), "OutputIntents", cos::Object(std::move(intents)));
    cos::set_object(source, 1, 0, std::move(catalog));

    const CarriedMetadata record = read_carried_metadata(source);
    ASSERT_EQ(record.output_intents.size(), 1000u);
    // A SHA-256 digest is 32 raw bytes; written as hexadecimal text it would be 64.
    EXPECT_EQ(record.output_intents.front().profile_digest.size(), 32u);
    EXPECT_EQ(record.output_intents.front(), record.output_intents.back());
}

// The document built from the first page of the source.
cos::Document extracted(const Identity& source) {
    auto document = build_document_from_pages(source.open(), std::vector<std::uint64_t>{0});
    // ASSERT macros need a function returning void, so a failure is recorded here and an empty
    // document returned.
    EXPECT_TRUE(document.has_value()) << (document ? "" : document.error().message());
    return document ? std::move(*document) : cos::Document{};
}

// Returns a copy of the dictionary. The document must have a root in its trailer that leads to a
// dictionary, since nothing is checked on the way.
cos::Dictionary catalog_of(const cos::Document& document) {
    return *dictionary_of(
        *cos::get_object(document, cos::trailer_root_ref(document.trailer)->number));
}

// Gives an empty string both for a missing /Metadata and for a stream that does not decode within
// 1 MiB, so a search in the result fails in either case.
std::string metadata_text(const cos::Document& document) {
    const cos::Dictionary catalog = catalog_of(document);
    const cos::Object* metadata = cos::dict_get(catalog, "Metadata");
    if (!metadata) return "";
    const cos::SharedObject stream = cos::resolve_object(document, *metadata);
    auto decoded = cos::decode_stream(*stream->as_stream(), 1 << 20);
    return decoded ? std::string(decoded->begin(), decoded->end()) : "";
}

TEST(WriteInfoAndXmp, NewDocumentsCarryTheIdentity) {
    {
        SCOPED_TRACE("a version in Info without XMP gives no metadata stream");
        const cos::Document document =
            extracted({"/GTS_PDFXVersion (PDF/X-4) /Trapped /False", {}, {}, {}});
        EXPECT_EQ(document_info_text(document, "GTS_PDFXVersion"), "PDF/X-4");
        EXPECT_FALSE(cos::dict_contains(catalog_of(document), "Metadata"));
        testing::save_and_compare(document);
    }
    {
        SCOPED_TRACE("a version only in XMP gives Info entries and a new packet");
        // Title and version come from different places, Info and XMP. Finding both in the new
        // packet shows that it is written from the merged values.
        const cos::Document document =
            extracted({"/Title (Report)",
                       packet_with("pdfxid:GTS_PDFXVersion=\"PDF/X-3:2002\"", ""),
                       {},
                       {}});
        EXPECT_EQ(document_info_text(document, "GTS_PDFXVersion"), "PDF/X-3:2002");
        const std::string packet = metadata_text(document);
        EXPECT_NE(packet.find("PDF/X-3:2002"), std::string::npos) << packet;
        EXPECT_NE(packet.find("Report"), std::string::npos) << packet;
        testing::save_and_compare(document);
    }
    {
        SCOPED_TRACE("output intents without a version are copied alone");
        const cos::Document document = extracted({"", {}, "profile", ""});
        EXPECT_TRUE(cos::dict_contains(catalog_of(document), "OutputIntents"));
        // Reading the new document with the same reader shows that the copied reference leads to a
        // complete intent and not just to a key in the catalog.
        const CarriedMetadata record = read_carried_metadata(document);
        ASSERT_EQ(record.output_intents.size(), 1u);
        EXPECT_EQ(record.output_intents[0].condition_identifier, "FOGRA39");
        EXPECT_FALSE(document_info_text(document, "GTS_PDFXVersion"));
        EXPECT_FALSE(cos::dict_contains(catalog_of(document), "Metadata"));
        testing::save_and_compare(document);
    }
}

TEST(WriteInfoAndXmp, OutputIntentsNeedTheirSource) {
    // The record has an intents value but its document is already gone, the state in which a
    // writer without a source cannot copy the intents.
    const CarriedMetadata record = read_carried_metadata(Identity{"", {}, "profile", ""}.open());
    cos::Document target = cos::new_document();
    auto written = write_info_and_xmp(target, nullptr, record, {});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message(), "the output intents' source document was not kept");
    // The same record and null source are used again with a target that has no root. The answer is
    // then the page tree error, so the target is checked before the intents.
    cos::Document without_root;
    EXPECT_EQ(write_info_and_xmp(without_root, nullptr, record, {}).error().message(),
              "the document has no page tree");
}

}  // namespace
}  // namespace ts::organize
