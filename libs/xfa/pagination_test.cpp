/*
 * Lays out small XFA forms written as XML snippets and checks the pages that come out: their
 * number, their size and the items on them. The page tests go the whole way from form_of to
 * laid_out, or to layout_error where the layout must fail. The picture, warning and start_page
 * tests instead take a StartedLayout and call one step on its state. The limits on pages, warnings
 * and picture bytes are tested at their edge, with the last amount that passes and one more.
 */
#include "xfa/pagination.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

TEST(LayOutXfaPages, DefaultPageAreaWithoutPageSet) {
    const LaidOutForm form = laid_out(form_of(
        "<subform layout=\"tb\">" + text_draw("Hello", "w=\"100pt\" h=\"20pt\"") + "</subform>"));
    ASSERT_EQ(form.pages.size(), 1u);
    EXPECT_EQ(form.pages[0].width, 612);
    EXPECT_EQ(form.pages[0].height, 792);
    const auto texts = items_of<page_item::Text>(form.pages[0]);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Hello");
    EXPECT_NEAR(texts[0]->x, 36, 1e-9);
    // The item's y lies 8.95 past the content area's edge at 36, so it marks a line inside the
    // 20pt box and not the edge of the box.
    EXPECT_NEAR(texts[0]->y, 36 + 8.95, 1e-9);
    // The content area leaves 36 on each side of the page: 612 - 72 = 540 wide and 792 - 72 = 720
    // high.
    const XfaPageArea area = default_page_area();
    ASSERT_EQ(area.content_areas.size(), 1u);
    EXPECT_EQ(area.content_areas[0].x, 36);
    EXPECT_EQ(area.content_areas[0].w, 540);
    EXPECT_EQ(area.content_areas[0].h, 720);
    // Without a maximum the single area can be repeated for as many pages as the flow needs.
    EXPECT_FALSE(area.occur_max);
}

TEST(LayOutXfaPages, PageAreaChoiceAndMinimumOccurrence) {
    // Three pages forced by breaks: a first area limited to one page, then
    // the second; with every area used up, the last is reused.
    const std::string breaks =
        "<subform layout=\"tb\"><breakAfter targetType=\"pageArea\"/></subform>";
    // Area A may be used once and B has no limit, so the pages come out as A, B, B. Each of the
    // two breaks ends a page, and the second opens page three though nothing flows onto it.
    auto two = form_of(
        "<pageSet>" +
        page_area("name=\"A\"", "<occur max=\"1\"/>" +
                                    text_draw("A", "x=\"0pt\" y=\"0pt\" w=\"50pt\" h=\"12pt\"")) +
        page_area("name=\"B\"", text_draw("B", "x=\"0pt\" y=\"0pt\" w=\"50pt\" h=\"12pt\"")) +
        "</pageSet>" + breaks + breaks);
    const LaidOutForm form = laid_out(two);
    ASSERT_EQ(form.pages.size(), 3u);
    // A page without text gives an empty string, so a missing item fails the comparison instead of
    // reading from an empty list.
    const auto first_text = [](const LaidOutPage& page) {
        const auto texts = items_of<page_item::Text>(page);
        return texts.empty() ? std::string() : texts.front()->text;
    };
    EXPECT_EQ(first_text(form.pages[0]), "A");
    EXPECT_EQ(first_text(form.pages[1]), "B");
    EXPECT_EQ(first_text(form.pages[2]), "B");

    auto limited = form_of(
        "<pageSet>" +
        page_area("name=\"A\"", "<occur max=\"1\"/>" + text_draw("A", "w=\"50pt\" h=\"12pt\"")) +
        page_area("name=\"B\"", "<occur max=\"1\"/>" + text_draw("B", "w=\"50pt\" h=\"12pt\"")) +
        "</pageSet>" + breaks + breaks);
    const LaidOutForm reused = laid_out(limited);
    ASSERT_EQ(reused.pages.size(), 3u);
    EXPECT_EQ(first_text(reused.pages[2]), "B");

    // A minimum of three with one page used by the flow: two more pages
    // with only the fixed content.
    auto minimum =
        form_of("<pageSet>" +
                page_area("name=\"A\"",
                          "<occur min=\"3\"/>" + text_draw("fixed", "w=\"50pt\" h=\"12pt\"")) +
                "</pageSet>" + text_draw("flowed", "w=\"50pt\" h=\"12pt\""));
    const LaidOutForm filled = laid_out(minimum);
    ASSERT_EQ(filled.pages.size(), 3u);
    // The first page holds the area's fixed text and the flowed one, hence two.
    EXPECT_EQ(items_of<page_item::Text>(filled.pages[0]).size(), 2u);
    for (std::size_t i = 1; i < 3; ++i) {
        const auto texts = items_of<page_item::Text>(filled.pages[i]);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, "fixed");
    }
}

