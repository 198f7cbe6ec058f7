/*
 * Checks the text read from pages whose content draws form XObjects: position and size, paragraph
 * breaks, part numbers, cycles and the depth limit. Most cases go through page_text_regions, the
 * last step of which turns paragraphs into regions. The test for breaks and parts calls
 * collect_paragraphs with a collector of its own, because it needs the paragraphs before they
 * become regions.
 */
#include "edit/form_paragraphs.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::form_body;
using testing::image_page_pdf;
using testing::open_pdf;

constexpr std::string_view kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// The page's /XObject entries and /F1 (object `font`), as image_page_pdf
// writes them.
std::string with_font(std::string_view xobjects, int font) {
    // The text is placed inside an open /XObject dictionary. It closes that one and leaves /Font
    // open, for the closing mark that follows: with_font("/Fm1 5 0 R", 6) gives "/Fm1 5 0 R >>
    // /Font << /F1 6 0 R".
    return fmt::format("{} >> /Font << /F1 {} 0 R", xobjects, font);
}

// left_out is written only after a successful read; on failure it keeps its old value and the list
// is empty.
std::vector<std::string> region_texts(const std::string& pdf, bool* left_out = nullptr) {
    const cos::Document document = open_pdf(pdf);
    auto read = page_text_regions(document, 0);
    EXPECT_TRUE(read.has_value());
    if (!read) return {};
    if (left_out) *left_out = read->forms_left_out;
    std::vector<std::string> out;
    for (const TextRegion& region : read->regions) out.push_back(region.text);
    return out;
}

// Forms 5 … 5 + count − 1, each drawing the next and showing its depth.
std::string text_chain_pdf(int count) {
    std::vector<std::string> objects;
    for (int i = 0; i < count; ++i) {
        const std::string next =
            i + 1 < count ? fmt::format("/Resources << /XObject << /F {} 0 R >> >>", 6 + i) : "";
        // Form i writes "d" and its index at height 2 × i. With 60 forms the highest text is at
        // 118, inside the box of 200, so no level is missing for lying outside it.
        objects.push_back(form_body("/BBox [0 0 200 200] " + next,
                                    fmt::format("BT /F1 1 Tf 0 {} Td (d{}) Tj ET{}", i * 2, i,
                                                i + 1 < count ? " /F Do" : "")));
    }
    // Follows the count forms, which makes it object 5 + count, as with_font is told below.
    objects.push_back(std::string(kFont));
    return image_page_pdf({"/F Do"}, with_font("/F 5 0 R", 5 + count), objects);
}

TEST(PageTextRegions, TextInsideAForm) {
    const cos::Document document =
        open_pdf(image_page_pdf({"q 2 0 0 2 0 0 cm /Fm1 Do Q"}, with_font("/Fm1 5 0 R", 6),
                                {form_body("/BBox [0 0 100 100] /Matrix [1 0 0 1 10 20]",
                                           "BT /F1 10 Tf 5 5 Td (Inside) Tj ET"),
                                 std::string(kFont)}));
    auto read = page_text_regions(document, 0);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->regions.size(), 1u);
    EXPECT_EQ(read->regions[0].text, "Inside");
    // The form's matrix, then the page's scale: x = 2 × (5 + 10).
    EXPECT_NEAR(read->regions[0].bbox.x0, 30, 0.5);
    // Font size 10 times the page's scale of 2; the form's matrix only moves the text.
    EXPECT_NEAR(read->regions[0].size, 20, 0.01);
    EXPECT_FALSE(read->forms_left_out);
}

