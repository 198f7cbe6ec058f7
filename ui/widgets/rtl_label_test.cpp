/*
 * Tests the line breaking by itself and then the label as drawn in frames. The first tests call
 * wrap_rtl_lines through `wrap` with a measure of 10 points per character, so widths and line
 * counts can be worked out by hand without font metrics. The later ones draw wrapped_rtl_label
 * inside a WidgetFrame and look at the returned rectangle, the vertices, the pixels or the number
 * of cache entries. Each of these makes its own WidgetFrame and reads the cache size from that
 * frame's context.
 */
#include "ui/widgets/rtl_label.hpp"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Every character is 10 points wide.
float ten_per_char(std::string_view text) {
    // Counts code points, not bytes: each Hebrew letter takes two bytes in UTF-8, so kA is 8 bytes
    // long but 40 points wide.
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) base::next_code_point(text, at);
    return 10.0f * static_cast<float>(count);
}

const std::string kA = "\u05e9\u05dc\u05d5\u05dd";  // a four-letter Hebrew word
const std::string kB = "\u05e2\u05d5\u05dc\u05dd";

std::vector<RtlWrapLine> wrap(std::string_view text, float width, bool truncate = false) {
    return wrap_rtl_lines(text, width, truncate, ten_per_char);
}

TEST(WrappedRtlLabel, ParagraphBreaks) {
    struct Case {
        std::string text;
        std::size_t lines;
        int empty_line;  // index of the empty line, -1 for none
    };
    // "\r\n" is one break, while two line feeds or two carriage returns enclose an empty paragraph
    // that keeps its own line. A break at the very end opens no further line.
    const Case cases[] = {
        {kA + "\r\n" + kB, 2, -1},   {kA + "\n\n" + kB, 3, 1}, {kA + "\r\r" + kB, 3, 1},
        {kA + "\u2029" + kB, 2, -1}, {kA + "\n", 1, -1},
    };
    for (const Case& c : cases) {
        // Each word is 40 wide, far below 500, so the lines counted here come from paragraph
        // breaks alone.
        const auto lines = wrap(c.text, 500);
        ASSERT_EQ(lines.size(), c.lines) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text.empty(), static_cast<int>(i) == c.empty_line) << i;
        }
        EXPECT_TRUE(lines.front().rtl);
    }
}

TEST(WrappedRtlLabel, GreedyBreakingKeepsInnerSpaces) {
    // Four-letter words, 10 per character: "A  B" is 100 wide.
    const auto lines = wrap(kA + "  " + kB + " " + kA, 100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ten_per_char(lines[0].text), 100.0f);  // both spaces kept inside the line
    EXPECT_EQ(ten_per_char(lines[1].text), 40.0f);   // the space between lines dropped
}

TEST(WrappedRtlLabel, LongWordBreaksBetweenCharactersAtLeastOnePerLine) {
    const auto lines = wrap(kA + kB, 25);
    // Two letters take 20 of the 25 points and a third would need 30, so eight letters make four
    // lines.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_EQ(ten_per_char(line.text), 20.0f);
    // No letter fits into a width of 1, yet each line still takes one, so the breaking always
    // moves forward.
    const auto narrow = wrap(kA, 1);
    ASSERT_EQ(narrow.size(), 4u);
    for (const auto& line : narrow) EXPECT_EQ(ten_per_char(line.text), 10.0f);
}

TEST(WrappedRtlLabel, DirectionPerParagraph) {
    // The first strong character decides: "H" makes the first paragraph left to right and the
    // Hebrew word makes the second right to left, though both mix the two scripts.
    const auto lines = wrap("Hello " + kA + "\n" + kA + " hello", 500);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].rtl);
    EXPECT_TRUE(lines[1].rtl);
}

TEST(WrappedRtlLabel, Truncation) {
    // Fits within width minus the ellipsis: whole, no ellipsis.
    auto lines = wrap(kA, 50, true);
    // The limit is 50 - 10 = 40, exactly the width of the four letters.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ten_per_char(lines[0].text), 40.0f);
    // Two lines: the first, with the ellipsis at its start (right to left).
    lines = wrap(kA + " " + kB, 60, true);
    // The two words and their space need 90 against a limit of 60 - 10 = 50, so they break into
    // two lines and only the first is kept.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].text.starts_with("\u2026"));
    // 1025 characters: always an ellipsis, even when the first line fits.
    std::string long_text;
    // Every fifth character is a line feed, so the first paragraph is four letters or 40 points,
    // well inside the limit of 490.
    for (int i = 0; i < 1025; ++i) long_text += i % 5 == 4 ? "\n" : "\u05d0";
    lines = wrap(long_text, 500, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].text.starts_with("\u2026"));
    std::string exact;
    // One paragraph of 10240 points in a width of a million never wraps, so here only the
    // character count can bring the ellipsis: 1024 letters stay whole and one more is cut.
    for (int i = 0; i < 1024; ++i) exact += "\u05d0";
    lines = wrap(exact, 1e6f, true);
    EXPECT_FALSE(lines[0].text.starts_with("\u2026"));
    lines = wrap(exact + "\u05d0", 1e6f, true);
    EXPECT_TRUE(lines[0].text.starts_with("\u2026"));
}

