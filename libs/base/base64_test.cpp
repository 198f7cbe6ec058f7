/*
 * Checks the encoder and decoder against known pairs and against each other, then the decoder
 * alone on spaced and malformed text.
 */
#include "base/base64.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, RoundTripsTheRfcVectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64_encode(bytes(plain)), encoded);
        EXPECT_EQ(base64_decode(encoded), bytes(plain)) << encoded;
    }
    // Every byte value once, including those above 0x7F. 256 is 85 groups of three and one byte
    // over, so the padded ending is covered as well.
    const std::vector<std::uint8_t> all = [] {
        std::vector<std::uint8_t> b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
        return b;
    }();
    EXPECT_EQ(base64_decode(base64_encode(all)), all);
}

TEST(Base64, SkipsWhiteSpaceAndRefusesMalformedText) {
    EXPECT_EQ(base64_decode(" Zm9v\nYmFy\r\n"), bytes("foobar"));
    // Among these, "Zm9" lacks its padding, "Zm=v" goes on after it, and "Zh==" has bits left
    // over.
    for (const std::string_view bad :
         {"Zm9", "Z", "Zg=", "Zg===", "Zm=v", "Zm9v!", "Zh==", "Zm9=="})
        EXPECT_FALSE(base64_decode(bad)) << bad;
}

}  // namespace
}  // namespace ts::base
