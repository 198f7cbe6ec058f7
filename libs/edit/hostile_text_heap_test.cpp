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

// A one-page document with Helvetica as /F1 and `content` as its one stream.
cos::Document hostile_page(const std::string& content) {
    const std::string resources =
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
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
