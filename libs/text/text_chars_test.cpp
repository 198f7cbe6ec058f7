#include "text/text_chars.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::text {
namespace {

// next_char decodes ASCII and two-byte sequences itself; every pair of bytes
// (and every byte alone, and a pair followed by more text) must decode to the
// same code point and end at the same place as the full decoder.
TEST(TextChars, NextCharDecodesAsTheFullDecoder) {
    for (int lead = 0; lead < 256; ++lead) {
        for (int next = -1; next < 256; ++next) {
            std::string bytes(1, static_cast<char>(lead));
            if (next >= 0) bytes += static_cast<char>(next);
            for (const std::string& text : {bytes, bytes + "x"}) {
                std::size_t ours = 0, full = 0;
                ASSERT_EQ(next_char(text, ours), base::next_code_point(text, full))
                    << lead << " " << next;
                ASSERT_EQ(ours, full) << lead << " " << next;
            }
        }
    }
}

}  // namespace
}  // namespace ts::text
