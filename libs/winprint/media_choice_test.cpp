/*
 * Checks the paper matching from its parts up to the whole choice: name prefixes, known sizes,
 * unit conversion, then choose_media_option on small hand-made media lists. The choice tests rely
 * on the conversion, since the options are in microns and the requested paper in points.
 */
#include "winprint/media_choice.hpp"

#include <gtest/gtest.h>

namespace ts::winprint {
namespace {

MediaOption option(std::string keyword, std::optional<std::string> shown, std::uint32_t width,
                   std::uint32_t height, bool is_keyword) {
    return {std::move(keyword), std::move(shown), width, height, is_keyword};
}

TEST(MediaChoice, PaperNamesMatchWholeWordsOnly) {
    struct Case {
        const char* display;
        const char* known;
        bool matches;
    };
    // The character after the name decides: a space or hyphen ends it, while a digit or letter,
    // accented ones included, makes it another word. "Lette" is shorter than the known name and
    // fails before any comparison.
    for (const Case& c :
         {Case{"A4", "A4", true}, Case{"a4 (210 x 297 mm)", "A4", true},
          Case{"A4-Rotated", "A4", true}, Case{"A40", "A4", false}, Case{"A4Plus", "A4", false},
          Case{"A\u00e94", "A4", false}, Case{"US Letter", "US Letter", true},
          Case{"Lette", "Letter", false}, Case{"A4\u00e9", "A4", false}})
        EXPECT_EQ(starts_with_paper_name(c.display, c.known), c.matches) << c.display;
}

TEST(MediaChoice, KnownPapersAreFoundInEitherOrientation) {
    EXPECT_EQ(known_paper_names(612, 792), (std::vector<std::string_view>{"Letter", "US Letter"}));
    EXPECT_EQ(known_paper_names(841.89, 595.28), (std::vector<std::string_view>{"A4"}));
    EXPECT_EQ(known_paper_names(1224, 792),
              (std::vector<std::string_view>{"Tabloid", "Ledger", "ANSI B"}));
    // Letter differs by 12 and 8 points here, far beyond the half point allowed.
    EXPECT_TRUE(known_paper_names(600, 800).empty());
}

TEST(MediaChoice, PointsBecomeRoundedClampedMicrons) {
    // 595.28 × 25400 / 72 is about 210001.6, which rounds up. The A4 width is thus 2 microns from
    // an option of 210000, so matching cannot ask for equality.
    EXPECT_EQ(points_to_microns(595.28), 210002u);
    EXPECT_EQ(points_to_microns(841.89), 297000u);
    EXPECT_EQ(points_to_microns(-3), 0u);
    EXPECT_EQ(points_to_microns(1e12), 4294967295u);
}

TEST(MediaChoice, NamedStandardCloseOptionWins) {
    // For A4, both the borderless and the iso option match by name and size, and being a keyword
    // decides for iso. "Photo" is within 98 microns but has no paper name, so it ranks last; the
    // Letter option is out of tolerance.
    const std::vector<MediaOption> media{
        option("custom_a4-borderless", "A4 Borderless", 210000, 297000, false),
        option("iso_a4_210x297mm", "A4", 210000, 297000, true),
        option("na_letter_8.5x11in", "US Letter", 215900, 279400, true),
        option("A4.Close", "Photo", 210100, 297000, false),
    };
    struct Case {
        double width;
        double height;
        const char* chosen;
    };
    for (const Case& c :
         {Case{595.28, 841.89, "iso_a4_210x297mm"}, Case{841.89, 595.28, "iso_a4_210x297mm"},
          Case{612, 792, "na_letter_8.5x11in"}}) {
        auto chosen = choose_media_option(media, c.width, c.height, "office", false);
        // Two layers are tested: the call succeeded, and it found an option.
        ASSERT_TRUE(chosen && *chosen) << c.chosen;
        EXPECT_EQ((*chosen)->option.keyword, c.chosen);
    }
    // Without the names, the closer of two keywords wins, then capabilities order.
    const std::vector<MediaOption> unnamed{option("b", std::nullopt, 210200, 297000, true),
                                           option("a", std::nullopt, 210000, 297000, true),
                                           option("c", std::nullopt, 210000, 297000, true)};
    // "b" is 198 microns off in width, "a" and "c" both 2. The tie between those two goes to "a",
    // which is listed first.
    auto chosen = choose_media_option(unnamed, 595.28, 841.89, "office", false);
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ((*chosen)->option.keyword, "a");
}

TEST(MediaChoice, MissingPaperNamesPrinterAndJobSizeUnlessFitting) {
    // Its width is 198 microns off, within tolerance, but its height is 300 off, so the option is
    // refused despite being named "A4".
    const std::vector<MediaOption> media{option("odd", "A4", 210200, 297300, true)};
    struct Case {
        double width;
        double height;
        const char* message;
    };
    for (const Case& c :
         {Case{595.28, 841.89,
               "office has no 8.27 \u00d7 11.69 inch paper; choose a paper size it has, or add "
               "this one in its driver"},
          Case{841.89, 595.28,
               "office has no 11.69 \u00d7 8.27 inch paper; choose a paper size it has, or add "
               "this one in its driver"},
          Case{0, 792,
               "office has no 0.00 \u00d7 11.00 inch paper; choose a paper size it has, or add "
               "this one in its driver"}}) {
        auto chosen = choose_media_option(media, c.width, c.height, "office", false);
        ASSERT_FALSE(chosen);
        EXPECT_EQ(chosen.error(), c.message);
        // The same miss is no error when fitting: the call succeeds and holds no option.
        auto fitted = choose_media_option(media, c.width, c.height, "office", true);
        ASSERT_TRUE(fitted);
        EXPECT_FALSE(*fitted);
    }
}

}  // namespace
}  // namespace ts::winprint
