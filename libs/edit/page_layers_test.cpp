/*
 * Checks appending, wrapping and removing page layers on small PDFs built in memory, along with
 * the page-object and resource helpers used for decorations. layered_page_with turns strings into
 * a one-page document, and layer_names turns its /Contents back into strings of the same mark:data
 * form, so a test can compare the whole list, order included. Many tests run several edits on one
 * document, because the outcome of an edit depends on the layers and wrappers already there.
 * Comparisons of changed_objects show which edits stored nothing.
 */
#include "edit/page_layers.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/page_tree.hpp"
#include "edit/content_wrapping.hpp"
#include "edit/decoration_resources.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::contents_of;
using testing::decoded;
using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

cos::Bytes layer_bytes(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

// Reads the page tree anew on each call; at() throws when the document has no such page.
cos::Reference page_ref(const cos::Document& document, std::size_t index) {
    const cos::PageEntry entry = cos::collect_pages(document).at(index);
    return {entry.number, entry.generation};
}

// Each /Contents element as "mark:data" ("-" without a mark).
std::vector<std::string> layer_names(const cos::Document& document, std::size_t page = 0) {
    std::vector<std::string> out;
    for (const cos::Object& element : contents_of(document, page)) {
        out.push_back(read_stream_mark(document, element).value_or("-") + ":" +
                      decoded(document, element));
    }
    return out;
}

// One page whose /Contents are the given streams (objects 4, 5, ...).
cos::Document layered_page_with(const std::vector<std::string>& streams,
                        std::string_view contents_override = "") {
    // The order fixes the object numbers: catalog 1, page tree 2, page 3, then the streams from 4
    // on. The references below rely on it.
    std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    std::string refs;
    // Two streams give "4 0 R 5 0 R ".
    for (std::size_t i = 0; i < streams.size(); ++i) refs += fmt::format("{} 0 R ", 4 + i);
    // With no streams the page gets no /Contents entry at all, not an empty array.
    const std::string contents = contents_override.empty()
                                     ? (streams.empty() ? "" : fmt::format("/Contents [{}]", refs))
                                     : std::string(contents_override);
    bodies.push_back(
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] {} >>", contents));
    for (const std::string& s : streams) {
        // A colon within the first 14 characters ends a mark: "Watermark:q Q" has it at index 9,
        // "HeaderFooter:" at 12. Any other string becomes the data of an unmarked stream, so test
        // content must not have an early colon of its own.
        const bool marked = s.find(':') != std::string::npos && s.find(':') < 14;
        const std::string mark = marked ? s.substr(0, s.find(':')) : "";
        const std::string data = marked ? s.substr(s.find(':') + 1) : s;
        bodies.push_back(stream_body(marked ? "/TSMark /" + mark : "", data));
    }
    return open_pdf(pdf_of(bodies));
}

// Both are spelled the way layer_names prints a wrapper. The line end after the opener's comment
// keeps it from swallowing the page's first operators.
const std::string kOpener = "Wrap:q %Tessolan\n";
// The line end in front ends a comment that the page content may have left open; without it the Q
// could be read as part of that comment. This is the closer for content that leaves nothing else
// open.
const std::string kCloser = "Wrap:\nQ %Tessolan\n";

TEST(AppendPageContent, PlacesLayersAndWrapsOnlyWhenNeeded) {
    struct Case {
        std::string name;
        std::vector<std::string> streams;
        std::vector<std::string> expected;
    };
    const std::string layer = "Watermark:L";
    // The closer ends what the page left open plus the opener's own save: "/OC /L BDC q ... q"
    // leaves one marked-content sequence and two saves, which gives one EMC and three Q. In the
    // top-level drawing case the balanced first stream stays in front of the opener, since
    // wrapping starts at the stream that needs it.
    const Case cases[] = {
        {"no contents", {}, {layer}},
        {"balanced groups", {"q 1 g Q", "q 0 g Q"}, {"-:q 1 g Q", "-:q 0 g Q", layer}},
        {"drawing at the top level",
         {"q Q", "0 0 9 9 re f"},
         {"-:q Q", kOpener, "-:0 0 9 9 re f", kCloser, layer}},
        {"open saves and marked content",
         {"/OC /L BDC q 1 0 0 1 5 5 cm q"},
         {kOpener, "-:/OC /L BDC q 1 0 0 1 5 5 cm q", "Wrap:\nEMC\nQ\nQ\nQ %Tessolan\n", layer}},
        {"a text object left open",
         {"q BT /F 1 Tf"},
         {kOpener, "-:q BT /F 1 Tf", "Wrap:\nQ\nQ %Tessolan\n", layer}},
        {"trailing comment",
         {"q Q % no line end"},
         {kOpener, "-:q Q % no line end", kCloser, layer}},
        {"unbalanced after leading decorations",
         {"Background:q Q", "Watermark:q Q", "Q 0 g"},
         {"Background:q Q", "Watermark:q Q", kOpener, "-:Q 0 g", kCloser, layer}},
        {"unbalanced decorations only", {"Background:q"}, {"Background:q", layer}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new document, so no wrapper carries over from the case before.
        cos::Document document = layered_page_with(c.streams);
        ASSERT_TRUE(
            append_page_content(document, page_ref(document, 0), "Watermark", layer_bytes("L"), false))
            << c.name;
        EXPECT_EQ(layer_names(document), c.expected) << c.name;
    }
}

TEST(AppendPageContent, WrapsOncePerPageAndAgainAfterAStampedLayer) {
    cos::Document document = layered_page_with({"0 0 9 9 re f"});
    const cos::Reference page = page_ref(document, 0);
    ASSERT_TRUE(append_page_content(document, page, "Watermark", layer_bytes("q A Q"), false));
    // The page content is already enclosed and the watermark restores what it saves, so this layer
    // goes on the end without a second wrapper.
    ASSERT_TRUE(append_page_content(document, page, "HeaderFooter", layer_bytes("q 0.7 g Q"), false));
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{kOpener, "-:0 0 9 9 re f", kCloser, "Watermark:q A Q",
                                        "HeaderFooter:q 0.7 g Q"}));
    // This layer sets the text rendering mode with no q ... Q around it. It needs no wrapper when
    // it is added, as all before it is balanced, but the next append must shield its own layer
    // from it. The second wrapper therefore encloses this one stream and not the whole page.
    ASSERT_TRUE(append_page_content(document, page, "OCR", layer_bytes("/OCR BMC 3 Tr EMC"), false));
    ASSERT_TRUE(append_page_content(document, page, "OCR", layer_bytes("/OCR BMC 3 Tr EMC"), false));
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{kOpener, "-:0 0 9 9 re f", kCloser, "Watermark:q A Q",
                                        "HeaderFooter:q 0.7 g Q", kOpener, "OCR:/OCR BMC 3 Tr EMC",
                                        kCloser, "OCR:/OCR BMC 3 Tr EMC"}));
    // The layer streams are compressed, the wrappers are not.
    const auto elements = contents_of(document, 0);
    // Index 3 is the watermark and index 0 the first opener.
    EXPECT_EQ(cos::dict_get_name(*cos::resolve_dict(document, elements[3]), "Filter"),
              "FlateDecode");
    EXPECT_FALSE(cos::dict_get(*cos::resolve_dict(document, elements[0]), "Filter"));
}

