// Reading the text of pages built to make the reader hold too much: what it
// holds stays bounded. (This file owns the test program's heap meter.)
#include <gtest/gtest.h>

#include <string>

#include "base/testing/heap_meter.hpp"
#include "edit/paragraphs.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

constexpr std::size_t kHeapBound = std::size_t{256} << 20;

// A one-page document with Helvetica as /F1, `more_resources` and `content`
// as its one stream.
cos::Document hostile_page(const std::string& content, std::string_view more_resources = "") {
    const std::string resources =
        fmt::format("/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> {}",
                    more_resources);
    return testing::open_pdf(testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << {} >> "
                    "/Contents 4 0 R >>",
                    resources),
        testing::stream_body("", content),
    }));
}

TEST(HostileText, ManySavedStatesShareOneLongColour) {
    // One colour of 1,000,000 operands, then 1,000,000 "q": each saved state
    // copying the colour would ask for terabytes.
    std::string content = "/Pattern cs ";
    for (int i = 0; i < 1'000'000; ++i) content += "0 ";
    content += "scn ";
    for (int i = 0; i < 1'000'000; ++i) content += "q ";
    content += "BT /F1 10 Tf 10 10 Td (a) Tj ET";
    const cos::Document document = hostile_page(content);
    base::testing::HeapMeter meter;
    const auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs) << paragraphs.error().message();
    ASSERT_EQ(paragraphs->size(), 1u);
    EXPECT_EQ((*paragraphs)[0].text, "a");
    EXPECT_LT(meter.peak(), kHeapBound);
}

TEST(HostileText, ManySpansOfOneLongActualTextShareOneBudget) {
    // Spans naming one property dictionary whose /ActualText is 4,000,000
    // bytes: each span holding its own decoded copy would ask for 200 GB
    // (50,000 spans) or 4 TB (1,000,000 spans, more than a parse may hold).
    const std::string properties =
        fmt::format("/Properties << /P0 << /ActualText ({}) >> >>", std::string(4'000'000, 'x'));
    for (const int spans : {50'000, 1'000'000}) {
        std::string content = "BT /F1 10 Tf ";
        for (int i = 0; i < spans; ++i) content += "/Span /P0 BDC (a) Tj EMC ";
        content += "ET";
        const cos::Document document = hostile_page(content, properties);
        base::testing::HeapMeter meter;
        const auto paragraphs = read_paragraphs(document, 0);
        if (spans == 50'000) {
            ASSERT_TRUE(paragraphs) << paragraphs.error().message();
            std::size_t text_bytes = 0;
            for (const Paragraph& p : *paragraphs) text_bytes += p.text.size();
            EXPECT_GE(text_bytes, std::size_t{12'000'000});
            EXPECT_LE(text_bytes, kActualTextBudget + spans);
            EXPECT_LT(meter.peak(), kHeapBound);
        } else {
            // Refused by the parse's quick count, before it holds any operation.
            ASSERT_FALSE(paragraphs);
            EXPECT_TRUE(paragraphs.error().message().starts_with("the page content is too large"));
            EXPECT_LT(meter.peak(), kHeapBound);
        }
    }
}

TEST(HostileText, ContentPastTheParseBudgetIsAnError) {
    // 64 MiB of "0 0 m": more than a parse may hold.
    std::string content;
    content.reserve(std::size_t{64} << 20);
    while (content.size() + 6 <= (std::size_t{64} << 20)) content += "0 0 m\n";
    const cos::Document document = hostile_page(content);
    const auto paragraphs = read_paragraphs(document, 0);
    ASSERT_FALSE(paragraphs);
    EXPECT_EQ(paragraphs.error().message(),
              "the page content is too large: reading it would take more than 512 MiB");
}

}  // namespace
}  // namespace ts::edit
