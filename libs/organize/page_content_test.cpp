/*
 * Checks that one byte budget covers all of a page's content streams together, separators
 * included, and that a failure names that whole budget. Each case builds a one-page document whose
 * /Contents picks from two short plain streams and one compressed stream.
 */
#include "organize/page_content.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

// /Length is taken from the data itself, so binary data with zero bytes works too.
std::string content_stream(const std::string& data, const std::string& dict = "") {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// 100 zero bytes, Flate-compressed.
std::string zeros_flate() {
    const std::vector<std::uint8_t> zeros(100, 0);
    const cos::Stream compressed = cos::new_flate_stream({}, zeros);
    const auto raw = compressed.raw_bytes();
    return content_stream(std::string(raw.begin(), raw.end()), "/Filter /FlateDecode");
}

std::string limit_text(std::size_t budget) {
    return "page 1 content: stream data could not be decoded: decoded output exceeds the limit "
           "of " +
           std::to_string(budget) + " bytes";
}

TEST(JoinedPageContent, OneBudgetForTheWholePage) {
    struct Case {
        const char* name;
        std::string contents;
        std::size_t budget;
        std::optional<std::size_t> joined_size;  // none: fails with the budget's text
    };
    // "abc" and "de" with a newline each make 4 + 3 = 7 bytes, so 7 fits and 6 doesn't. The
    // compressed stream takes 101 bytes each time: two make 202, and a third finds only 48 of the
    // 250 left.
    const Case cases[] = {
        {"streams with their newlines fit exactly", "[4 0 R 5 0 R]", 7, 7},
        {"no room for the last newline", "[4 0 R 5 0 R]", 6, std::nullopt},
        {"one stream past the budget", "6 0 R", 50, std::nullopt},
        {"a stream listed again and again", "[6 0 R 6 0 R 6 0 R]", 250, std::nullopt},
        {"listed twice within the budget", "[6 0 R 6 0 R]", 250, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document source = testing::open_objects({
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Contents " + c.contents + " >>"},
            {4, content_stream("abc")},
            {5, content_stream("de")},
            {6, zeros_flate()},
        });
        // Held in a variable so that the dictionary pointer passed below stays valid during the
        // call.
        const cos::SharedObject page = cos::get_object(source, 3);
        auto joined = joined_page_content(source, page->as_dict(), 0, c.budget);
        if (c.joined_size) {
            ASSERT_TRUE(joined.has_value()) << joined.error().message();
            EXPECT_EQ(joined->size(), *c.joined_size);
        } else {
            ASSERT_FALSE(joined.has_value());
            // For the stream listed three times, this must say 250, not the 48 that were left.
            EXPECT_EQ(joined.error().message(), limit_text(c.budget));
        }
    }
}

}  // namespace
}  // namespace ts::organize
