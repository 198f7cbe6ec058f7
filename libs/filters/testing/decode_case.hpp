#pragma once
// Table rows for the simple decoders: an input and either its output or the
// Corrupt detail with the partial output left behind.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "filters/testing/bytes.hpp"

namespace ts::filters::testing {

struct DecodeCase {
    std::string input;
    std::string output;                 // the result, or the partial output of a failure
    std::optional<std::string> detail;  // set when decoding fails with Corrupt
};

using Decoder = std::function<StepResult(ByteSpan, std::size_t)>;

inline void check_cases(const Decoder& decode, std::string_view filter,
                        std::initializer_list<DecodeCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("input: " + c.input);
        auto result = decode(to_bytes(c.input), 1 << 16);
        if (!c.detail) {
            ASSERT_TRUE(result) << result.error().error.message();
            EXPECT_EQ(to_string(*result), c.output);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().error, FilterError::corrupt(filter, *c.detail));
        EXPECT_EQ(to_string(result.error().partial), c.output);
    }
}

}  // namespace ts::filters::testing
