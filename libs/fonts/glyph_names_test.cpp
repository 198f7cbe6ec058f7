/*
 * Checks the name conversion against a table of names and expected texts, where nullopt marks
 * names that must be refused. The cases cover table lookups, both hexadecimal forms with their
 * length and range limits, suffixes, and joined names with empty components.
 */
#include "fonts/glyph_names.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

TEST(GlyphNames, NamesToText) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"A", "A"},
        {"f_f_i", "ffi"},
        {"uni0041", "A"},
        {"uni00410042", "AB"},
        {"uni004", std::nullopt},
        {"uniD800", std::nullopt},
        {"uni0041D800", std::nullopt},
        {"u1F600", "\U0001F600"},
        {"u0041", "A"},
        {"u10FFFF", "\U0010FFFF"},
        {"u110000", std::nullopt},
        {"u041", std::nullopt},
        {"u00000041", std::nullopt},
        {"uDFFF", std::nullopt},
        {"a.sc", "a"},
        {"fi.alt", "\uFB01"},
        {"ffi", "\uFB03"},
        {"ff", "\uFB00"},
        {"ffl", "\uFB04"},
        {"foo", std::nullopt},
        {".notdef", std::nullopt},
        {"_a", std::nullopt},
        {"a__b", std::nullopt},
        {"a_", std::nullopt},
        {"Euro", "\u20AC"},
        {"minus", "\u2212"},
        {"quotesingle", "'"},
        {"nbspace", "\u00A0"},
        {"space_uni0301", " \u0301"},
        {"zero", "0"},
        {"Zcaron", "\u017D"},
    };
    for (const auto& [name, text] : cases) {
        // Streaming the name into the failure message identifies the case, since all of them share
        // this one line.
        EXPECT_EQ(glyph_name_text(name), text) << name;
    }
}

}  // namespace
}  // namespace ts::fonts