// Appends read only the streams added since the page last read as balanced;
// the page must come out as when every append reads the whole page afresh
// (each on a thread of its own, which remembers nothing).
TEST(AppendPageContent, LayerAfterLayerMatchesAppendsThatReadAfresh) {
    // The starting pages cover drawing at the top level, balanced content, a save left open,
    // unbalanced content after a leading decoration, and no content.
    const std::vector<std::string> pages[] = {
        {"0 0 9 9 re f"}, {"q 1 g Q"}, {"q 1 0 0 1 5 5 cm"}, {"Background:q Q", "Q 0 g"}, {}};
    // The lone "q" leaves a save open midway, so the layers after it meet unbalanced content on
    // every starting page.
    const std::string added[] = {"q A Q", "q 0.7 g Q", "q C Q", "/OCR BMC 3 Tr EMC",
                                 "q",     "q Q",       "q B Q"};
    for (const auto& streams : pages) {
        cos::Document remembering = layered_page_with(streams);
        cos::Document afresh = layered_page_with(streams);
        for (const std::string& layer : added) {
            ASSERT_TRUE(append_page_content(remembering, page_ref(remembering, 0), "Watermark",
                                            layer_bytes(layer), false));
            // Joined at once, so the two threads never use the document at the same time. A failed
            // ASSERT inside the lambda leaves only the lambda; the comparison below still runs.
            std::thread([&] {
                ASSERT_TRUE(append_page_content(afresh, page_ref(afresh, 0), "Watermark",
                                                layer_bytes(layer), false));
            }).join();
            EXPECT_EQ(layer_names(remembering), layer_names(afresh)) << streams.size() << " " << layer;
            // Object 4 is the first stream of the fixture page. The starting page without streams
            // is left out because it has no such object of its own.
            if (layer == "q 0.7 g Q" && !streams.empty()) {
                // The page's own first stream is stored again, now drawing
                // outside any group.
                for (cos::Document* document : {&remembering, &afresh}) {
                    // The reference in /Contents stays the same while the bytes behind it change.
                    // An append that trusted what it remembered of object 4 would come out
                    // differently from the one that reads afresh.
                    cos::set_object(*document, 4, 0,
                                    cos::Object(cos::new_stream({}, layer_bytes("1 0 0 RG"))));
                }
            }
        }
    }
}

