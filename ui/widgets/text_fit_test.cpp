/*
 * Checks the shortening of text by its properties more than by fixed strings: a cut text must fit
 * the width, start as its source does, and stop fitting with one more character. This keeps most
 * expectations free of the font's exact widths. Measuring and drawing happen inside a WidgetFrame
 * frame, because fonts are looked up through the current ImGui context. Painting is checked by the
 * vertices a call adds to the draw list.
 */
#include "ui/widgets/text_fit.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

constexpr FontId kFont{13.0f, FontFamily::Proportional};
// Three bytes in UTF-8, so lengths below subtract its size(), not 1.
const std::string kEllipsis = "\u2026";

// Reads the text to its end, each call moving `at` past one character. A text that holds U+FFFD
// itself would count as invalid too, so samples must not contain it.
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
        // Infinity is refused like the others: it does not mean unlimited room.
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
        // One more byte is one more character only because this text is ASCII.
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
            // Sixteen widths, 10 to 115, place the cut at many points, so one that splits a two-
            // or three-byte character would show up as invalid.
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

// A Telugu file name: measured as it is drawn (in clusters), and never cut
// between a letter and its vowel sign or virama.
TEST(ElideText, ShapedTextIsMeasuredAsDrawnAndCutBeforeALetter) {
    WidgetFrame ui;
    const std::string text =
        "\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41 \u0C2A\u0C24\u0C4D\u0C30\u0C02 "
        "\u0C15\u0C43\u0C37\u0C4D\u0C23 \u0C2E\u0C41\u0C16\u0C4D\u0C2F\u0C2E\u0C48"
        "\u0C28.pdf";
    ui.frame([&] { text_width(text, kFont); });  // the clusters baked
    ui.frame([&] {
        const float whole = text_width(text, kFont);
        // Parts of the measured width, not fixed points, so the text has to be cut whatever the
        // font's size.
        for (const float width : {0.3f * whole, 0.5f * whole, 0.8f * whole}) {
            const std::string cut = elide_to_width(text, kFont, width);
            ASSERT_TRUE(cut.ends_with(kEllipsis)) << width;
            EXPECT_LE(text_width(cut, kFont), width);
            const std::size_t kept = cut.size() - kEllipsis.size();
            ASSERT_LT(kept, text.size());
            // The source goes on at byte `kept`. The character there must start a letter of its
            // own; a mark would mean that its letter was kept without it. `at` is a copy because
            // next_code_point moves it.
            std::size_t at = kept;
            const auto next =
                u_getIntPropertyValue(static_cast<UChar32>(base::next_code_point(text, at)),
                                      UCHAR_GRAPHEME_CLUSTER_BREAK);
            EXPECT_TRUE(next != U_GCB_EXTEND && next != U_GCB_SPACING_MARK) << width << ": " << cut;
        }
        const FittedLabel fitted = elide_label(text, 0.5f * whole);
        EXPECT_TRUE(fitted.cut);
        // elide_label measures in ImGui's current font, so the result is measured that way too,
        // not with text_width. `drawn` may point into `storage`, which has to outlive it.
        std::string storage;
        const std::string_view drawn = text_for_imgui(fitted.text, storage);
        EXPECT_LE(ImGui::CalcTextSize(drawn.data(), drawn.data() + drawn.size()).x, 0.5f * whole);
    });
}

TEST(ElideText, MoreThan160CharactersIsAlwaysShortened) {
    WidgetFrame ui;
    ui.frame([] {
        // The width is no limit here. 161 characters are first cut to 160, and since that is not
        // the whole text one more gives way to the ellipsis: 159 and "…". Exactly 160 stay whole.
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
        // Keeps ellipsis - 0.5 above zero, so that the empty result below comes from the ellipsis
        // not fitting and not from a refused width.
        ASSERT_GT(ellipsis, 1.0f);
        EXPECT_EQ(elide_to_width("WWWW", kFont, ellipsis), kEllipsis);
        EXPECT_EQ(elide_to_width("WWWW", kFont, ellipsis - 0.5f), "");
        EXPECT_EQ(elide_to_width("WWWW", kFont, w), "WWWW");
    });
}

