/*
 * Checks splicing, writing and storing of page content, first on bare strings and then on whole
 * documents. The splice tests join strings with page_content_of, parse them and compare the
 * resulting buffers as text. The longest test takes a PDF through the full path of read, splice,
 * write and store, then has qpdf read the saved file, so that the result does not rest on this
 * library's own reader alone. The remaining tests cover parts that stay as they are, pages without
 * an object of their own, and the refusal of clipping text.
 */
#include "edit/page_content_writing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/content_parser.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// A null object is enough here, because splicing works on the joined bytes and does not look at a
// part's object.
std::vector<ContentPart> parts_of(std::initializer_list<std::string_view> streams) {
    std::vector<ContentPart> parts;
    for (std::string_view s : streams)
        parts.push_back({cos::Object::null(), cos::Bytes(s.begin(), s.end())});
    return parts;
}

std::vector<std::string> texts(const std::vector<cos::Bytes>& buffers) {
    std::vector<std::string> out;
    for (const cos::Bytes& b : buffers) out.emplace_back(b.begin(), b.end());
    return out;
}

content::Operation op(std::string_view name, std::vector<cos::Object> operands = {}) {
    return content::new_operation(name, std::move(operands));
}

using Texts = std::vector<std::string>;

// qpdf's own reading of a file: every object with its stream data inline, as
// stored (not decoded), so that a stream written again differs.
nlohmann::json qpdf_objects(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto json = cos::testing::run_command(
        "qpdf --json=2 --json-stream-data=inline --decode-level=none --json-key=qpdf " +
        temp.path().string());
    EXPECT_EQ(json.exit_code, 0) << json.output;
    // The qpdf key holds an array: a header first, then the map of objects, which is what the
    // tests compare.
    return nlohmann::json::parse(json.output, nullptr, false)["qpdf"][1];
}

// Each row is joined, parsed and spliced with the same new operation, "1 g", whose written form
// ends in a line feed. In the first row (a) starts at byte 14 and byte 13 is a space, so nothing
// is put in front of "1 g".
TEST(SpliceOperations, EditsOnlyTheBytesOfTheOperationsNamed) {
    struct Case {
        std::initializer_list<std::string_view> streams;
        // An index into the operations as numbered below, not a byte offset.
        std::size_t anchor;
        std::unordered_set<std::size_t> remove;
        bool replacing;
        // One string for each input stream, changed or not.
        Texts expected;
    };
    // Operations: 0 q, 1 BT, 2 Tf, 3 Tj, 4 ET, 5 Q.
    const Case cases[] = {
        // New operations before an anchor that stays; the spacing is kept.
        {{"q BT /F1 9 Tf (a) Tj ET Q"}, 3, {}, false, {"q BT /F1 9 Tf 1 g\n(a) Tj ET Q"}},
        // In place of a removed anchor; another removal leaves its spaces.
        {{"q BT /F1 9 Tf (a) Tj ET Q"}, 3, {3, 0}, false, {" BT /F1 9 Tf 1 g\n ET Q"}},
        // A line feed first when the byte before is not white space.
        {{"q BT/F1 9 Tf(a)Tj ET Q"}, 3, {}, false, {"q BT/F1 9 Tf\n1 g\n(a)Tj ET Q"}},
        // An anchor past the operations writes nothing; removals still happen.
        {{"q BT /F1 9 Tf (a) Tj ET Q"}, 9, {3}, false, {"q BT /F1 9 Tf  ET Q"}},
        // Replacing: the anchor goes whether or not it is listed.
        {{"q BT /F1 9 Tf (a) Tj ET Q"}, 3, {}, true, {"q BT /F1 9 Tf 1 g\n ET Q"}},
        // Two streams: only the second changes.
        {{"q BT /F1 9 Tf", "(a) Tj ET Q"}, 3, {}, false, {"q BT /F1 9 Tf", "1 g\n(a) Tj ET Q"}},
    };
    for (const Case& c : cases) {
        const std::vector<ContentPart> parts = parts_of(c.streams);
        // In the two-stream row the first stream takes bytes 0 to 12 and the joining space is byte
        // 13. The insertion at 14 therefore falls in the second stream, and the space spares it a
        // leading line feed.
        const PageContent content = page_content_of(parts);
        const content::ParsedContent parsed =
            content::parse_content(content.bytes, content.stream_ends);
        // Built anew for each row, because a reached anchor empties it. The splice holds it by
        // reference, so it must outlive the call.
        std::vector<content::Operation> added{op("g", {cos::Object::integer(1)})};
        const ContentSplice splice{c.anchor, added, c.remove};
        auto buffers = c.replacing ? splice_operations_replacing(content, parsed.operations, splice)
                                   : splice_operations(content, parsed.operations, splice);
        ASSERT_TRUE(buffers.has_value());
        EXPECT_EQ(texts(*buffers), c.expected) << c.expected.front();
        // Anchor 9 lies past the six operations, so in that row the new operation is not taken and
        // this check does not apply.
        if (c.anchor < parsed.operations.size()) {
            EXPECT_TRUE(added.empty());
        }
    }
}

