/*
 * Checks the text compiled into this build against a literal, then the joining rule with tags that
 * are padded, empty or blank.
 */
#include "engine/version_text.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

TEST(VersionText, ThisBuildNamesVersionAndTag) {
    EXPECT_EQ(version_text(), "0.10.7 (local.650ec11ea5c6)");
}

TEST(VersionText, TagIsTrimmedAndABlankTagLeavesTheVersionAlone) {
    struct Case {
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"local.1", "0.10.7 (local.1)"},
        {"  local.1\n", "0.10.7 (local.1)"},
        {"", "0.10.7"},
        {" \t\r\n", "0.10.7"},
    };
    for (const Case& c : cases) {
        // The quotes in the message make an empty or blank tag visible when a case fails.
        EXPECT_EQ(version_text_of("0.10.7", c.tag), c.expected) << '"' << c.tag << '"';
    }
}

}  // namespace
}  // namespace ts::engine