TEST(ElideFirstLine, ShowsTheFirstLineAndMarksWhatWasCut) {
    WidgetFrame ui;
    ui.frame([] {
        // A line break at the end counts as a following line, so "one\n" shows "one…", and an
        // empty first line leaves the ellipsis alone.
        const struct {
            const char* text;
            float width;
            std::string shown;  // empty: cut inside the first line
        } cases[] = {
            {"one\ntwo\nthree", 1000, "one" + kEllipsis},
            {"Short note", 1000, "Short note"},
            {"one\n", 1000, "one" + kEllipsis},
            {"\ntwo", 1000, kEllipsis},
            {"A fairly long first line of a note\ntwo", 80, ""},
            {"A fairly long single line of a note", 80, ""},
        };
        for (const auto& c : cases) {
            const std::string shown = elide_first_line(c.text, kFont, c.width);
            if (!c.shown.empty()) {
                EXPECT_EQ(shown, c.shown) << c.text;
                continue;
            }
            // Cut to the width: the longest start of the first line that fits.
            ASSERT_TRUE(shown.ends_with(kEllipsis)) << c.text;
            EXPECT_LE(text_width(shown, kFont), c.width) << c.text;
            const std::string prefix = shown.substr(0, shown.size() - kEllipsis.size());
            EXPECT_TRUE(std::string_view(c.text).starts_with(prefix)) << c.text;
            const std::string longer = std::string(c.text).substr(0, prefix.size() + 1);
            EXPECT_GT(text_width(longer + kEllipsis, kFont), c.width) << c.text;
        }
    });
}

// Vertices a call adds to the window's draw list, and their vertical span.
struct PaintedLine {
    bool cut = false;
    int vertices = 0;
    float top = 0;
    float bottom = 0;
};

PaintedLine paint_line_counted(std::string_view text, float width) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Vertices already in the list from earlier calls in this frame are left out.
    const int before = list->VtxBuffer.Size;
    PaintedLine line;
    line.cut = paint_text_line(list, text, kFont, {0, 0, 0, 255}, 10, 100, width);
    line.vertices = list->VtxBuffer.Size - before;
    // Start past any position so that the first vertex sets both. With no vertices they stay
    // reversed, so the span means something only when something was painted.
    line.top = std::numeric_limits<float>::max();
    line.bottom = std::numeric_limits<float>::lowest();
    for (int i = before; i < list->VtxBuffer.Size; ++i) {
        line.top = std::min(line.top, list->VtxBuffer[i].pos.y);
        line.bottom = std::max(line.bottom, list->VtxBuffer[i].pos.y);
    }
    return line;
}

// Painted whole, cut (fewer vertices than whole, some), or nothing.
enum class PaintedAs { Whole, Part, Nothing };

TEST(PaintTextLine, CutsToOneLineWithEllipsisAndSaysSo) {
    using enum PaintedAs;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Widths 0, -4 and NaN count as 1, where not even the ellipsis fits: nothing is painted, yet
    // the text is cut. Empty text fits as it is, so it is not.
    const struct {
        const char* text;
        float width;
        bool cut;
        PaintedAs painted;
    } cases[] = {
        {"Title", 200, false, Whole},
        {"A fairly long card title", 60, true, Part},
        {"First row\nsecond row", 1000, true, Part},
        {"Title", 0, true, Nothing},
        {"Title", -4, true, Nothing},
        {"Title", nan, true, Nothing},
        {"", 100, false, Nothing},
    };
    WidgetFrame ui;
    ui.frame([] {});
    ui.frame([&] {
        for (const auto& c : cases) {
            // The reference is the text laid out whole on one line.
            std::string one_line = c.text;
            // A line break would cut the reference as well, leaving nothing to compare the part
            // with.
            std::ranges::replace(one_line, '\n', ' ');
            const PaintedLine whole = paint_line_counted(one_line, 100000);
            const PaintedLine line = paint_line_counted(c.text, c.width);
            EXPECT_EQ(line.cut, c.cut) << c.text << " at " << c.width;
            switch (c.painted) {
                case PaintedAs::Whole:
                    EXPECT_EQ(line.vertices, whole.vertices) << c.text;
                    // Centred on the given y.
                    EXPECT_NEAR((line.top + line.bottom) / 2, 100.0f, 3.0f) << c.text;
                    break;
                case PaintedAs::Part:
                    EXPECT_GT(line.vertices, 0) << c.text;
                    EXPECT_LT(line.vertices, whole.vertices) << c.text;
                    EXPECT_LT(line.bottom - line.top, 20.0f) << c.text;  // one line high
                    break;
                case PaintedAs::Nothing:
                    EXPECT_EQ(line.vertices, 0) << c.text << " at " << c.width;
                    break;
            }
        }
    });
}

}  // namespace
}  // namespace ts::ui
