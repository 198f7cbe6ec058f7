/*
 * Runs store_datasets, and some of the steps below it, on small documents built in memory. The
 * store tests follow one path: form_document lays out the objects, set_a supplies a batch with one
 * value, and the helpers xfa_array, item_texts and decoded then read the document again to see
 * what was stored. Where nothing may change, the list of changed object numbers must be empty,
 * which also rules out a half-finished store. The later tests cover size and well-formedness
 * checking, encoding, and the storing of an AcroForm into a catalog.
 */
#include "xfa/datasets_store.hpp"

#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "fonts/font_dictionary.hpp"
#include "xfa/acroform_store.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;

// Each byte becomes the low half of one big-endian unit, so the input must be ASCII: "<a" gives FE
// FF 00 3C 00 61. The bytes of a longer UTF-8 sequence would come out as separate characters.
std::string utf16be_with_mark(std::string_view ascii) {
    std::string out = "\xFE\xFF";
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

// Serves both as the stored packet, in which a[0] already holds 1, and as the text expected when a
// packet is made for that value.
const std::string kPacket = new_datasets_packet("<form1><a>1</a></form1>");

// One batch with one value, labelled "a", for the path form1[0].a[0].
std::vector<DatasetsOp> set_a(std::string text) {
    return {DatasetsBatch{{{"a", {{"form1", 0}, {"a", 0}}, std::move(text), false}}}};
}

// Goes from the trailer's root to AcroForm to XFA and resolves each step, so direct and indirect
// entries read the same. A missing XFA entry, or one that is not an array, fails the test and
// gives an empty array, which the caller's comparison can still handle.
cos::Array xfa_array(const cos::Document& document) {
    const cos::SharedObject catalog =
        cos::get_object(document, cos::trailer_root_ref(document.trailer).value().number);
    const cos::SharedObject form =
        cos::resolve_object(document, *cos::dict_get(*cos::dictionary_of(*catalog), "AcroForm"));
    const cos::Object* entry = cos::dict_get(*cos::dictionary_of(*form), "XFA");
    if (entry == nullptr) {
        ADD_FAILURE() << "no XFA entry";
        return {};
    }
    const cos::SharedObject xfa = cos::resolve_object(document, *entry);
    EXPECT_NE(xfa->as_array(), nullptr);
    // The array is copied because the shared object is held only until this function returns.
    return xfa->as_array() ? *xfa->as_array() : cos::Array{};
}

// Gives the stream's content with its filters undone. A stream that cannot be decoded gives an
// empty string without a failure of its own; the caller's comparison with the expected text shows
// it.
std::string decoded(const cos::Document& document, cos::Reference ref) {
    const cos::SharedObject object = cos::get_object(document, ref.number);
    EXPECT_NE(object->as_stream(), nullptr);
    if (object->as_stream() == nullptr) return "";
    auto bytes = cos::decode_stream(*object->as_stream(), kDatasetsTextLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// Makes the array comparable as plain text: names come out decoded, references as "10 0 R", and
// other kinds of object as "?".
std::vector<std::string> item_texts(const cos::Array& items) {
    std::vector<std::string> texts;
    for (const cos::Object& item : items) {
        texts.push_back(item.as_string() ? cos::decode_text_string(item.as_string()->bytes)
                        : item.as_ref()  ? item.as_ref()->text()
                                         : "?");
    }
    return texts;
}

TEST(StoreDatasets, WritesThePacketBackInItsEncodingAndQpdfReadsIt) {
    // Every packet has a stream of its own, and only the datasets stream is UTF-16BE with a mark.
    // The highest object number is 15, which the check on the new stream's number relies on.
    cos::Document document =
        form_document("",
                      "/XFA [(preamble) 10 0 R (config) 11 0 R (template) 12 0 R (datasets) 13 0 R "
                      "(localeSet) 14 0 R (postamble) 15 0 R]",
                      {{10, stream_body("", "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">")},
                       {11, stream_body("", "<config/>")},
                       {12, stream_body("", "<template/>")},
                       {13, stream_body("", utf16be_with_mark(kPacket))},
                       {14, stream_body("", "<localeSet/>")},
                       {15, stream_body("", "</xdp:xdp>")}});
    auto outcome = store_datasets(document, set_a("2"), std::nullopt);
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_TRUE(outcome->written);
    EXPECT_TRUE(outcome->warnings.empty());
    ASSERT_TRUE(outcome->datasets_ref);
    const cos::Reference written = *outcome->datasets_ref;
    // No earlier store is named, so object 13 must not be overwritten; a new object gets 16 or
    // more.
    EXPECT_GE(written.number, 16u);
    // Only the item after "datasets" may differ; the other eleven keep their place and value.
    EXPECT_EQ(item_texts(xfa_array(document)),
              (std::vector<std::string>{"preamble", "10 0 R", "config", "11 0 R", "template",
                                        "12 0 R", "datasets", written.text(), "localeSet", "14 0 R",
                                        "postamble", "15 0 R"}));
    // The mark and the big-endian units must come back along with the changed value.
    const std::string expected = utf16be_with_mark(new_datasets_packet("<form1><a>2</a></form1>"));
    EXPECT_EQ(decoded(document, written), expected);

    // A second store into the same open document reuses the stream it wrote.
    auto again = store_datasets(document, set_a("3"), written);
    ASSERT_TRUE(again && again->written);
    // The array still points at the stream named as reusable, so the same reference is expected
    // rather than a third stream.
    EXPECT_EQ(again->datasets_ref, written);

    auto saved = cos::save_document(document, cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);
    // A full save may number the objects anew: the packet is found again.
    auto reopened = cos::testing::open_text(cos::testing::text_of(*saved));
    ASSERT_TRUE(reopened);
    const cos::Array reopened_items = xfa_array(*reopened);
    ASSERT_EQ(reopened_items.size(), 12u);
    // Six pairs give twelve items; "datasets" is item 6, so its stream is item 7.
    const cos::Object& packet_item = reopened_items[7];
    ASSERT_NE(packet_item.as_ref(), nullptr);
    cos::testing::TempFile file(*saved);
    // qpdf undoes the stream's filters itself, so the comparison does not depend on this library's
    // own reader.
    const auto shown = cos::testing::run_command(
        "qpdf --show-object=" + std::to_string(packet_item.as_ref()->number) +
        " --filtered-stream-data " + file.path().string());
    EXPECT_EQ(shown.output, utf16be_with_mark(new_datasets_packet("<form1><a>3</a></form1>")));
}

// A value to write needs a packet, so a name and a stream are added as a pair, ahead of the
// postamble if there is one. In the third case "datasets" stands at position 1, where a value
// belongs, so it does not count and the pair is appended: three items become five.
TEST(StoreDatasets, MakesAPacketWhereThereIsNone) {
    const struct {
        const char* name;
        std::string array;
        std::vector<std::string> items;  // "new" for the written stream
    } cases[] = {
        {"before the postamble",
         "[(template) 12 0 R (postamble) 15 0 R]",
         {"template", "12 0 R", "datasets", "new", "postamble", "15 0 R"}},
        {"at the end", "[(template) 12 0 R]", {"template", "12 0 R", "datasets", "new"}},
        {"a name at an odd position is none",
         "[12 0 R (datasets) 15 0 R]",
         {"12 0 R", "datasets", "15 0 R", "datasets", "new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = form_document(
            "", "/XFA " + c.array,
            {{12, stream_body("", "<template/>")}, {15, stream_body("", "</xdp:xdp>")}});
        auto outcome = store_datasets(document, set_a("1"), std::nullopt);
        ASSERT_TRUE(outcome && outcome->written);
        std::vector<std::string> expected = c.items;
        // The stream's number is known only after the store, so the placeholder is filled in here.
        std::ranges::replace(expected, std::string("new"), outcome->datasets_ref->text());
        EXPECT_EQ(item_texts(xfa_array(document)), expected);
        EXPECT_EQ(decoded(document, *outcome->datasets_ref), kPacket);
    }

    // A removal needs an existing node. Without a packet there is nothing to remove, so none is
    // made and no warning is given.
    cos::Document removals =
        form_document("", "/XFA [(template) 12 0 R]", {{12, stream_body("", "<template/>")}});
    auto outcome = store_datasets(removals, {DatasetsRemove{{{"a", 0}}}}, std::nullopt);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->written);
    EXPECT_TRUE(outcome->warnings.empty());
    EXPECT_TRUE(cos::changed_object_numbers(removals).empty());
}

// The first three cases each give exactly one warning. In the "not text" case D8 begins a high
// surrogate whose partner never comes. The last case sets a to 1 where it is 1 already, which is
// neither a write nor a problem.
TEST(StoreDatasets, LeavesTheDocumentAsItWasOnBadData) {
    const struct {
        const char* name;
        std::string packet_object;
        std::string warning_start;
    } cases[] = {
        {"corrupt filter data", "<< /Filter /FlateDecode /Length 5 >>\nstream\nxxxxx\nendstream",
         "The XFA data could not be decoded (stream data could not be decoded"},
        {"not a stream", "(text)", "The XFA data packet is not a stream"},
        {"not text", stream_body("", "\xFE\xFF\xD8\x00"),
         "The XFA data is neither UTF-8 nor UTF-16"},
        {"nothing to change", stream_body("", kPacket), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document =
            form_document("", "/XFA [(datasets) 13 0 R]", {{13, c.packet_object}});
        auto outcome = store_datasets(document, set_a("1"), std::nullopt);
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->written);
        if (c.warning_start.empty()) {
            EXPECT_TRUE(outcome->warnings.empty());
        } else {
            ASSERT_EQ(outcome->warnings.size(), 1u);
            EXPECT_TRUE(outcome->warnings[0].starts_with(c.warning_start)) << outcome->warnings[0];
        }
        EXPECT_TRUE(cos::changed_object_numbers(document).empty());
    }
}

// Covers the two layouts in which the XFA value or the form has to be stored somewhere other than
// in an array inside a separate form object.
TEST(StoreDatasets, StoresAnIndirectArrayDirectlyAndADirectAcroFormInTheCatalog) {
    cos::Document indirect = form_document(
        "", "/XFA 9 0 R", {{9, "[(datasets) 13 0 R]"}, {13, stream_body("", kPacket)}});
    auto outcome = store_datasets(indirect, set_a("2"), std::nullopt);
    ASSERT_TRUE(outcome && outcome->written);
    const cos::SharedObject form = cos::get_object(indirect, 4);
    const cos::Object* xfa = cos::dict_get(*cos::dictionary_of(*form), "XFA");
    // The form dictionary, object 4, now holds the array itself where "9 0 R" stood.
    ASSERT_NE(xfa->as_array(), nullptr);
    EXPECT_EQ((*xfa->as_array())[1].as_ref()->number, outcome->datasets_ref->number);

    // The form has no object of its own here, so storing it means changing object 1, the catalog.
    // XFA is a single stream, so the datasets are edited inside the whole XDP.
    cos::Document direct = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /XFA 13 0 R >> >>"},
         {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
         {13, stream_body("", "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">" + kPacket +
                                  "</xdp:xdp>")}});
    auto whole = store_datasets(direct, set_a("2"), std::nullopt);
    ASSERT_TRUE(whole && whole->written);
    const cos::SharedObject catalog = cos::get_object(direct, 1);
    const cos::Object* acroform = cos::dict_get(*cos::dictionary_of(*catalog), "AcroForm");
    // The form must still be a dictionary inside the catalog, not a reference to a new object.
    ASSERT_NE(acroform->as_dict(), nullptr);
    EXPECT_EQ(*cos::dict_get_ref(*acroform->as_dict(), "XFA"), *whole->datasets_ref);
    EXPECT_NE(decoded(direct, *whole->datasets_ref).find("<a>2</a>"), std::string::npos);
}

TEST(CheckDatasetsText, BoundsTheSizeAndAcceptsBorrowedPrefixesInAPacket) {
    std::vector<std::string> warnings;
    // The two tags take 3 + 4 = 7 bytes, so this text is exactly at the limit, which is still
    // allowed.
    std::string text = "<a>" + std::string(kDatasetsTextLimit - 7, 'x') + "</a>";
    EXPECT_TRUE(check_datasets_text(text, false, warnings));
    // One more byte inside the element keeps the XML well-formed, so only the size can be the
    // reason for refusing it.
    text.insert(3, "x");
    EXPECT_FALSE(check_datasets_text(text, false, warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "The XFA data would be larger than 48 MB; it was not written"});

    warnings.clear();
    // The prefix xfa is not declared here. A packet may rely on a declaration in another packet,
    // but a whole XDP has nothing outside it that could declare the prefix.
    const std::string borrowed = "<xfa:datasets><xfa:data/></xfa:datasets>";
    EXPECT_TRUE(check_datasets_text(borrowed, false, warnings));
    EXPECT_FALSE(check_datasets_text(borrowed, true, warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{"The XFA data would not be well-formed XML after "
                                                 "this change; it was not written"});
}

// The text has characters of one, two and four UTF-8 bytes. U+1F600 needs a surrogate pair in
// UTF-16, D83D DE00, and each unit's bytes are swapped for little-endian.
TEST(EncodeXfaText, WritesEachEncodingWithItsMark) {
    const std::string text = "a\u00E9\U0001F600";
    EXPECT_EQ(encode_xfa_text(text, XfaTextEncoding::Utf8), text);
    EXPECT_EQ(encode_xfa_text(text, XfaTextEncoding::Utf8Bom), "\xEF\xBB\xBF" + text);
    // The length is passed because the text holds zero bytes: 2 for the mark, 2 + 2 for the first
    // two characters and 4 for the pair make 10. Without a mark it is 8.
    EXPECT_EQ(encode_xfa_text(text, XfaTextEncoding::Utf16BeBom),
              std::string("\xFE\xFF\x00"
                          "a\x00\xE9\xD8\x3D\xDE\x00",
                          10));
    EXPECT_EQ(encode_xfa_text(text, XfaTextEncoding::Utf16Le),
              std::string("a\x00\xE9\x00\x3D\xD8\x00\xDE", 8));
    // The unmarked UTF-16 forms must be recognised from the bytes of the text alone.
    for (XfaTextEncoding encoding :
         {XfaTextEncoding::Utf8Bom, XfaTextEncoding::Utf16Be, XfaTextEncoding::Utf16BeBom,
          XfaTextEncoding::Utf16Le, XfaTextEncoding::Utf16LeBom}) {
        const std::optional<XfaText> back = decode_xfa_text(encode_xfa_text("<a>é</a>", encoding));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text, "<a>é</a>");
        EXPECT_EQ(back->encoding, encoding);
    }
}

TEST(AcroFormStore, StoresIntoACatalogStreamAndBuildsFonts) {
    cos::Document document = cos::new_document();
    cos::Dictionary catalog_entries;
    cos::dict_set(catalog_entries, "Type", cos::Object::name("Catalog"));
    // The catalog is made a stream, so the form has to go into that stream's dictionary.
    cos::set_object(document, 1, 0, cos::Object(cos::new_flate_stream(catalog_entries, {})));
    cos::set_object(document, 3, 0, cos::Object::string("not a dictionary"));
    cos::Dictionary form;
    cos::dict_set(form, "Fields", cos::Object(cos::Array{}));
    ASSERT_TRUE(store_acroform_in_catalog(document, {1, 0}, form));
    const cos::SharedObject catalog = cos::get_object(document, 1);
    ASSERT_NE(catalog->as_stream(), nullptr);
    EXPECT_NE(cos::dict_get(catalog->as_stream()->dict, "AcroForm"), nullptr);
    // Object 3 is a string and has no entries to set, so the store must give an error that names
    // the object.
    auto refused = store_acroform_in_catalog(document, {3, 0}, form);
    ASSERT_FALSE(refused);
    EXPECT_EQ(cos::pdf_error_text(refused.error()), "object 3 0 R is not a dictionary");

    const cos::Dictionary font = fonts::standard_font_dictionary("Helvetica-Bold");
    std::vector<std::pair<std::string, std::string>> entries;
    // Each value is read as a name, and the comparison below also fixes the order of the entries.
    for (const auto& entry : font.entries) {
        entries.emplace_back(entry.key, std::string(entry.value.as_name()->bytes));
    }
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, std::string>>{{"Type", "Font"},
                                                                {"Subtype", "Type1"},
                                                                {"BaseFont", "Helvetica-Bold"},
                                                                {"Encoding", "WinAnsiEncoding"}}));
}

}  // namespace
}  // namespace ts::xfa
