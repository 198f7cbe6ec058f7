// Listing a page's selectable objects and the limits its readers enforce.
#include "edit/page_objects.hpp"

#include <gtest/gtest.h>

#include "edit/selection_content.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/object_pages.hpp"

namespace ts::edit {
namespace {

using testing::object_page;
using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// Turns success into a marker text, so that a comparison with an expected message fails readably
// instead of asking for the error of a result that has none.
std::string objects_error_of(const auto& result) {
    return result ? std::string("<success>") : result.error().message();
}

TEST(PageObjectList, ListsAddedItemsThenRegionsThenImages) {
    const cos::Document document = open_pdf(object_page());
    auto objects = page_object_list(document, 0);
    ASSERT_TRUE(objects.has_value()) << objects.error().message();
    ASSERT_EQ(objects->size(), 3u);
    const PageObject& item = (*objects)[0];
    EXPECT_EQ(item.source, ObjectSource::AddedItem);
    EXPECT_EQ(item.label, "box");
    EXPECT_EQ(item.kind, "text");
    EXPECT_EQ(item.rect, (cos::Rect{50, 50, 150, 70}));
    EXPECT_EQ((*objects)[1].source, ObjectSource::TextRegion);
    EXPECT_EQ((*objects)[1].label, "Hello");
    // The index counts within one source, not within the list: the image is third here, yet its
    // key holds index 0.
    EXPECT_EQ((*objects)[2].key(), (ObjectKey{0, ObjectSource::Image}));
    EXPECT_EQ((*objects)[2].kind, "image");
    EXPECT_FALSE((*objects)[2].label.has_value());
    EXPECT_EQ((*objects)[2].rect, (cos::Rect{100, 300, 150, 340}));
}

TEST(PageObjectList, TextAndImagesOfAnAddedItemAreNotListedTwice) {
    // The item draws its own text and image; only the item itself lists, and
    // the page's own image keeps its index behind the item's left-out one.
    const cos::Document document = open_pdf(object_page(
        "q 50 0 0 40 100 300 cm /Im1 Do Q", "/Kind /Text /Text (box) /Rect [0 0 100 20]",
        "q 1 0 0 1 50 50 cm q 10 0 0 10 0 0 cm /Im1 Do Q BT /F1 10 Tf (box) Tj ET Q"));
    auto objects = page_object_list(document, 0);
    ASSERT_TRUE(objects.has_value()) << objects.error().message();
    // Without the check for added streams the listing would also hold the item's drawn text as a
    // region and its /Im1 as a second image.
    ASSERT_EQ(objects->size(), 2u);
    EXPECT_EQ((*objects)[0].source, ObjectSource::AddedItem);
    EXPECT_EQ((*objects)[1].key(), (ObjectKey{0, ObjectSource::Image}));
}

TEST(PageObjectList, MoveOriginDecidesTheBounds) {
    const cos::Document document = open_pdf(
        object_page("", "/Kind /Text /Text (box) /Rect [0 0 100 20] /MoveOrigin [1 0 0 1 5 5]"));
    auto objects = page_object_list(document, 0);
    ASSERT_TRUE(objects.has_value()) << objects.error().message();
    // The bounds are the /Rect shifted by the last two numbers of /MoveOrigin: 0 0 100 20 becomes
    // 5 5 105 25.
    EXPECT_EQ(objects->front().rect, (cos::Rect{5, 5, 105, 25}));
}

TEST(PageObjectList, RefusesBadAddedItems) {
    struct Case {
        const char* what;
        const char* description;
        const char* item;
        const char* error;
    };
    // Each case pairs an item's dictionary with its stream. Two lack the opening q and cm that a
    // placement is read from, one stream is empty, and the others hold unusable values: a /Rect of
    // zero width, a /MoveOrigin with four entries instead of six, a shift of 1e13, and a cm whose
    // six operands are names, so counting operands is not enough.
    const Case cases[] = {
        {"text first", "/Kind /Text /Text (b) /Rect [0 0 1 1]", "BT ET",
         "an added item has an unsupported placement"},
        {"q then no cm", "/Kind /Text /Text (b) /Rect [0 0 1 1]", "q BT ET Q",
         "an added item has an unsupported placement"},
        {"empty stream", "/Kind /Text /Text (b) /Rect [0 0 1 1]", "",
         "an added item has no placement"},
        {"empty rect", "/Kind /Text /Text (b) /Rect [0 0 0 1]", "q 1 0 0 1 0 0 cm Q",
         "an added item has invalid geometry"},
        {"bad move origin", "/Kind /Text /Text (b) /Rect [0 0 1 1] /MoveOrigin [1 0 0 1]",
         "q 1 0 0 1 0 0 cm Q", "an added item has invalid geometry"},
        {"huge cm", "/Kind /Text /Text (b) /Rect [0 0 1 1]", "q 1 0 0 1 1e13 0 cm Q",
         "an added item has invalid geometry"},
        {"cm of names", "/Kind /Text /Text (b) /Rect [0 0 1 1]", "q /a /b /c /d /e /f cm Q",
         "an added item has invalid geometry"},
    };
    for (const Case& c : cases) {
        const cos::Document document = open_pdf(object_page("", c.description, c.item));
        // A bad item fails the listing of the whole page; it is not skipped.
        EXPECT_EQ(objects_error_of(page_object_list(document, 0)), c.error) << c.what;
    }
}

// A one-page file whose /Contents is `contents`, with the extra objects
// numbered from 4.
cos::Document contents_page(std::string_view contents, std::vector<std::string> extra) {
    // Position decides the object number: the catalog is 1, the page tree 2 and the page 3, as the
    // references in them expect, which is why the extra bodies start at 4.
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>", contents)};
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return open_pdf(pdf_of(bodies));
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SelectionContent, LimitsAreExactBoundaries) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> extra;
        const char* error;  // nullptr: loads
    };
    // One short operation per stream keeps the case of 10,000 streams at 10,000 operations, well
    // below the 100,000 allowed, so the stream count alone decides it. The array names object 4
    // again and again, and each mention counts.
    const std::string stream = stream_body("", "0 0 m");
    // The pairs sit on both sides of a limit: 1,024 open q levels load and 1,025 do not. Depth
    // carries over from one stream to the next, so 1,000 and 25 levels fail together though
    // neither would alone.
    const Case cases[] = {
        {"no contents", "", {}, nullptr},
        {"single reference", "/Contents 4 0 R", {stream}, nullptr},
        {"10,000 streams", "/Contents [" + repeated("4 0 R ", 10'000) + "]", {stream}, nullptr},
        {"10,001 streams",
         "/Contents [" + repeated("4 0 R ", 10'001) + "]",
         {stream},
         "this page has too many content streams to select objects together"},
        {"a dictionary", "/Contents [4 0 R]", {"<< /A 1 >>"}, "a page content stream is missing"},
        {"a missing object", "/Contents [9 0 R]", {}, "a page content stream is missing"},
        {"100,000 operations",
         "/Contents 4 0 R",
         {stream_body("", repeated("n ", 100'000))},
         nullptr},
        {"100,001 operations",
         "/Contents 4 0 R",
         {stream_body("", repeated("n ", 100'001))},
         "this page has too many content operations for group selection"},
        {"1,024 levels", "/Contents 4 0 R", {stream_body("", repeated("q ", 1'024))}, nullptr},
        {"1,025 levels",
         "/Contents 4 0 R",
         {stream_body("", repeated("q ", 1'025))},
         "the page graphics state is nested too deeply"},
        {"levels over two streams",
         "/Contents [4 0 R 5 0 R]",
         {stream_body("", repeated("q ", 1'000)), stream_body("", repeated("q ", 25))},
         "the page graphics state is nested too deeply"},
        {"Q at depth 0 ignored",
         "/Contents 4 0 R",
         {stream_body("", "Q Q " + repeated("q ", 1'024))},
         nullptr},
        {"undecodable",
         "/Contents 4 0 R",
         {stream_body("/Filter /NoSuchFilter", "0 0 m")},
         "the page content cannot be decoded within its size limit"},
    };
    for (const Case& c : cases) {
        const cos::Document document = contents_page(c.contents, c.extra);
        auto loaded = load_selection_content(document, 0);
        // The listing, which checks one stream on its parse, meets the
        // same limits.
        auto listed = page_object_list(document, 0);
        // A case without a message must load in both readers; the others must fail with the same
        // words in both.
        if (c.error) {
            EXPECT_EQ(objects_error_of(loaded), c.error) << c.what;
            EXPECT_EQ(objects_error_of(listed), c.error) << c.what;
        } else {
            EXPECT_TRUE(loaded.has_value()) << c.what << ": " << objects_error_of(loaded);
            EXPECT_TRUE(listed.has_value()) << c.what << ": " << objects_error_of(listed);
        }
    }
    // Pages are counted from 0 in the call and from 1 in the message, so index 1 of a one-page
    // file is reported as page 2.
    EXPECT_EQ(objects_error_of(load_selection_content(contents_page("", {}), 1)), "page 2 does not exist");
}

TEST(SelectionContent, ASingleReferenceIsKeptAsTheEntry) {
    const cos::Document document = contents_page("/Contents 4 0 R", {stream_body("", "0 0 m")});
    auto parts = load_selection_content(document, 0);
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), 1u);
    // The entry has to stay a reference: the listing recognises an added item's stream by
    // comparing references, and a part without one is taken for page content.
    ASSERT_NE(parts->front().object.as_ref(), nullptr);
    EXPECT_EQ(*parts->front().object.as_ref(), (cos::Reference{4, 0}));
    EXPECT_EQ(std::string(parts->front().data.begin(), parts->front().data.end()), "0 0 m");
}

TEST(SelectionContent, APageWithoutAddedItemsIsNotReadForThem) {
    // Content that the limits refuse is not read when nothing was added.
    const cos::Document document =
        contents_page("/Contents 4 0 R", {stream_body("/Filter /FlateDecode", "not flate")});
    // The bytes are not valid Flate data, so decoding the content would show up here as an error.
    // Having no placements is a normal result for a page without added items.
    auto layout = locate_added_items(document, 0);
    ASSERT_TRUE(layout.has_value());
    EXPECT_TRUE(layout->placements.empty());
    EXPECT_TRUE(layout->content.empty());
}

// Compares two readings field by field. The ASSERT checks on sizes guard the indexing in the
// loops; they leave this helper only, and they need it to return void.
void expect_same_reading(const SelectionPage& got, const SelectionPage& want) {
    EXPECT_EQ(got.joined.bytes, want.joined.bytes);
    EXPECT_EQ(got.joined.stream_ends, want.joined.stream_ends);
    EXPECT_EQ(got.parts_read_alike, want.parts_read_alike);
    ASSERT_EQ(got.parts.size(), want.parts.size());
    EXPECT_EQ(got.parsed.skipped, want.parsed.skipped);
    EXPECT_EQ(got.parsed.stream_flags, want.parsed.stream_flags);
    EXPECT_EQ(got.parsed.error.has_value(), want.parsed.error.has_value());
    ASSERT_EQ(got.parsed.operations.size(), want.parsed.operations.size());
    for (std::size_t i = 0; i < want.parsed.operations.size(); ++i) {
        const content::Operation& a = got.parsed.operations[i];
        const content::Operation& b = want.parsed.operations[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.start, b.start) << i;
        EXPECT_EQ(a.end, b.end) << i;
        ASSERT_EQ(a.operands.size(), b.operands.size()) << i;
        for (std::size_t j = 0; j < b.operands.size(); ++j) {
            // The kind is compared as well as the value, so the match does not rest on
            // objects_equal alone.
            EXPECT_EQ(a.operands[j].kind(), b.operands[j].kind()) << i;
            EXPECT_TRUE(cos::objects_equal(a.operands[j], b.operands[j])) << i;
        }
    }
}

// The page read again after edits, once from the old reading and once
// afresh, whether or not the old parse can carry over: the stream that
// is really there decides, not the edits the caller names.
TEST(SelectionContent, AReadingAfterEditsIsTheReadingOfThePageAsItNowIs) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> streams;  // objects 4, 5, ...
        std::size_t operation;             // replaced in the joined content
        std::string text;
        std::vector<std::string> now;  // what the streams hold afterwards
    };
    const std::string images = "q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 30 40 cm /Im1 Do Q\n";
    // Operations are counted from 0 over the joined content. In images they begin q, cm, Do, Q, q,
    // cm, so operation 5 is the cm with 30 40. The second case names an edit to 35.5 while the
    // stream really holds 99, and the reading must show 99. An edit covers the operands and the
    // operator but not the space after them, which is why the new streams hold a line break and
    // then a space.
    const Case cases[] = {
        {"one stream, a number edit",
         "/Contents 4 0 R",
         {images},
         5,
         "8 0 0 8 35.5 -4 cm\n",
         {"q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 35.5 -4 cm\n /Im1 Do Q\n"}},
        {"one stream that does not hold the edit",
         "/Contents 4 0 R",
         {images},
         5,
         "8 0 0 8 35.5 -4 cm\n",
         {"q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 99 -4 cm\n /Im1 Do Q\n"}},
        {"one stream, another operator",
         "/Contents 4 0 R",
         {images},
         5,
         "8 0 0 8 35.5 -4 Tm\n",
         {"q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 35.5 -4 Tm\n /Im1 Do Q\n"}},
        {"two streams",
         "/Contents [4 0 R 5 0 R]",
         {"q 8 0 0 8 10 20 cm", "/Im1 Do Q"},
         1,
         "8 0 0 8 11 21 cm",
         {"q 8 0 0 8 11 21 cm", "/Im1 Do Q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> bodies;
        for (const std::string& stream : c.streams) bodies.push_back(stream_body("", stream));
        const cos::Document document = contents_page(c.contents, bodies);
        auto before = read_selection_page(document, 0);
        ASSERT_TRUE(before.has_value()) << objects_error_of(before);
        const content::Operation& replaced = before->parsed.operations.at(c.operation);
        // The edit takes copies of the offsets, since the reading that replaced refers into is
        // moved away below.
        const std::vector<content::ContentEdit> edits{
            {replaced.start, replaced.end, cos::Bytes(c.text.begin(), c.text.end())}};
        cos::Document edited = cos::copy_document(document);
        for (std::size_t i = 0; i < c.now.size(); ++i) {
            // Objects 4 and up, generation 0, are the ones /Contents refers to, so the copy's page
            // picks up the new streams.
            cos::set_object(
                edited, static_cast<std::uint32_t>(4 + i), 0,
                cos::Object(cos::new_stream({}, cos::Bytes(c.now[i].begin(), c.now[i].end()))));
        }
        auto fresh = read_selection_page(edited, 0);
        // The fresh reading is the yardstick and takes nothing from the old one. This call
        // consumes the old reading, so before must not be used after it.
        auto reread = reread_selection_page(edited, 0, std::move(*before), edits);
        ASSERT_TRUE(fresh.has_value()) << objects_error_of(fresh);
        ASSERT_TRUE(reread.has_value()) << objects_error_of(reread);
        expect_same_reading(*reread, *fresh);
    }
}

}  // namespace
}  // namespace ts::edit