TEST(LayOutXfaPages, HiddenRootGivesOnlyTheFirstAndMinimumPages) {
    for (const char* presence : {"hidden", "inactive"}) {
        // The area asks for at least two pages, so a root that is not shown still gives two, but
        // its text must not reach the first.
        const LaidOutForm form = laid_out(
            form_of("<pageSet>" + page_area("", "<occur min=\"2\"/>") + "</pageSet>" +
                        text_draw("x", "w=\"50pt\" h=\"12pt\""),
                    fmt::format("name=\"form1\" layout=\"tb\" presence=\"{}\"", presence)));
        ASSERT_EQ(form.pages.size(), 2u) << presence;
        EXPECT_TRUE(form.pages[0].items.empty());
    }
}

TEST(LayOutXfaPages, PageCountReplacesTheMarkOnEveryPage) {
    // The empty span points through xfa:embed at the field with the id pc, whose script asks for
    // the page count. That number is known only once all pages exist, so the text has to be
    // completed after the layout.
    const std::string rich_total =
        "<draw w=\"200pt\" h=\"14pt\"><value><exData contentType=\"text/html\">"
        "<body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Page of <span "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:embed=\"pc\" "
        "xfa:embedType=\"som\"></span></p></body></exData></value></draw>";
    const std::string counter =
        "<field id=\"pc\" name=\"pages\" w=\"10pt\" h=\"10pt\"><event activity=\"layoutReady\">"
        "<script>this.rawValue = xfa.layout.pageCount();</script></event></field>";
    const std::string page_break =
        "<subform layout=\"tb\"><breakAfter targetType=\"pageArea\"/></subform>";
    // Two breaks give three pages, with the counted text on the first two and plain on the last.
    // Both earlier pages must get the final 3, not their own number.
    const XfaTemplate form = form_of(counter + rich_total + page_break + rich_total + page_break +
                                     text_draw("plain", "w=\"50pt\" h=\"12pt\""));
    // The script is recognised as a page counter while the template is read, before any layout.
    ASSERT_EQ(form.page_number_fields.size(), 1u);
    const LaidOutForm laid = laid_out(form);
    ASSERT_EQ(laid.pages.size(), 3u);
    std::vector<std::string> texts;
    for (const auto* text : items_of<page_item::Text>(laid)) texts.push_back(text->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Page of 3", "Page of 3", "plain"}));
}

TEST(CollectFieldDefaults, LaterIdsWinAndUnnamedFieldsAreLeftOut) {
    // The two fields with the id a sit at different depths, one directly under the root and one
    // inside a subform and an area; the later one in document order wins.
    const XfaTemplate form = form_of(
        "<field id=\"a\"><value><text>first</text></value></field>"
        "<subform><area><field id=\"a\"><value><text>second</text></value></field></area>"
        "<field id=\"img\"><value><image contentType=\"image/png\"></image></value></field>"
        "</subform><field><value><text>no id</text></value></field>");
    std::unordered_map<std::string, std::optional<std::string>> defaults;
    collect_field_defaults(form.root.children, defaults, 0);
    // Checked before the lookups below, as operator[] would add a missing key and hide its
    // absence. The image field keeps an entry, but one without a text.
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults["a"], "second");
    EXPECT_EQ(defaults["img"], std::nullopt);
}

// The start of a PNG file: 8 signature bytes, the IHDR length of 13 and the chunk type, then width
// and height at offsets 16 and 20. No pixel data follows, which is enough where only the
// dimensions are read.
std::vector<std::uint8_t> placed_png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t v : {width, height}) {
        // PNG numbers are big-endian, so the highest byte goes first: 200 becomes 00 00 00 C8.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
    }
    // Pads to 33 bytes, the length of the signature and the whole IHDR chunk (8 + 4 + 4 + 13 + 4);
    // the other header fields and the checksum are zero.
    out.resize(33, 0);
    return out;
}

