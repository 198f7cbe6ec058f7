/*
 * Builds small PDF files in memory and checks how the information dictionary is read, listed and
 * edited, along with the copy of its values in the XMP metadata stream. Most tests open a document
 * through with_info, call the library on it, then read the result back through document_info_text,
 * custom_properties or xmp_object_text. Object numbers are a shared convention: with_info puts the
 * information dictionary in object 4 and the metadata stream in object 5, and the helpers and
 * checks that look up object 5 rely on that.
 */
#include "organize/document_info.hpp"

#include <gtest/gtest.h>

#include "cos/stream.hpp"
#include "organize/testing/fixture.hpp"
#include "organize/xmp.hpp"

namespace ts::organize {
namespace {

using testing::open_objects;

// The edit tests search this packet for exact bytes such as ">Old<" and "</rdf:RDF>" and replace
// the first match, so changing the title, the quoting or the spacing here also changes what those
// cases must spell out.
const std::string kPacket =
    "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
    "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li></rdf:Alt></dc:title>"
    "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";

// A one-page file with /Info `info` (empty: none) and a metadata stream 5
// whose dictionary entries and data are given.
cos::Document with_info(const std::string& info, const std::string& metadata_entries = "",
                        const std::string& metadata = kPacket) {
    // Number 4 stays free for the information dictionary. /Length is taken from the data's size,
    // so compressed bytes can be passed in as they are.
    testing::Objects objects{
        {1, "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /MediaBox [0 0 612 792] >>"},
        {5, "<< /Type /Metadata /Subtype /XML " + metadata_entries + " /Length " +
                std::to_string(metadata.size()) + " >>\nstream\n" + metadata + "\nendstream"},
    };
    std::string trailer = "/Root 1 0 R";
    // With an empty `info` neither object 4 nor the trailer's /Info key exists, which is the
    // starting point for the tests that create the dictionary.
    if (!info.empty()) {
        objects.emplace_back(4, info);
        trailer += " /Info 4 0 R";
    }
    return open_objects(objects, trailer);
}

std::string xmp_object_text(const cos::Document& document) {
    const cos::SharedObject object = cos::get_object(document, 5);
    // Decoding applies the stream's filters, so compressed and plain packets compare alike. A
    // failed decode yields a marker text that matches no expected packet, so the test reports a
    // mismatch.
    auto bytes = cos::decode_stream(*object->as_stream(), kMaxXmpPacket);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(undecodable)";
}

TEST(DocumentInfoText, ReadsOnlyStrings) {
    // Each entry is a different kind of value: a plain string, a reference to object 6, which
    // with_info does not define, a name, a UTF-16 string with a byte order mark, and a padded
    // string. FEFF00E9 is U+00E9, which reads back as the UTF-8 bytes C3 A9. The padding of
    // /Keywords survives, because this reader does not trim.
    const cos::Document document = with_info(
        "<< /Title (Report) /Author 6 0 R /Trapped /True /Subject <FEFF00E9> /Keywords ( x ) >>");
    EXPECT_EQ(document_info_text(document, "Title"), "Report");
    EXPECT_EQ(document_info_text(document, "Trapped"), std::nullopt);
    EXPECT_EQ(document_info_text(document, "Author"), std::nullopt);
    EXPECT_EQ(document_info_text(document, "Subject"), "\xC3\xA9");
    EXPECT_EQ(document_info_text(document, "Keywords"), " x ");
    EXPECT_EQ(document_info_text(with_info(""), "Title"), std::nullopt);
}

TEST(CustomProperties, ListsTrimmedTextEntriesThatAreNotStandard) {
    // Left out of the list are /Title as a standard key, /Blank because trimming empties it, and
    // /Count because it is a number. Keys are case-sensitive, so /title counts as custom. In key
    // names #C3#A9 is valid UTF-8 and is kept, while the lone byte #FF is not and becomes U+FFFD,
    // the bytes EF BF BD. The expected order is that of the dictionary.
    const cos::Document document = with_info(
        "<< /Title (T) /Dept ( Sales\t) /Blank (   ) /Count 3 /GTS_PDFXVersion (PDF/X-4) "
        "/title (lower) /Caf#C3#A9 (x) /Bad#FF (y) >>");
    const std::vector<CustomProperty> expected = {{"Dept", "Sales"},
                                                  {"GTS_PDFXVersion", "PDF/X-4"},
                                                  {"title", "lower"},
                                                  {"Caf\xC3\xA9", "x"},
                                                  {"Bad\xEF\xBF\xBD", "y"}};
    EXPECT_EQ(custom_properties(document), expected);

    // 300 distinct keys are more than the limit allows, so the size of the result is the limit
    // itself.
    std::string many = "<< ";
    for (int i = 0; i < 300; ++i) many += "/K" + std::to_string(i) + " (v) ";
    EXPECT_EQ(custom_properties(with_info(many + ">>")).size(), kMaxCustomProperties);
}

TEST(CustomProperties, ReadsABoundedAmountOfText) {
    // 100 entries naming one 1 MiB string: the listing stops decoding it
    // once the budget is spent.
    const std::string big(1024 * 1024 - 1, 'x');
    std::string entries = "<< ";
    for (int i = 0; i < 100; ++i) entries += "/K" + std::to_string(i) + " 9 0 R ";
    const cos::Document document =
        testing::open_objects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                               {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                               {4, entries + "/Last (small) >>"},
                               {9, "(" + big + ")"}},
                              "/Root 1 0 R /Info 4 0 R");
    const std::vector<CustomProperty> listed = custom_properties(document);
    // The division gives how many whole copies of the big string fit in the budget, and the one
    // added is /Last. Since /Last comes after the 100 references, this also shows that an entry
    // too big for what remains is passed over without ending the listing.
    ASSERT_EQ(listed.size(), kCustomPropertyTextBytes / big.size() + 1);
    EXPECT_EQ(listed.back(), (CustomProperty{"Last", "small"}));
}

TEST(CheckCustomPropertyName, AppliesTheRulesInOrder) {
    struct Case {
        std::string name;
        std::optional<std::string> message;
    };
    // No message means the name is accepted. The 127 and 128 byte names sit on either side of the
    // limit. A refused character is quoted whole, so the no-break space appears as both of its
    // bytes, and a tab appears escaped. The last name is split into two literals because a hex
    // escape takes in as many hex digits as follow, and "\x9Fe" would swallow the e.
    const Case cases[] = {
        {"", "a custom property needs a name"},
        {"Title", "Title is a standard document property, not a custom one"},
        {"title", std::nullopt},
        {"GTS_PDFXVersion", std::nullopt},
        {std::string(127, 'k'), std::nullopt},
        {std::string(128, 'k'), "a custom property name is at most 127 bytes"},
        {"my name", "a custom property name can't contain ' '"},
        {"a/b", "a custom property name can't contain '/'"},
        {"tab\there", "a custom property name can't contain '\\t'"},
        {"nbsp\xC2\xA0", "a custom property name can't contain '\xC2\xA0'"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         std::nullopt},
    };
    for (const Case& c : cases) {
        auto checked = check_custom_property_name(c.name);
        if (c.message) {
            // The assertion must stop the test here, since error() may only be read when the check
            // has failed.
            ASSERT_FALSE(checked) << c.name;
            EXPECT_EQ(checked.error(), OrganizeError::invalid(*c.message));
        } else {
            // Streamed text is evaluated only when the expectation fails, so error() is not
            // touched for an accepted name.
            EXPECT_TRUE(checked) << c.name << ": " << checked.error().message();
        }
    }
}

TEST(SetDocumentInfoFields, CreatesChangesAndRemovesEntries) {
    // The steps share one document and build on each other: the first call has to create the
    // dictionary and its trailer reference, and the later ones have to reuse that same object.
    cos::Document document = with_info("");
    ASSERT_TRUE(set_document_info_fields(document, "Title", "  First  "));
    const std::optional<cos::Reference> info = cos::dict_get_ref(document.trailer, "Info");
    ASSERT_TRUE(info);
    EXPECT_EQ(document_info_text(document, "Title"), "First");
    ASSERT_TRUE(set_document_info_fields(document, "Title", "Second"));
    EXPECT_EQ(cos::dict_get_ref(document.trailer, "Info"), info);
    EXPECT_EQ(document_info_text(document, "Title"), "Second");

    // Setting /Trapped stores a text string, (True), and not the name /True, so document_info_text
    // can read it back.
    ASSERT_TRUE(set_document_info_fields(document, "Trapped", "True"));
    EXPECT_EQ(cos::testing::written(
                  *cos::dict_get(*cos::get_object(document, info->number)->as_dict(), "Trapped")),
              "(True)");
    // The euro sign is given as UTF-8 and has to survive the conversion to a PDF text string and
    // back.
    ASSERT_TRUE(set_document_info_fields(document, "Dept", "Sales \xE2\x82\xAC"));
    EXPECT_EQ(custom_properties(document),
              (std::vector<CustomProperty>{{"Dept", "Sales \xE2\x82\xAC"}}));
    // A value of blanks trims to nothing and therefore removes the entry. Removing a key that is
    // not there, as in the next call, succeeds as well.
    ASSERT_TRUE(set_document_info_fields(document, "Dept", "   "));
    EXPECT_TRUE(custom_properties(document).empty());
    ASSERT_TRUE(set_document_info_fields(document, "Missing", ""));

    EXPECT_EQ(set_document_info_fields(document, "a/b", "x").error().message(),
              "a custom property name can't contain '/'");
    testing::save_and_compare(document);
}

TEST(SetDocumentInfoFields, ADirectDictionaryBecomesAnObject) {
    // Setting and clearing are both tried, because the dictionary has to move out of the trailer
    // into an object of its own even when the edit only removes an entry.
    for (const char* value : {"New", ""}) {
        cos::Document document = with_info("");
        cos::Dictionary direct;
        cos::dict_set(direct, "Title", cos::Object::string("Old"));
        cos::dict_set(document.trailer, "Info", cos::Object(direct));
        ASSERT_TRUE(set_document_info_fields(document, "Title", value));
        const std::optional<cos::Reference> info = cos::dict_get_ref(document.trailer, "Info");
        ASSERT_TRUE(info) << value;
        // An empty `value` starts with the terminating zero, so the cleared case expects no text
        // at all.
        EXPECT_EQ(document_info_text(document, "Title"),
                  *value ? std::optional<std::string>(value) : std::nullopt);
    }
}

TEST(SetDocumentInfoFields, KeepsTheXmpCopyInStep) {
    struct Case {
        const char* name;
        std::string key;
        std::string value;
        std::string from;  // the packet's bytes that change ...
        std::string to;    // ... into these
    };
    // The value is escaped as XML text, so A<B is written as A&lt;B. Clearing removes the whole
    // dc:title element but leaves the rdf:Description around it. A property the packet lacks
    // arrives in a new rdf:Description placed just before </rdf:RDF>.
    const Case cases[] = {
        {"title", "Title", "A<B", ">Old<", ">A&lt;B<"},
        {"cleared title", "Title", " ",
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li></rdf:Alt></dc:title>", ""},
        {"producer added", "Producer", "P", "</rdf:RDF>",
         "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">"
         "<pdf:Producer>P</pdf:Producer></rdf:Description>\n</rdf:RDF>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = with_info("<< /Title (Old) >>");
        ASSERT_TRUE(set_document_info_fields(document, c.key, c.value));
        std::string expected = kPacket;
        // The expected packet is the original with one replacement, so the comparison also proves
        // that the bytes around the edit stay untouched. If `from` were not in the packet, replace
        // would throw and the case could not pass by accident.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(xmp_object_text(document), expected);
    }
}

TEST(SetDocumentInfoFields, LeavesAMetadataStreamItCannotEditAlone) {
    // The raw bytes are the packet still compressed; with_info wraps them in a stream whose
    // entries name the matching filter.
    const std::string flate = [] {
        const cos::Stream compressed = cos::new_flate_stream(
            {}, std::span(reinterpret_cast<const std::uint8_t*>(kPacket.data()), kPacket.size()));
        const auto raw = compressed.raw_bytes();
        return std::string(raw.begin(), raw.end());
    }();
    struct Case {
        const char* name;
        std::string entries;
        std::string data;
        std::string key;
        std::string value;
        bool rewritten;
    };
    // In the first two cases the data is no usable packet: FF cannot occur in UTF-8, and <x/> has
    // no closing rdf:RDF. CreationDate has no counterpart that is edited in the packet. Clearing
    // absent keywords changes nothing, so the stream stays compressed as it was. Only the last
    // case has an edit to store.
    const Case cases[] = {
        {"not utf-8", "", "<rdf:RDF>\xFF</rdf:RDF>", "Title", "T", false},
        {"no rdf end", "", "<x/>", "Title", "T", false},
        {"not a mapped key", "", kPacket, "CreationDate", "D:2020", false},
        {"keywords to clear are absent", "/Filter /FlateDecode", flate, "Keywords", "", false},
        {"flate rewritten plain", "/Filter /FlateDecode /DecodeParms << >>", flate, "Title", "T",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = with_info("<< /Title (Old) >>", c.entries, c.data);
        ASSERT_TRUE(set_document_info_fields(document, c.key, c.value));
        EXPECT_EQ(document.changed_objects.contains(5), c.rewritten);
        // The information dictionary changes all the same.
        EXPECT_EQ(document_info_text(document, c.key),
                  c.value.empty() ? std::nullopt : std::optional(c.value));
        if (c.rewritten) {
            // The dictionary is copied because the object returned by get_object is a temporary
            // that is gone after this statement.
            const cos::Dictionary dict = cos::get_object(document, 5)->as_stream()->dict;
            // The new data is stored uncompressed, so a leftover /Filter would make readers try to
            // inflate plain text.
            EXPECT_FALSE(cos::dict_contains(dict, "Filter"));
            EXPECT_FALSE(cos::dict_contains(dict, "DecodeParms"));
            EXPECT_NE(xmp_object_text(document).find(">T<"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ts::organize