// Text without right-to-left characters, truncated: one line, the first,
// with "…" when anything was cut.
TEST(WrappedRtlLabel, TruncatedPlainTextIsItsFirstLineOnOneLine) {
    constexpr FontId kFont{13.0f};
    constexpr float kWidth = 120.0f;
    const struct {
        std::string text;
        std::string shown;  // empty: cut to the width inside the first line
    } cases[] = {
        {"one\ntwo\nthree", "one\u2026"},
        {"A short note", "A short note"},
        {"A first line much too long for the label\nand a second", ""},
    };
    WidgetFrame ui;
    ui.frame([] {});
    for (const auto& c : cases) {
        ui.frame([&] {
            ImGui::BeginChild("label", ImVec2(kWidth, 200));
            const float available = ImGui::GetContentRegionAvail().x;
            ImDrawList* list = ImGui::GetWindowDrawList();
            // Marks where the label's own vertices begin, since the child's draw list may already
            // hold others.
            const int before = list->VtxBuffer.Size;
            const Response r = wrapped_rtl_label(c.text, kFont, {0, 0, 0, 255}, true);
            // Both start at the opposite edge of the rectangle, so vertices inside it pull them in
            // to the extent of the ink.
            float top = r.rect.Max.y;
            float bottom = r.rect.Min.y;
            for (int i = before; i < list->VtxBuffer.Size; ++i) {
                top = std::min(top, list->VtxBuffer[i].pos.y);
                bottom = std::max(bottom, list->VtxBuffer[i].pos.y);
            }
            const float line = text_size(kFont, "one").y;
            EXPECT_FLOAT_EQ(r.rect.GetHeight(), line) << c.text;
            EXPECT_LE(bottom - top, line) << c.text << ": ink on one line";
            if (!c.shown.empty()) {
                EXPECT_FLOAT_EQ(r.rect.GetWidth(), text_width(c.shown, kFont)) << c.text;
            } else {
                EXPECT_LE(r.rect.GetWidth(), available) << c.text;
                // Shortening may leave less than one wide letter and an ellipsis unused; a larger
                // gap would mean that too much text was cut.
                EXPECT_GT(r.rect.GetWidth(), available - text_width("W\u2026", kFont)) << c.text;
            }
            ImGui::EndChild();
        });
    }
}

TEST(WrappedRtlLabel, DrawsRightToLeftFlushRightAndCaches) {
    WidgetFrame ui;
    Response rtl, ltr;
    float right_edge = 0;
    add_glyphs(ui.context(), kA + kB);
    const auto draw = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            ImGui::PushItemWidth(300);
            ImGui::BeginChild("label", ImVec2(300, 200));
            right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
            rtl = wrapped_rtl_label(kA + " " + kB, {13.0f}, {0, 0, 0, 255}, false);
            ltr = wrapped_rtl_label("Hi " + kA, {13.0f}, {0, 0, 0, 255}, false);
            ImGui::EndChild();
            ImGui::PopItemWidth();
        });
    };
    draw();
    draw();
    // One entry for each label: the second draw repeats the same texts, font and width and finds
    // them in the cache. The "Hi" label counts too, because its Hebrew word keeps it off the plain
    // path.
    EXPECT_EQ(rtl_wrap_cache_size(ui.context()), 2u);
    // The rectangle spans the available width whatever the alignment, so the position of the text
    // itself is checked by its pixels below.
    EXPECT_FLOAT_EQ(rtl.rect.Max.x, right_edge);
    // The ink of the right-to-left line ends at the right edge, the other
    // line's starts at the left.
    const testing::Image picture = ui.picture();
    // Looks for a dark pixel over the height of `rect`, in the columns from x0 up to but not
    // including x1. The labels are drawn in black, so a first channel below 128 counts as ink.
    const auto ink_in = [&](const ImRect& rect, int x0, int x1) {
        for (int y = static_cast<int>(rect.Min.y); y < static_cast<int>(rect.Max.y); ++y) {
            for (int x = x0; x < x1; ++x) {
                if (picture.at(x, y)[0] < 128) return true;
            }
        }
        return false;
    };
    const int left = static_cast<int>(rtl.rect.Min.x);
    const int right = static_cast<int>(rtl.rect.Max.x);
    EXPECT_TRUE(ink_in(rtl.rect, right - 12, right));
    // The two short words leave most of the 300 points free, so a blank strip of 40 at the left
    // shows that the line was not drawn from the left edge.
    EXPECT_FALSE(ink_in(rtl.rect, left, left + 40));
    EXPECT_TRUE(ink_in(ltr.rect, left, left + 12));
}

TEST(WrappedRtlLabel, The257thLabelEmptiesTheCache) {
    WidgetFrame ui;
    std::size_t before_last = 0;
    Response last;
    ui.frame([&] {
        // The number makes every text different, so 256 labels give 256 entries and fill the cache
        // to its limit. The next miss clears it before storing its own lines, which leaves one
        // entry.
        for (int i = 0; i < 256; ++i) {
            wrapped_rtl_label(fmt::format("{} {}", kA, i), {13.0f}, {0, 0, 0, 255}, false);
        }
        before_last = rtl_wrap_cache_size(ui.context());
        last = wrapped_rtl_label(kA + " last", {13.0f}, {0, 0, 0, 255}, false);
    });
    EXPECT_EQ(before_last, 256u);
    EXPECT_EQ(rtl_wrap_cache_size(ui.context()), 1u);
    // The label that caused the clearing still has its lines to draw, because they are stored
    // after it.
    EXPECT_GT(last.rect.GetHeight(), 0.0f);
}

TEST(WrappedRtlLabel, TwoWidthsMakeTwoEntries) {
    WidgetFrame ui;
    ui.frame([&] {
        // Only the child's width changes between the two labels. Line breaks depend on it, so it
        // is part of the key, and the second label must not reuse the lines of the first.
        for (const float width : {200.0f, 120.0f}) {
            ImGui::BeginChild(static_cast<ImGuiID>(width), ImVec2(width, 100));
            wrapped_rtl_label(kA + " " + kB, {13.0f}, {0, 0, 0, 255}, false);
            ImGui::EndChild();
        }
    });
    EXPECT_EQ(rtl_wrap_cache_size(ui.context()), 2u);
}

}  // namespace
}  // namespace ts::ui
