/*
 * Checks the built form for length, accents, brackets and intact placeholders, then that stored
 * forms keep their address. The last test goes through the translation functions while the flag is
 * switched for a scope.
 */
#include "ui/i18n/pseudo_language.hpp"

#include <gtest/gtest.h>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/scoped_pseudo_language.hpp"

namespace ts::ui {
namespace {

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    // Skips UTF-8 continuation bytes, so the two bytes of "ü" count as one character.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(PseudoLanguage, LengthensAccentsAndBracketsEveryText) {
    for (const std::string_view source :
         {"Open…", "OK", "Remove {name} from Recent", "Line one\nline two", "ü"}) {
        const std::string pseudo = pseudo_translation(source);
        EXPECT_TRUE(pseudo.starts_with('[') && pseudo.ends_with(']')) << pseudo;
        // The 2 stands for the brackets, and the division rounds down. For "OK" the bound is 2 *
        // 14 / 10 + 2 = 4, and "[ÖK ]" has 5 characters.
        EXPECT_GE(characters(pseudo), characters(source) * 14 / 10 + 2) << pseudo;
    }
    EXPECT_EQ(pseudo_translation("Open…"), "[Öpéñ… ~]");
    // 17 characters give (34 + 4) / 5 = 7 of padding, a space and six tildes; the line break
    // counts as one character and is kept.
    EXPECT_EQ(pseudo_translation("Line one\nline two"), "[Líñé öñé\nlíñé twö ~~~~~~]");
    EXPECT_EQ(pseudo_translation(""), "");
}

TEST(PseudoLanguage, PlaceholdersStayFillable) {
    const std::string pseudo = pseudo_translation("Remove {name} from Recent");
    EXPECT_NE(pseudo.find("{name}"), std::string::npos);
    const std::string filled = fill_placeholders(pseudo, {{"name", "a.pdf"}});
    EXPECT_NE(filled.find("a.pdf"), std::string::npos);
    // No brace may be left, which shows that accenting did not touch the placeholder's name.
    EXPECT_EQ(filled.find('{'), std::string::npos);
}

TEST(PseudoLanguage, InternedTextsKeepTheirAddress) {
    const std::string_view first = interned_pseudo_translation("Save");
    // A thousand additions make the map grow and rehash, which must not move the stored "Save".
    for (int i = 0; i < 1000; ++i) interned_pseudo_translation("text " + std::to_string(i));
    const std::string_view again = interned_pseudo_translation("Save");
    EXPECT_EQ(first.data(), again.data());
    EXPECT_EQ(again, pseudo_translation("Save"));
}

TEST(PseudoLanguage, ATestSwitchesItOnForItsScope) {
    const bool before = pseudo_language_active();
    {
        const testing::ScopedPseudoLanguage language(true);
        EXPECT_EQ(tr("Save"), pseudo_translation("Save"));
        // The form is chosen and lengthened before the number goes in, so the padding is that of
        // "{n} pages".
        EXPECT_EQ(plural(2, "{n} page", "{n} pages"),
                  fill_placeholders(pseudo_translation("{n} pages"), {{"n", "2"}}));
        {
            const testing::ScopedPseudoLanguage english(false);
            EXPECT_EQ(tr("Save"), "Save");
        }
        EXPECT_TRUE(pseudo_language_active()) << "as before the inner scope";
    }
    // Compared with the earlier value, since the environment may have switched the language on for
    // the whole run.
    EXPECT_EQ(pseudo_language_active(), before);
}

}  // namespace
}  // namespace ts::ui
