/*
 * Checks the title rules on plain strings, then draws real tabs in a test frame to check width,
 * refitting and the refusal of unusable sizes. The fitting tests pass their own `fits` function,
 * so their numbers don't depend on a font. The drawn tabs are compared with text_width in the same
 * 13-point font instead. DocumentTabInput is filled by position throughout, so a change in the
 * order of its fields changes what these tests pass.
 */
#include "ui/chrome/tab_button.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// `n` counts pieces, not bytes, so a two-byte letter repeated 29 times gives 58 bytes.
std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(ElideTabTitle, CutsAfterTwentyEightCharacters) {
    struct Case {
        std::string title;
        std::string expected;
    };
    // The cases sit on both sides of the limit: 28 characters pass unchanged, while 29 become 27
    // plus the ellipsis, which is 28 again.
    const Case cases[] = {
        {"", ""},
        {repeat("a", 28), repeat("a", 28)},
        {repeat("a", 29), repeat("a", 27) + "\u2026"},
        // Characters, not bytes: 29 two-byte letters keep 27 whole ones.
        {repeat("\u00e9", 29), repeat("\u00e9", 27) + "\u2026"},
        {repeat("\u05d0", 28), repeat("\u05d0", 28)},
    };
    for (const Case& c : cases) EXPECT_EQ(elide_tab_title(c.title), c.expected) << c.title;
}

TEST(FitTabTitle, DropsCharactersUntilTheTitleFits) {
    // One point per byte makes the arithmetic visible.
    const auto fits = [](std::string_view text, float available) {
        return static_cast<float>(text.size()) <= available;
    };
    // Without a cap `fits` is not consulted; only the 28-character limit applies.
    EXPECT_EQ(fit_tab_title("report.pdf", std::nullopt, fits), "report.pdf");
    EXPECT_EQ(fit_tab_title("report.pdf", 64.0f + 10.0f, fits), "report.pdf");
    // 9 points: "report" + "…" (6 + 3 bytes).
    EXPECT_EQ(fit_tab_title("report.pdf", 64.0f + 9.0f, fits), "report\u2026");
    // At most 64 wide: nothing is left for text.
    EXPECT_EQ(fit_tab_title("report.pdf", 64.0f, fits), "\u2026");
    // A cap below the fixed 64 points is floored to no room for text, the same result as a cap of
    // exactly 64.
    EXPECT_EQ(fit_tab_title("report.pdf", 10.0f, fits), "\u2026");
}

TEST(TabTooltip, NamesTheFileAndUnsavedChanges) {
    EXPECT_EQ(tab_tooltip("Annual report", std::nullopt, false), "Annual report");
    EXPECT_EQ(tab_tooltip("Annual report", "report.pdf", false), "Annual report\nreport.pdf");
    // Title and second text fill the one placeholder together, so the suffix lands on the last
    // line.
    EXPECT_EQ(tab_tooltip("Annual report", "report.pdf", true),
              "Annual report\nreport.pdf - unsaved changes");
}

TEST(TabBackground, RestingTabs) {
    for (const ThemePalette* p : {&light_palette(), &dark_palette()}) {
        EXPECT_EQ(tab_background(*p, true, 0, 0), p->panel_bg);
        // Only alpha is compared, because that is what paint_tab looks at when it decides whether
        // to fill.
        EXPECT_EQ(tab_background(*p, false, 0, 0).a, 0);
        EXPECT_EQ(tab_background(*p, false, 1, 0), p->hover_bg);
        EXPECT_EQ(tab_background(*p, false, 1, 1), p->active_bg);
        EXPECT_EQ(tab_background(*p, true, 1, 0), mix(p->hover_bg, p->panel_bg, 0.35f));
        EXPECT_EQ(tab_background(*p, true, 1, 1), p->hover_bg);
    }
}

TEST(DocumentTab, WidthFollowsTheTitleAndTheCap) {
    WidgetFrame ui;
    Response natural, capped, tiny;
    float text = 0;
    std::optional<std::uint64_t> close;
    ui.frame([&] {
        const ThemePalette p = light_palette();
        natural = document_tab(p, {1, "file-text", "report.pdf", {}, false, false, 0, {}, 30, true},
                               close);
        capped = document_tab(
            p, {2, "file-text", "a long title that will not fit", {}, false, false, 1, 150.0f, 30, true},
            close);
        tiny = document_tab(p, {3, "file-text", "report.pdf", {}, false, false, 2, 64.0f, 30, true},
                            close);
        // Measured inside the frame, with the font size and family the tab uses for its title.
        text = text_width("report.pdf", {13.0f, FontFamily::Proportional});
    });
    EXPECT_FLOAT_EQ(natural.rect.GetWidth(), text + 64.0f);
    // A bound rather than an equality: the tab is as wide as its shortened title plus 64, which
    // can come out below the cap.
    EXPECT_LE(capped.rect.GetWidth(), 150.0f);
    EXPECT_GT(capped.rect.GetWidth(), 64.0f);
    // A cap of 64 leaves only the ellipsis, whose natural width exceeds 64, so the cap itself
    // becomes the width.
    EXPECT_FLOAT_EQ(tiny.rect.GetWidth(), 64.0f);
    // The window leaves more than the minimum height.
    EXPECT_GE(natural.rect.GetHeight(), 30.0f);
    EXPECT_FALSE(close.has_value());
}

// Id 7 stays the same from frame to frame, so these calls meet the same cached title. A changed
// title or cap must replace the entry, and the repeated call with nothing changed must give the
// same width.
TEST(DocumentTab, ARenamedOrNarrowedTabFitsItsTitleAgain) {
    WidgetFrame ui;
    std::optional<std::uint64_t> close;
    const auto width = [&](const char* title, std::optional<float> cap) {
        Response r;
        ui.frame([&] {
            r = document_tab(light_palette(), {7, "file-text", title, {}, false, false, 0, cap, 30, true},
                             close);
        });
        return r.rect.GetWidth();
    };
    const float font = 13.0f;
    const float short_title = width("a.pdf", {});
    EXPECT_FLOAT_EQ(short_title, text_width("a.pdf", {font, FontFamily::Proportional}) + 64.0f);
    EXPECT_FLOAT_EQ(width("a.pdf", {}), short_title);
    const float renamed = width("a much longer name.pdf", {});
    EXPECT_FLOAT_EQ(renamed,
                    text_width("a much longer name.pdf", {font, FontFamily::Proportional}) + 64.0f);
    EXPECT_LE(width("a much longer name.pdf", 120.0f), 120.0f);
    // Lifting the cap must bring the full width back, not the one cached for 120.
    EXPECT_FLOAT_EQ(width("a much longer name.pdf", {}), renamed);
}

TEST(DocumentTab, NotANumberWidthIsInert) {
    WidgetFrame ui;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::optional<std::uint64_t> close;
    Response r;
    ImVec2 after;
    // The button is up, down, then up over one point, which makes a full click. No frame may
    // report a click or hover.
    for (int i = 0; i < 3; ++i) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(20, 15);
        io.MouseDown[0] = i == 1;
        ui.frame([&] {
            r = document_tab(light_palette(),
                             {7, "file-text", "x.pdf", {}, false, true, 0, nan, 30, true}, close);
            after = ImGui::GetCursorScreenPos();
        });
        EXPECT_FALSE(r.clicked);
        EXPECT_FALSE(r.hovered);
    }
    // The inert tab still submits an item of zero size, so the NaN width must not reach the layout
    // cursor.
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y));
    EXPECT_FALSE(close.has_value());
}

}  // namespace
}  // namespace ts::ui
