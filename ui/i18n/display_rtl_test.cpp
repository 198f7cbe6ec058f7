#include "ui/i18n/display_rtl.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// Arabic words: A = "ملف", B = "حفظ", C = "فتح".
constexpr std::string_view A = "\u0645\u0644\u0641";
constexpr std::string_view B = "\u062D\u0641\u0638";
constexpr std::string_view C = "\u0641\u062A\u062D";

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view p : parts) out += p;
    return out;
}

TEST(DisplayRtl, Table) {
    const std::pair<std::string, std::string> cases[] = {
        // No right-to-left letters: unchanged.
        {"Plain (text) {n}:", "Plain (text) {n}:"},
        // Words swap; letter runs stay logical.
        {cat({A, " ", B}), cat({B, " ", A})},
        // Short label: the colon stays at the right end.
        {cat({A, " ", B, ":"}), cat({B, " ", A, ":"})},
        // Four words: the colon stays with the text and goes to the left.
        {cat({A, " ", B, " ", C, " ", A, ":"}), cat({":", A, " ", C, " ", B, " ", A})},
        // Placeholders come out whole and unreversed.
        {cat({A, " {name} ", B}), cat({B, " {name} ", A})},
        {cat({A, " {n}/{total}"}), cat({"{n}/{total} ", A})},
        // Key glyph runs stay as written.
        {cat({A, " \u2318+K"}), cat({"\u2318+K ", A})},
        {cat({A, " (\u2303\u21E7P)"}), cat({"(\u2303\u21E7P) ", A})},
        // Leading spaces and "·" stay at the left, trailing at the right.
        {cat({"  \u00B7 ", A, " ", B, " "}), cat({"  \u00B7 ", B, " ", A, " "})},
        // Lines are converted one by one.
        {cat({A, " ", B, "\n", C, " x"}), cat({B, " ", A, "\n", "x ", C})},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(display_rtl(text), expected) << text;
}

TEST(DisplayRtl, PrivateUseTextIsNotMasked) {
    // The text already holds a mask character: nothing is masked, and the
    // character passes through.
    EXPECT_EQ(display_rtl(cat({A, " \u2318K"})), cat({"\u2318K ", A}));
    const std::string out = display_rtl(cat({"\uE000 ", A, " \u2318K"}));
    EXPECT_EQ(out, cat({"K\u2318 ", A, " \uE000"}));
}

TEST(DisplayRtl, AtMost64Spans) {
    std::string text(A);
    for (int i = 0; i < 70; ++i) text += " {p}";
    const std::string out = display_rtl(text);
    std::size_t whole = 0;
    for (std::size_t at = out.find("{p}"); at != std::string::npos; at = out.find("{p}", at + 1)) {
        ++whole;
    }
    EXPECT_GE(whole, 64u);
    EXPECT_EQ(out.size(), text.size());
}

}  // namespace
}  // namespace ts::ui