TEST(SpliceOperations, ReplacingWithNothingRemovesTheAnchor) {
    const std::vector<ContentPart> parts = parts_of({"1 0 0 rg 0 0 5 5 re f"});
    const PageContent content = page_content_of(parts);
    const auto parsed = content::parse_content(content.bytes, content.stream_ends);
    std::vector<content::Operation> none;
    const std::unordered_set<std::size_t> remove;
    auto buffers = splice_operations_replacing(content, parsed.operations, {0, none, remove});
    ASSERT_TRUE(buffers.has_value());
    // Operation 0 is "1 0 0 rg", bytes 0 to 7. These go, and the space that followed them is now
    // the first byte.
    EXPECT_EQ(texts(*buffers), (Texts{" 0 0 5 5 re f"}));
}

// One page (object 3) drawing three content streams: 5, 6 (hex-encoded,
// with decode parameters and a key of its own) and 7.
cos::Document three_stream_page() {
    // Object 4 is a filler that makes the streams come out as 5, 6 and 7. In stream 6,
    // /DecodeParms has to go with the old filter while /Mine has to survive a rewrite.
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 << /Type "
        "/Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents [5 0 R 6 0 R 7 0 R] >>",
        "<< >>",
        stream_body("", "q 1 0 0 rg"),
        stream_body("/Filter [/ASCIIHexDecode] /DecodeParms [null] /Mine 1",
                    "4254202F46312031322054662031302031302054642028412920546A204554>"),
        stream_body("", "0 0 5 5 re f Q"),
    }));
}

