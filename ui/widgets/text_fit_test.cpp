#include "ui/widgets/text_fit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/utf8.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

constexpr FontId kFont{13.0f, FontFamily::Proportional};
const std::string kEllipsis = "\u2026";

bool valid_utf8(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (base::next_code_point(text, at) == 0xFFFD) return false;
    }
    return true;
}

TEST(ElideText, WidthsThatAreNotPositiveAndFiniteGiveNothing) {
    WidgetFrame ui;
    ui.frame([] {
        for (const float width : {0.0f, -5.0f, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()}) {
            EXPECT_EQ(elide_to_width("Report.pdf", kFont, width), "") << width;
            const ImRect drawn =
                elide_text(ImGui::GetWindowDrawList(), {10, 10}, "Report.pdf", kFont, {}, width);
            EXPECT_EQ(drawn.GetWidth(), 0.0f);
        }
    });
}

TEST(ElideText, ShortensByWholeCharactersToFit) {
    WidgetFrame ui;
    ui.frame([] {
        EXPECT_EQ(elide_to_width("Report.pdf", kFont, 1000), "Report.pdf");
        const std::string text = "Quarterly report with appendices.pdf";
        const std::string cut = elide_to_width(text, kFont, 80);
        ASSERT_TRUE(cut.ends_with(kEllipsis));
        EXPECT_LE(text_width(cut, kFont), 80.0f);
        // The next longer prefix would not have fitted.
        const std::string prefix = cut.substr(0, cut.size() - kEllipsis.size());
        EXPECT_TRUE(text.starts_with(prefix));
        EXPECT_GT(text_width(text.substr(0, prefix.size() + 1) + kEllipsis, kFont), 80.0f);
    });
}

TEST(ElideText, MultiByteTextIsCutBetweenCharacters) {
    WidgetFrame ui;
    for (const std::string& text : {std::string("Écrire àéîõü très élégamment"),
                                    std::string("日本語のファイル名はとても長いです")}) {
        add_glyphs(ui.context(), text);
        ui.frame([] {});
        ui.frame([&] {
            for (float width = 10; width < 120; width += 7) {
                const std::string cut = elide_to_width(text, kFont, width);
                EXPECT_TRUE(valid_utf8(cut)) << width;
                if (!cut.empty()) {
                    EXPECT_LE(text_width(cut, kFont), width);
                }
            }
        });
    }
}

TEST(ElideText, MoreThan160CharactersIsAlwaysShortened) {
    WidgetFrame ui;
    ui.frame([] {
        const std::string text(161, 'i');
        const std::string cut = elide_to_width(text, kFont, 1e6f);
        EXPECT_EQ(cut, std::string(160 - 1, 'i') + kEllipsis);
        EXPECT_EQ(elide_to_width(std::string(160, 'i'), kFont, 1e6f), std::string(160, 'i'));
    });
}

TEST(ElideText, OnlyTheEllipsisOrNothing) {
    WidgetFrame ui;
    ui.frame([] {
        const float ellipsis = text_width(kEllipsis, kFont);
        const float w = text_width("WWWW", kFont);
        ASSERT_GT(ellipsis, 1.0f);
        EXPECT_EQ(elide_to_width("WWWW", kFont, ellipsis), kEllipsis);
        EXPECT_EQ(elide_to_width("WWWW", kFont, ellipsis - 0.5f), "");
        EXPECT_EQ(elide_to_width("WWWW", kFont, w), "WWWW");
    });
}

TEST(ElidedLabelAt, LongTextEndsInEllipsisAndNegativeWidthPaintsNothing) {
    WidgetFrame ui;
    int painted_long = 0;
    int painted_negative = 0;
    ui.frame([&] {
        ImDrawList* list = ImGui::GetWindowDrawList();
        int before = list->VtxBuffer.Size;
        elided_label_at({10, 50}, "A fairly long card title\nsecond row", kFont, {0, 0, 0, 255},
                        60);
        painted_long = list->VtxBuffer.Size - before;
        before = list->VtxBuffer.Size;
        elided_label_at({10, 80}, "Title", kFont, {0, 0, 0, 255}, -4);
        painted_negative = list->VtxBuffer.Size - before;
    });
    EXPECT_GT(painted_long, 0);
    EXPECT_EQ(painted_negative, 0);
}

}  // namespace
}  // namespace ts::ui