// The content draws at the top level and would be wrapped for a layer on top, yet no wrapper
// appears. The second layer lands in front of the first, so the latest one is drawn first.
TEST(AppendPageContent, BehindGoesFirstWithoutWrapping) {
    cos::Document document = layered_page_with({"0 0 9 9 re f"});
    ASSERT_TRUE(
        append_page_content(document, page_ref(document, 0), "Background", layer_bytes("B"), true));
    ASSERT_TRUE(
        append_page_content(document, page_ref(document, 0), "Watermark", layer_bytes("W"), true));
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{"Watermark:W", "Background:B", "-:0 0 9 9 re f"}));
}

TEST(AppendPageContent, ContentsThroughAReferenceOrDirectStream) {
    // /Contents pointing at an array object: the page gets a direct array
    // and the array object stays as it was.
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>",
        stream_body("", "0 g"),
        "[4 0 R]",
    }));
    ASSERT_TRUE(
        append_page_content(document, page_ref(document, 0), "Watermark", layer_bytes("L"), false));
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{kOpener, "-:0 g", kCloser, "Watermark:L"}));
    const cos::Object* contents = cos::dict_get(cos::collect_pages(document)[0].dict, "Contents");
    EXPECT_TRUE(contents->as_array());
    // Object 5 is the array that /Contents referred to.
    EXPECT_EQ(document.changed_objects.count(5), 0u);
}

TEST(AppendPageContent, RefusesPagesThatAreNoDictionary) {
    cos::Document document = layered_page_with({"0 g"});
    const auto before = document.changed_objects.size();
    // Number 99 is not in the fixture, and number 0 is never a page's own object. Both must be
    // refused.
    const auto result = append_page_content(document, {99, 0}, "Watermark", layer_bytes("L"), false);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), cos::PdfError::not_dictionary({99, 0}).message());
    const auto zero = append_page_content(document, {0, 0}, "Watermark", layer_bytes("L"), false);
    ASSERT_FALSE(zero);
    // An equal count shows that the checks ran before the layer or a wrapper was stored.
    EXPECT_EQ(document.changed_objects.size(), before);
}

TEST(RemovePageDecorations, RestoresTheContentsAndCounts) {
    cos::Document document = layered_page_with({"0 0 9 9 re f"});
    // Taken before the append, which adds a wrapper as well as the layer. The removal has to undo
    // both, though it counts the layer alone.
    const std::vector<std::string> before = layer_names(document);
    const cos::Reference page = page_ref(document, 0);
    ASSERT_TRUE(append_page_content(document, page, "Watermark", layer_bytes("q 0.5 g Q"), false));
    const std::vector<std::uint64_t> first{0};
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::Watermark), 1u);
    EXPECT_EQ(layer_names(document), before);
    // Nothing left to remove: 0, and the page is not stored again.
    const auto changed = document.changed_objects;
    // The result compares equal to 0 only if it holds a value, so this also rules out an error.
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::Watermark), 0u);
    EXPECT_EQ(document.changed_objects.size(), changed.size());
}

TEST(RemovePageDecorations, KeepsTheWrapperWhileAnotherLayerFollows) {
    cos::Document document = layered_page_with({"0 0 9 9 re f"});
    const cos::Reference page = page_ref(document, 0);
    ASSERT_TRUE(append_page_content(document, page, "Watermark", layer_bytes("q 0.5 g Q"), false));
    ASSERT_TRUE(append_page_content(document, page, "HeaderFooter", layer_bytes("q 0.2 g Q"), false));
    // Placed in front of the opener, where it has no influence on whether the wrapper is still
    // needed.
    ASSERT_TRUE(append_page_content(document, page, "Background", layer_bytes("q 0.7 g Q"), true));
    const std::vector<std::uint64_t> first{0};
    // The header layer still follows the closer, so the walk from the end stops before reaching
    // the wrapper.
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::Watermark), 1u);
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{"Background:q 0.7 g Q", kOpener, "-:0 0 9 9 re f", kCloser,
                                        "HeaderFooter:q 0.2 g Q"}));
    // Now the closer is the last stream. It goes together with its opener, and the walk then stops
    // at the page's own content, leaving the background alone.
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::HeaderFooter), 1u);
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{"Background:q 0.7 g Q", "-:0 0 9 9 re f"}));
}

