/*
 * Checks which CMap names are recognised and the exact bytes written for each kind of code unit.
 */
#include "fonts/unicode_cmaps.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

TEST(UnicodeCmaps, KindFromName) {
    // The HW name shows that the unit need not stand right before the final "-H". The names that
    // give nothing are vertical, lack the "Uni" prefix, lack a unit, or contain invalid UTF-8.
    const std::pair<std::string_view, std::optional<UnicodeCmapKind>> cases[] = {
        {"UniJIS-UCS2-H", UnicodeCmapKind::Ucs2},
        {"UniGB-UTF16-H", UnicodeCmapKind::Utf16},
        {"UniKS-UTF8-H", UnicodeCmapKind::Utf8},
        {"UniCNS-UTF32-H", UnicodeCmapKind::Utf32},
        {"UniJIS-UCS2-HW-H", UnicodeCmapKind::Ucs2},
        {"UniJIS-UCS2-V", std::nullopt},
        {"Identity-H", std::nullopt},
        {"UniJIS-H", std::nullopt},
        {"Uni-UCS2-H\xFF", std::nullopt},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(unicode_cmap_kind(name), kind) << name;
}

TEST(UnicodeCmaps, EncodesInCodeUnits) {
    using K = UnicodeCmapKind;
    // The expected strings carry a length because a plain literal would end at its first NUL byte.
    EXPECT_EQ(encode_for_unicode_cmap(K::Ucs2, "\U0001F600"), std::string("\x00\x3F", 2));
    EXPECT_EQ(encode_for_unicode_cmap(K::Utf16, "\U0001F600"), std::string("\xD8\x3D\xDE\x00", 4));
    EXPECT_EQ(encode_for_unicode_cmap(K::Utf8, "\t\u00E9"), " \u00E9");
    EXPECT_EQ(encode_for_unicode_cmap(K::Utf32, "A"), std::string("\x00\x00\x00\x41", 4));
    EXPECT_EQ(encode_for_unicode_cmap(K::Ucs2, "A\t"), std::string("\x00\x41\x00\x20", 4));
}

}  // namespace
}  // namespace ts::fonts