TEST(WritePageContents, RewritesOnlyTheChangedStreamAndStoresThePage) {
    cos::Document document = three_stream_page();
    // Taken before any change, as the state that the saved file is compared with at the end.
    const nlohmann::json before = qpdf_objects(testing::saved_bytes(document));
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const std::vector<ContentPart> parts = read_page_content(document, page.dict);
    ASSERT_EQ(parts.size(), 3u);
    const PageContent content = page_content_of(parts);
    const auto parsed = content::parse_content(content.bytes, content.stream_ends);
    // Finds the operation by name, so the test does not depend on its index; at() throws if there
    // is no Tj, which ends the search.
    std::size_t tj = 0;
    while (parsed.operations.at(tj).op != "Tj") ++tj;
    std::vector<content::Operation> added{op("Tj", {cos::Object::string("B")})};
    // Listing the anchor for removal puts the new Tj in place of the old one; with an empty set
    // both would be drawn.
    const std::unordered_set<std::size_t> remove{tj};
    auto buffers = splice_operations(content, parsed.operations, {tj, added, remove});
    ASSERT_TRUE(buffers.has_value());

    const cos::Object contents = write_page_contents(document, parts, *buffers);
    const cos::Array* array = contents.as_array();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 3u);
    EXPECT_EQ(array->at(0).as_ref()->number, 5u);
    // The file uses the numbers 1 to 7, so a higher number shows that an object was added and not
    // that stream 6 was overwritten.
    EXPECT_GT(array->at(1).as_ref()->number, 7u);
    EXPECT_EQ(array->at(2).as_ref()->number, 7u);
    const cos::SharedObject written = cos::resolve_object(document, array->at(1));
    ASSERT_NE(written->as_stream(), nullptr);
    const cos::Dictionary& dict = written->as_stream()->dict;
    EXPECT_TRUE(cos::dict_get(dict, "Filter")->is_name("FlateDecode"));
    // The old parameters belong to the old filter and would misdescribe Flate data.
    EXPECT_FALSE(cos::dict_contains(dict, "DecodeParms"));
    EXPECT_EQ(cos::dict_get_int(dict, "Mine"), 1);
    // The line feed ends the new operation; the space after it is the one that stood behind the
    // old Tj.
    EXPECT_EQ(testing::decoded(document, array->at(1)), "BT /F1 12 Tf 10 10 Td (B) Tj\n ET");
    // The old stream is left as it was.
    EXPECT_NE(testing::decoded(document, cos::Object(cos::Reference{6, 0})).find("(A) Tj"),
              std::string::npos);

    ASSERT_TRUE(store_page_contents(document, 0, contents).has_value());
    EXPECT_EQ(testing::contents_of(document, 0).size(), 3u);
    const cos::Bytes saved = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(saved);
    // Parsed again from the saved bytes, so the text is what a reader of the file gets and not
    // what is held in memory.
    auto paragraphs = read_paragraphs(open_pdf(cos::testing::text_of(saved)), 0);
    ASSERT_TRUE(paragraphs.has_value());
    ASSERT_EQ(paragraphs->size(), 1u);
    EXPECT_EQ(paragraphs->at(0).text, "B");

    // Read back by qpdf: the first and last streams are kept as they were,
    // the middle one is a new stream, and no other stream changed.
    const nlohmann::json after = qpdf_objects(saved);
    // Takes the streams of the whole file, whether or not a page refers to them.
    const auto streams_of = [](const nlohmann::json& objects) {
        std::vector<nlohmann::json> streams;
        for (const auto& [key, value] : objects.items()) {
            if (value.contains("stream")) streams.push_back(value["stream"]);
        }
        return streams;
    };
    // Takes the streams that a page's /Contents array refers to, in drawing order.
    const auto page_streams = [](const nlohmann::json& objects) {
        std::vector<nlohmann::json> streams;
        for (const auto& [key, value] : objects.items()) {
            if (!value.contains("value") || !value["value"].contains("/Contents")) continue;
            // A reference reads like "5 0 R", while the object map has the key "obj:5 0 R", hence
            // the prefix.
            for (const auto& ref : value["value"]["/Contents"])
                streams.push_back(objects["obj:" + ref.get<std::string>()]["stream"]);
        }
        return streams;
    };
    const std::vector<nlohmann::json> old_page = page_streams(before);
    const std::vector<nlohmann::json> new_page = page_streams(after);
    ASSERT_EQ(old_page.size(), 3u);
    ASSERT_EQ(new_page.size(), 3u);
    EXPECT_EQ(new_page[0], old_page[0]);
    EXPECT_NE(new_page[1], old_page[1]);
    EXPECT_EQ(new_page[1]["dict"]["/Filter"], "/FlateDecode");
    EXPECT_EQ(new_page[2], old_page[2]);
    std::vector<nlohmann::json> new_streams = streams_of(after);
    // Each old stream strikes out one equal new stream, so duplicates are counted properly and
    // object numbers play no part. An old stream with no equal is passed over, which allows for
    // stream 6, no longer used by the page, being absent from the saved file.
    for (const nlohmann::json& stream : streams_of(before)) {
        if (const auto kept = std::find(new_streams.begin(), new_streams.end(), stream);
            kept != new_streams.end())
            new_streams.erase(kept);
    }
    EXPECT_EQ(new_streams, std::vector<nlohmann::json>{new_page[1]});
}