TEST(PlacePicture, KeepsTheAspectRatioInTheTopLeftCorner) {
    StartedLayout layout({default_page_area()});
    const auto wide = placed_png_header(200, 100);
    // 200 by 100 into a box of 100 by 100: the width allows a scale of 0.5 and the height 1. The
    // smaller one gives 100 by 50, placed at the box's corner without centring.
    ASSERT_TRUE(place_picture(layout.state, wide, nullptr, "image/png", {10, 20, 100, 100}));
    // Three bytes of no known format have no size to read, so the picture takes the whole box.
    std::vector<std::uint8_t> unknown = {1, 2, 3};
    ASSERT_TRUE(place_picture(layout.state, unknown, nullptr, "", {10, 20, 100, 100}));
    const auto pictures = items_of<page_item::Picture>(layout.state.pages[0]);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->x, 10);
    EXPECT_EQ(pictures[0]->y, 20);
    EXPECT_EQ(pictures[0]->w, 100);
    EXPECT_EQ(pictures[0]->h, 50);
    EXPECT_EQ(pictures[0]->content_type, "image/png");
    EXPECT_EQ(*pictures[0]->bytes, wide);
    EXPECT_EQ(pictures[1]->w, 100);
    EXPECT_EQ(pictures[1]->h, 100);
}

TEST(PlacePicture, PictureBytesAreLimitedTogether) {
    StartedLayout layout({default_page_area()});
    // 32 MiB each: eight of them add up to 256 MiB and still pass, so the single byte after them
    // goes over the limit.
    const std::vector<std::uint8_t> big(32u << 20, 7);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(place_picture(layout.state, big, &big, "", {0, 0, 10, 10})) << i;
    }
    // Repeated template pictures share their bytes.
    const auto pictures = items_of<page_item::Picture>(layout.state.pages[0]);
    // Compares the pointers, not the contents.
    EXPECT_EQ(pictures[0]->bytes, pictures[7]->bytes);
    const std::vector<std::uint8_t> one = {1};
    const auto refused = place_picture(layout.state, one, nullptr, "", {0, 0, 10, 10});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the form's pictures are too large together to lay out");
}

TEST(LayoutWarnings, KeptOnceAndAtMostAHundred) {
    StartedLayout layout({default_page_area()});
    // w0 to w100 are 101 different texts. w100 comes when the list is full and is dropped, so w99
    // stays last; the repeated w3 adds nothing either.
    for (int i = 0; i < 101; ++i) add_layout_warning(layout.state, fmt::format("w{}", i));
    add_layout_warning(layout.state, "w3");
    EXPECT_EQ(layout.state.warnings.size(), 100u);
    EXPECT_EQ(layout.state.warnings.back(), "w99");
}

// Each level repeats its content 50 times, so n levels ask for 50^n innermost subforms, with
// nothing visible in them.
std::string nested_empty(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) {
        text +=
            fmt::format("<subform name=\"s{}\" layout=\"tb\"><occur min=\"50\" max=\"50\"/>", i);
    }
    for (std::size_t i = 0; i < levels; ++i) text += "</subform>";
    return text;
}

TEST(LayOutXfaPages, DeepNestsOfEmptyRepeatingSubformsFailQuickly) {
    // 50^64 instances can't be laid out one by one, so the depth has to be refused early. Three
    // levels, 125,000 innermost instances, still fit on one page.
    const XfaTemplate form = form_of(nested_empty(64));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(layout_error(form), "the form is nested too deeply to lay out");
    // The time counts as much as the message: an error given only after long expansion of the
    // outer levels would read the same.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // A shallow nest of the same kind still lays out.
    EXPECT_EQ(laid_out(form_of(nested_empty(3))).pages.size(), 1u);
}

TEST(LayOutXfaPages, TheFiveHundredAndFirstPageFails) {
    const std::string page =
        "<subform layout=\"tb\"><breakAfter targetType=\"pageArea\"/></subform>";
    std::string pages;
    // Each break starts one more page: 499 of them give 500 pages, the most allowed, and another
    // gives 501.
    for (int i = 0; i < 499; ++i) pages += page;
    EXPECT_EQ(laid_out(form_of(pages)).pages.size(), 500u);
    EXPECT_EQ(layout_error(form_of(pages + page)), "the form lays out to more than 500 pages");
}

TEST(LayOutXfaPages, PageAreaWithoutContentIsRefused) {
    // The layout has a single page area, so 5 matches none; start_page must report that rather
    // than read past the list.
    StartedLayout layout({default_page_area()});
    const auto refused = start_page(layout.state, 5);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "the XFA template could not be read: the template has no page area");
}

}  // namespace
}  // namespace ts::xfa