TEST(RemovePageDecorations, FindsWrappersOfUnbalancedContentByTheirBytes) {
    // Leaves one save and one marked-content sequence open, hence a closer with one EMC and two Q,
    // the second Q for the opener's save.
    cos::Document document = layered_page_with({"q 1 0 0 1 5 5 cm /A BMC"});
    const cos::Reference page = page_ref(document, 0);
    ASSERT_TRUE(append_page_content(document, page, "Watermark", layer_bytes("q 0.5 g Q"), false));
    ASSERT_TRUE(append_page_content(document, page, "OCR", layer_bytes("/OCR BMC EMC"), false));
    const std::vector<std::uint64_t> first{0};
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::Watermark), 1u);
    // The stamped layer still follows the wrapper, which stays.
    EXPECT_EQ(layer_names(document),
              (std::vector<std::string>{kOpener, "-:q 1 0 0 1 5 5 cm /A BMC",
                                        "Wrap:\nEMC\nQ\nQ %Tessolan\n", "OCR:/OCR BMC EMC"}));
}

TEST(RemovePageDecorations, ChecksEveryPageBeforeChangingAny) {
    cos::Document document = testing::pages_document(2);
    ASSERT_TRUE(
        append_page_content(document, page_ref(document, 0), "Watermark", layer_bytes("W"), false));
    const auto changed = document.changed_objects.size();
    // Index 2 is past the end of two pages, while page 0 is valid and carries a watermark.
    // Checking each page only on its turn would strip page 0 before the error.
    const std::vector<std::uint64_t> pages{0, 2};
    const auto removed = remove_page_decorations(document, pages, DecorationKind::Watermark);
    ASSERT_FALSE(removed);
    // The message counts pages from 1, so index 2 is reported as page 3.
    EXPECT_EQ(removed.error().message(), "page 3 does not exist");
    EXPECT_EQ(document.changed_objects.size(), changed);
    EXPECT_EQ(layer_names(document).back(), "Watermark:W");
}

TEST(DirectPages, GetAnObjectOfTheirOwnBeforeBeingWritten) {
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R << /Type /Page /MediaBox [0 0 100 100] /Contents 4 0 R >>] "
        "/Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
        stream_body("", "0 g"),
    }));
    // The second kid is a dictionary written directly in /Kids, so it has no object number.
    ASSERT_EQ(cos::collect_pages(document)[1].number, 0u);
    const std::vector<std::uint64_t> chosen{1};
    const std::vector<cos::PageEntry> pages = cos::pages_with_objects(document, chosen);
    // The result lists both pages, although only the second was chosen, so it can be indexed by
    // page as before.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_NE(pages[1].number, 0u);
    EXPECT_EQ(pages[0].number, 3u);
    // The direct dictionary had no /Parent; as an object of its own it refers back to the page
    // tree node.
    EXPECT_EQ(cos::dict_get_ref(pages[1].dict, "Parent"), (cos::Reference{2, 0}));
    // An entry for number 0 would mean that the page was written over the free entry.
    EXPECT_EQ(document.changed_objects.count(0), 0u);
    ASSERT_TRUE(
        append_page_content(document, {pages[1].number, 0}, "Watermark", layer_bytes("W"), false));
    EXPECT_EQ(layer_names(document, 1),
              (std::vector<std::string>{kOpener, "-:0 g", kCloser, "Watermark:W"}));
    // A page that already has its object changes nothing.
    EXPECT_EQ(cos::give_direct_pages_objects(document), 0u);
}