// The first part is a direct stream and the second refers to object 40, which the new document
// does not have. Both buffers equal their parts, so the entries are copied without being resolved
// or stored as new objects.
TEST(WritePageContents, KeepsUntouchedDirectAndUndecodableParts) {
    cos::Document document = cos::new_document();
    std::vector<ContentPart> parts{
        {cos::Object(cos::new_stream({}, cos::Bytes{'q'})), cos::Bytes{'q'}},
        {cos::Object(cos::Reference{40, 0}), {}},
    };
    const std::vector<cos::Bytes> same{cos::Bytes{'q'}, cos::Bytes{}};
    const cos::Object contents = write_page_contents(document, parts, same);
    ASSERT_NE(contents.as_array(), nullptr);
    EXPECT_NE(contents.as_array()->at(0).as_stream(), nullptr);
    EXPECT_EQ(contents.as_array()->at(1).as_ref()->number, 40u);
    // One part gives the entry alone; no parts an empty array.
    EXPECT_NE(write_page_contents(document, std::span(parts).first(1), same).as_stream(), nullptr);
    // With no entries the single-entry case does not apply, so the result is an array and not
    // null.
    EXPECT_TRUE(write_page_contents(document, {}, {}).as_array()->empty());
}

// The first page is a dictionary inside /Kids, with no object number; the second kid is the number
// 42.
TEST(StorePageContents, SetsResourcesOnlyWhenGivenAndLiftsDirectPages) {
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << "
        "/A 1 >> "
        ">> 3 0 R] /Count 2 >>",
        "42",
    }));
    // Object 9 is not in the file: the value is stored as given, without a look at what it refers
    // to.
    const cos::Object contents(cos::Reference{9, 0});
    ASSERT_TRUE(store_page_contents(document, 0, contents).has_value());
    cos::PageEntry page = cos::collect_pages(document).at(0);
    // A nonzero number shows that the direct page now has an object of its own.
    EXPECT_NE(page.number, 0u);
    EXPECT_EQ(cos::dict_get(page.dict, "Contents")->as_ref()->number, 9u);
    EXPECT_TRUE(cos::dict_contains(*cos::dict_get(page.dict, "Resources")->as_dict(), "A"));

    cos::Dictionary resources;
    cos::dict_set(resources, "B", cos::Object::integer(2));
    // The given dictionary is set as the whole of /Resources; it is not merged with the one that
    // holds A.
    ASSERT_TRUE(store_page_contents(document, 0, contents, resources).has_value());
    page = cos::collect_pages(document).at(0);
    EXPECT_TRUE(cos::dict_contains(*cos::dict_get(page.dict, "Resources")->as_dict(), "B"));

    // The index counts from 0 and the message from 1, so index 5 is reported as page 6.
    EXPECT_EQ(store_page_contents(document, 5, contents).error().message(),
              "page 6 does not exist");
}

TEST(CheckClipText, RefusesEditsOfClippingText) {
    Paragraph clipping;
    clipping.clips = true;
    clipping.ops = {4, 9};
    Paragraph plain;
    plain.ops = {12};
    const std::vector<Paragraph> paragraphs{clipping, plain};
    EXPECT_TRUE(check_clip_text(paragraphs, {}).has_value());
    // Operation 5 lies between 4 and 9 but is not one of the clipping paragraph's operations: ops
    // is a list of indices, not a range.
    EXPECT_TRUE(check_clip_text(paragraphs, {12, 5}).has_value());
    const auto refused = check_clip_text(paragraphs, {9});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(
        refused.error().message(),
        "text used as a clipping path cannot be edited: its glyphs mask the artwork behind them");
    EXPECT_EQ(singular_transform_error().message(), "the paragraph has a singular transform");
}

}  // namespace
}  // namespace ts::edit