TEST(PageTextRegions, FormsSplitLinesAndKeepTheirOwnParts) {
    // Text before and after an empty form on one line: two paragraphs.
    const std::string pdf = image_page_pdf(
        {"BT /F1 10 Tf 10 100 Td (Before) Tj ET /Fm1 Do BT /F1 10 Tf 45 100 Td (after) Tj ET"},
        with_font("/Fm1 5 0 R", 6), {form_body("/BBox [0 0 1 1]", ""), std::string(kFont)});
    const cos::Document document = open_pdf(pdf);
    // next_part can stay 0 here, because the form has no text that would carry a part number.
    ParagraphCollector collector;
    collector.document = &document;
    auto parsed = parse_page(document, 0);
    ASSERT_TRUE(parsed);
    auto resources = std::make_shared<const cos::Dictionary>(
        *resolved_entry_dict(document, parsed->entry.dict, "Resources"));
    collect_paragraphs(collector, parsed->operations, resources, {},
                       [](std::size_t) { return std::size_t{0}; });
    // Both texts share the baseline at 100, so it is the form call between them that makes two
    // paragraphs.
    ASSERT_EQ(collector.paragraphs.size(), 2u);
    EXPECT_EQ(collector.paragraphs[0].text, "Before");

    // One form drawn twice: each visit has a part of its own.
    const cos::Document twice = open_pdf(
        image_page_pdf({"/Fm1 Do 1 0 0 1 0 -20 cm /Fm1 Do"}, with_font("/Fm1 5 0 R", 6),
                       {form_body("/BBox [0 0 200 200]", "BT /F1 10 Tf 10 100 Td (Again) Tj ET"),
                        std::string(kFont)}));
    ParagraphCollector repeated;
    repeated.document = &twice;
    // The page's own content is part 0 here, so the first visit takes part 1 and the second part
    // 2, although both read the same object.
    repeated.next_part = 1;
    auto page = parse_page(twice, 0);
    ASSERT_TRUE(page);
    collect_paragraphs(repeated, page->operations,
                       std::make_shared<const cos::Dictionary>(
                           *resolved_entry_dict(twice, page->entry.dict, "Resources")),
                       {}, [](std::size_t) { return std::size_t{0}; });
    ASSERT_EQ(repeated.paragraphs.size(), 2u);
    EXPECT_EQ(repeated.paragraphs[0].part, 1u);
    EXPECT_EQ(repeated.paragraphs[1].part, 2u);
}

TEST(PageTextRegions, Cases) {
    // Text made of spaces alone leaves no region, as such paragraphs are dropped before regions
    // are built.
    bool left_out = false;
    EXPECT_TRUE(region_texts(image_page_pdf({"BT /F1 10 Tf 10 10 Td (   ) Tj ET"}, with_font("", 5),
                                            {std::string(kFont)}))
                    .empty());
    // A form that draws itself is read once.
    EXPECT_EQ(region_texts(image_page_pdf({"/Fm1 Do"}, with_font("/Fm1 5 0 R", 6),
                                          {form_body("/BBox [0 0 200 200]",
                                                     "BT /F1 10 Tf 10 10 Td (Self) Tj ET /Fm1 Do"),
                                           std::string(kFont)}),
                           &left_out),
              std::vector<std::string>{"Self"});
    // Refusing a cycle loses no text, so it isn't reported as a form left out.
    EXPECT_FALSE(left_out);

    // 50 levels are exactly what the limit allows: d0 to d49 are read and nothing is reported as
    // left out.
    const std::vector<std::string> fifty = region_texts(text_chain_pdf(50), &left_out);
    EXPECT_FALSE(left_out);
    const std::vector<std::string> sixty = region_texts(text_chain_pdf(60), &left_out);
    EXPECT_TRUE(left_out);
    EXPECT_EQ(sixty, fifty);  // the levels within the limit, nothing deeper
    // Joined with spaces so that the search works however the levels are divided into regions.
    std::string all;
    for (const std::string& text : sixty) all += text + " ";
    EXPECT_NE(all.find("d49"), std::string::npos) << all;
    EXPECT_EQ(all.find("d50"), std::string::npos) << all;
    const cos::Document document = open_pdf(text_chain_pdf(1));
    // The index counts from 0 and the message from 1, so index 3 is page 4.
    EXPECT_EQ(page_text_regions(document, 3).error().message(), "page 4 does not exist");
}

}  // namespace
}  // namespace ts::edit
