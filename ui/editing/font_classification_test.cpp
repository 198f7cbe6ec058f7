/*
 * Runs a table of font names and flags through classify_font_family and compares the result with
 * the expected style. Some names hold words of several families, which pins the order of the
 * lookups as well as the words themselves.
 */
#include "ui/editing/font_classification.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

using edit::StandardFamily;

TEST(ClassifyFontFamily, FamilyBoldAndItalicFromTheNameAndFlags) {
    struct Case {
        const char* name;
        bool bold_flag;
        bool italic_flag;
        EditorFontStyle style;
    };
    // "Arial-Black" holds no family word and stays Helvetica while "black" makes it bold;
    // "Georgia-BoldItalic" sets all three fields from the name alone. The name in capitals checks
    // the lower-casing, and the empty name the defaults.
    const Case cases[] = {
        {"ABCDEF+TimesNewRomanPSMT", false, false, {StandardFamily::Times, false, false}},
        {"Georgia-BoldItalic", false, false, {StandardFamily::Times, true, true}},
        {"CourierNewPS-BoldMT", false, false, {StandardFamily::Courier, true, false}},
        {"Consolas", false, false, {StandardFamily::Courier, false, false}},
        {"Lucida Console", false, false, {StandardFamily::Courier, false, false}},
        // A monospace word wins over "sans" and "serif" in the same name.
        {"DejaVuSansMono-Oblique", false, false, {StandardFamily::Courier, false, true}},
        {"NotoSerifMono", false, false, {StandardFamily::Courier, false, false}},
        // "sans" wins over "serif".
        {"MS Sans Serif", false, false, {StandardFamily::Helvetica, false, false}},
        {"LiberationSerif-Regular", false, false, {StandardFamily::Times, false, false}},
        {"Arial-Black", false, false, {StandardFamily::Helvetica, true, false}},
        {"Montserrat-SemiBold", false, false, {StandardFamily::Helvetica, true, false}},
        {"FranklinGothic-Demi", false, false, {StandardFamily::Helvetica, true, false}},
        {"Helvetica-Slanted", false, false, {StandardFamily::Helvetica, false, true}},
        // The page's flags count even when the name says nothing.
        {"F1", true, true, {StandardFamily::Helvetica, true, true}},
        {"", false, false, {StandardFamily::Helvetica, false, false}},
        {"PALATINO-ROMAN", false, false, {StandardFamily::Times, false, false}},
    };
    for (const Case& c : cases) {
        // Adds the font name to a failure message, since the cases share the same check lines.
        SCOPED_TRACE(c.name);
        const EditorFontStyle got = classify_font_family(c.name, c.bold_flag, c.italic_flag);
        // Separate checks show which field is wrong, which comparing whole styles would not.
        EXPECT_EQ(got.family, c.style.family);
        EXPECT_EQ(got.bold, c.style.bold);
        EXPECT_EQ(got.italic, c.style.italic);
    }
}

}  // namespace
}  // namespace ts::ui