TEST(DecorationResources, BecomeThePagesOwnAndNameTheFontsUsed) {
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Font << /F1 6 0 R >> /ExtGState 7 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
        "<< /G0 << /ca 1 >> >>",
    }));
    const cos::PageEntry first = cos::collect_pages(document)[0];
    // Stands in for drawn content; it is searched for font names, and these decide which fonts are
    // added.
    const std::string content = "/TSTimes 9 Tf /TSCourier";
    ASSERT_TRUE(add_decoration_resources(
        document, first, true, 0.505,
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size())));
    // The fixture has no object 12. The call takes the bare reference, and its number shows up
    // again in the name TSPic12.
    ASSERT_TRUE(add_image_resource(document, {first.number, first.generation}, {12, 0}));
    // Copied, not referenced, because the collected entries are gone at the end of the statement.
    const cos::Dictionary page = cos::collect_pages(document)[0].dict;
    const cos::Dictionary resources = *cos::dict_get(page, "Resources")->as_dict();
    const cos::Dictionary fonts = *cos::dict_get(resources, "Font")->as_dict();
    // F1 comes from the resources inherited from the page tree node, so these were merged into the
    // page's own and not replaced.
    EXPECT_EQ(cos::dict_get_ref(fonts, "F1"), (cos::Reference{6, 0}));
    EXPECT_EQ(cos::dict_get_name(*cos::dict_get(fonts, "TSHelv")->as_dict(), "BaseFont"),
              "Helvetica");
    EXPECT_EQ(cos::dict_get_name(*cos::dict_get(fonts, "TSTimes")->as_dict(), "BaseFont"),
              "Times-Roman");
    // "/TSCourier" holds "/TSCour": a plain byte search.
    EXPECT_TRUE(cos::dict_get(fonts, "TSCour"));
    const cos::Dictionary states = *cos::dict_get(resources, "ExtGState")->as_dict();
    EXPECT_TRUE(cos::dict_get(states, "G0"));
    // The name carries the rounded percentage, 50.5 becoming 51, while /CA keeps the exact 0.505.
    const cos::Object* state = cos::dict_get(states, "TSGS51");
    ASSERT_TRUE(state);
    EXPECT_EQ(cos::dict_get(*state->as_dict(), "CA")->as_number(), 0.505);
    EXPECT_EQ(cos::dict_get_ref(*cos::dict_get(resources, "XObject")->as_dict(), "TSPic12"),
              (cos::Reference{12, 0}));
    // The other page still shows the shared resources alone.
    const cos::Dictionary second = cos::collect_pages(document)[1].dict;
    // The second page still inherits object 5, which must therefore stay unwritten: a change there
    // would show up on both pages.
    EXPECT_EQ(cos::dict_get_ref(second, "Resources"), (cos::Reference{5, 0}));
    EXPECT_EQ(document.changed_objects.count(5), 0u);
}

TEST(DecorationResources, OpacityPercentRoundsHalvesAway) {
    EXPECT_EQ(opacity_percent(0.5), 50);
    // 0.005 is half a percent and rounds up to 1, while 0.004 is 0.4 percent and falls to 0.
    EXPECT_EQ(opacity_percent(0.005), 1);
    EXPECT_EQ(opacity_percent(0.004), 0);
    EXPECT_EQ(opacity_percent(1), 100);
}

}  // namespace
}  // namespace ts::edit

namespace ts::edit {
namespace {

// A page past the analysis' stream limit, with a wrapper-marked stream
// repeated all over it: the watermark still comes off, promptly, and the
// wrappers beyond the limit are simply left in place.
TEST(RemovePageDecorations, HostileWrapperRunsStayBounded) {
    cos::Document document = testing::pages_document(1);
    const cos::Reference page = page_ref(document, 0);
    const auto opener = cos::add_object(
        document, cos::Object(cos::new_stream(mark_dictionary(kWrapMark), layer_bytes("q %Tessolan\n"))));
    const auto layer = cos::add_object(
        document, cos::Object(cos::new_stream(mark_dictionary("Watermark"), layer_bytes("q Q"))));
    // One opener object is referenced over and over with no closer anywhere, so the scan can form
    // no pairs and has to end by its own limits.
    std::vector<cos::Object> contents(kWrapMaxStreams + 50, cos::Object(cos::Reference{opener, 0}));
    contents.push_back(cos::Object(cos::Reference{layer, 0}));
    ASSERT_TRUE(set_page_contents(document, page, contents));
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint64_t> first{0};
    EXPECT_EQ(remove_page_decorations(document, first, DecorationKind::Watermark), 1u);
    // A wide margin, meant to catch runaway work and not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    // The watermark was the one extra element. The last stream is now an unpaired opener, so the
    // walk from the end stops there and all the wrapper references remain.
    EXPECT_EQ(contents_of(document, 0).size(), kWrapMaxStreams + 50);
}

}  // namespace
}  // namespace ts::edit
