/*
 * Tests the preferences sections at two levels. Zoom limits, the pace of colour changes and the
 * date pattern's draft are checked by calling their functions with tables of cases. The zoom row,
 * the limited text field and the theme sketch are drawn in a test frame, then judged by recorded
 * widgets, simulated keys and mouse, or pixels. Date tests run on an engine with a fixed clock, so
 * the expected month names hold on any day.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/date_formats.hpp"
#include "ui/preferences/identity_section.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/preferences/reading_section.hpp"
#include "ui/preferences/theme_preview.hpp"
#include "ui/preferences/view_section.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {
namespace {

// Percentages become factors and are held between 0.08 and 64: 7 gives 0.08 and 9000 gives 64,
// while 250 passes through as 2.5.
TEST(DefaultZoomField, KeepsTheRangeAndMakesTheZoomCustom) {
    struct Case {
        float percent;
        float zoom;
    };
    const Case cases[] = {
        {7.0f, 0.08f}, {250.0f, 2.5f}, {8.0f, 0.08f}, {9000.0f, 64.0f}, {100.0f, 1.0f}};
    for (const Case& c : cases) {
        ViewDefaults view;
        set_custom_default_zoom(view, c.percent);
        EXPECT_EQ(view.zoom_mode, ZoomMode::Custom) << c.percent;
        EXPECT_FLOAT_EQ(view.zoom, c.zoom) << c.percent;
    }
    ViewDefaults view;
    // Not a number cannot be clamped to anything useful, so the call must leave both the mode and
    // the zoom at their defaults.
    set_custom_default_zoom(view, std::nanf(""));
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitWidth);
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
}

// The zoom row's choices are the toolkit's radio buttons, as tall as its
// frames and drawn in its own colours (no themed fill), and the keyboard
// still reaches and presses them.
TEST(DefaultZoomRow, UsesTheToolkitsRadioButtons) {
    testing::WidgetFrame ui(false, ImVec2(1000, 700));
    FrameKeys keys;
    Workspace workspace;
    ViewDefaults view;
    HeldSettings settings;
    UserSettings user_settings;
    Chrome chrome;
    const ThemePalette palette = theme_palette(ui.context());
    // Key handling brackets the section: the frame's keys begin before the drawing and the focus
    // keys are taken after it, inside the same frame.
    const auto draw = [&] {
        keys.begin_frame();
        ui.frame([&] {
            show_keyboard_focus();
            documents_and_view_section(workspace, view, settings, user_settings, chrome, palette);
            take_focus_keys(keys);
        });
    };
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    // Zero is ImGui's value for no item, so it can mark a button that was not found.
    ImGuiID page_level = 0;
    for (const auto& [id, node] : shown.tree.nodes)
        if (node.role == WidgetRole::RadioButton && node.label == "Zoom to page level")
            page_level = id;
    ASSERT_NE(page_level, 0u);
    const WidgetRect at = *shown.tree.nodes.at(page_level).bounds;
    EXPECT_FLOAT_EQ(static_cast<float>(at.y1 - at.y0), ImGui::GetFrameHeight());
    const ImRect rect(static_cast<float>(at.x0), static_cast<float>(at.y0),
                      static_cast<float>(at.x1), static_cast<float>(at.y1));
    // The themed button would leave vertices in the hover colour inside this rectangle. Counting
    // them in the window's draw list tells the two kinds of button apart without comparing
    // pictures.
    int themed_fill = 0;
    for (const ImDrawVert& v : ImGui::FindWindowByName("widgets")->DrawList->VtxBuffer)
        if (rect.Contains(v.pos) && v.col == to_imgui(palette.hover_bg)) ++themed_fill;
    EXPECT_EQ(themed_fill, 0) << "vertices of the themed radio button's fill";

    // Each Tab press needs a drawn frame to move the focus. The limit of 40 ends the loop if the
    // button is never reached, and the assertion after it then reports that.
    for (int i = 0; i < 40 && ImGui::GetCurrentContext()->NavId != page_level; ++i) {
        keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
        draw();
    }
    ASSERT_EQ(ImGui::GetCurrentContext()->NavId, page_level) << "a stop of the focus order";
    keys.record(GLFW_KEY_SPACE, GLFW_PRESS, 0);
    draw();
    draw();
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitPage);
}

TEST(ReadingColoursPace, DraggingAppliesAtMostEveryQuarterSecondAndOnceAtRelease) {
    struct Step {
        double now;
        bool changed;
        bool dragging;
        bool applied;
    };
    // A drag changing the colour every frame, held still, then released.
    const Step steps[] = {
        {0.00, true, true, true},
        {0.10, true, true, false},
        {0.20, true, true, false},
        {0.26, true, true, true},
        {0.30, true, true, false},
        {0.40, false, true, false},
        {0.45, false, false, true},
        {0.50, false, false, false},
        // A click on a check box applies at once, twice in a row too.
        {0.55, true, false, true},
        {0.56, true, false, true},
        // A clock that went back does not hold changes up.
        {0.10, true, true, true},
    };
    ReadingApplyPace pace;
    // One pace runs through all the steps, so their order matters. The step at 0.45 changes
    // nothing itself: it applies the change held back at 0.30, which came 0.04 seconds after the
    // one applied at 0.26.
    for (const Step& s : steps) {
        EXPECT_EQ(reading_apply_due(pace, s.changed, s.dragging, s.now), s.applied) << s.now;
    }
    // Nothing may be left waiting, or a later frame would restart rendering without a new change.
    EXPECT_FALSE(pace.pending);
}

// 14 November 2023, 22:13 UTC.
engine::Engine engine_on_a_fixed_day() {
    engine::Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    // A zero offset makes the local date equal the UTC date, whatever the time zone of the
    // machine.
    engine.local_offset_hook = [] { return std::int64_t{0}; };
    return engine;
}

// Separates two things: the draft is what the user is typing, the stored format is what the engine
// uses. A valid pattern reaches the engine even while typing. An empty or bad one stays in the
// draft, and the engine keeps what it had.
TEST(DatePattern, DraftAndEngineFormat) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // the engine's format before
        std::optional<std::string> draft;   // before the frame
        std::optional<std::string> typed;   // the field's text when edited
        bool focused;
        std::optional<std::string> stored_after;
        std::optional<std::string> draft_after;
        const char* field_after;
    };
    const Case cases[] = {
        {"none shows the default", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
         std::nullopt, "m/d/yyyy"},
        {"a valid pattern while typing", std::nullopt, std::nullopt, "dd.mm.yyyy", true,
         "dd.mm.yyyy", "dd.mm.yyyy", "dd.mm.yyyy"},
        {"a valid pattern ends the draft unfocused", std::nullopt, std::nullopt, "dd.mm.yyyy",
         false, "dd.mm.yyyy", std::nullopt, "dd.mm.yyyy"},
        {"cleared: the engine keeps its format", "yyyy-mm-dd", std::nullopt, "", true, "yyyy-mm-dd",
         "", ""},
        {"cleared stays cleared unfocused", "yyyy-mm-dd", "", std::nullopt, false, "yyyy-mm-dd", "",
         ""},
        {"a bad pattern survives frames", std::nullopt, "Hh", std::nullopt, false, std::nullopt,
         "Hh", "Hh"},
        {"the default stored as none", "dd.mm.yyyy", std::nullopt, "m/d/yyyy", false, std::nullopt,
         std::nullopt, "m/d/yyyy"},
    };
    for (const Case& c : cases) {
        engine::Engine engine = engine_on_a_fixed_day();
        engine.date_format = c.stored;
        std::optional<std::string> draft = c.draft;
        std::string text = pattern_field_text(engine, draft);
        // Stands in for an edit of the field. Without typed text the step gets back what the field
        // already showed, as in a frame with no input.
        if (c.typed) text = *c.typed;
        pattern_field_step(engine, draft, text, c.typed.has_value(), c.focused);
        EXPECT_EQ(engine.date_format, c.stored_after) << c.name;
        EXPECT_EQ(draft, c.draft_after) << c.name;
        // Read again after the step, since the next frame builds the field's text from the new
        // draft and format.
        EXPECT_EQ(pattern_field_text(engine, draft), c.field_after) << c.name;
    }
}

TEST(DatePattern, PresetDropsTheDraftAndTheEmptyPatternIsRefused) {
    engine::Engine engine = engine_on_a_fixed_day();
    // An unfinished draft is present on purpose: if it outlived the preset, the field would go on
    // showing it.
    std::optional<std::string> draft = "dd.mm.y";
    EXPECT_TRUE(pick_date_preset(engine, draft, "yyyy-mm-dd"));
    EXPECT_EQ(draft, std::nullopt);
    EXPECT_EQ(pattern_field_text(engine, draft), "yyyy-mm-dd");
    // The pattern is passed in directly, so the refusal is tested apart from the engine's stored
    // format.
    const auto empty = engine::format_current_date(engine, std::string_view(""), "en");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), "the date format is empty");
}

// The date falls in November, so each expected string consists of letters of that month's name, in
// order of first appearance. Digits, spaces and dots are never listed, which is why the purely
// numeric Russian pattern gives an empty string.
TEST(DatePattern, WesternWarningNamesEachCharacterOnce) {
    struct Case {
        const char* language;
        const char* format;
        const char* unwritable;
    };
    const Case cases[] = {
        {"ru", "d mmmm yyyy", "ноябр"},  // "ноября": the second "я" is not named again
        {"ru", "dd.mm.yyyy", ""},
        {"fr", "d mmmm yyyy", ""},  // "novembre" fits
        {"el", "d mmm yyyy", "Νοε"},
    };
    for (const Case& c : cases) {
        engine::Engine engine = engine_on_a_fixed_day();
        // Format and language are both set before the question is asked, as the characters come
        // from the date written with the two together. A refused setup ends the test instead of
        // checking some other date.
        ASSERT_TRUE(engine::set_date_format(engine, c.format));
        ASSERT_TRUE(engine::find_date_language(engine, std::string_view(c.language)));
        EXPECT_EQ(unwritable_date_characters(engine), c.unwritable)
            << c.language << " " << c.format;
    }
}

// The limit of 5 counts characters, not bytes. Three letters and two accented ones make 5
// characters but 7 bytes in UTF-8, and the x, y and z after them are dropped.
TEST(LimitedTextField, TypingStopsAtTheLimitAtWholeCharacters) {
    testing::WidgetFrame frame;
    std::string text = "abc";
    bool changed = false;
    const auto draw = [&] {
        frame.frame([&] {
            // A fixed position, so that the mouse point used below, 60 by 20, falls inside the
            // 200-point field.
            ImGui::SetCursorScreenPos(ImVec2(10, 10));
            changed = limited_text_field("##limited", text, 5, 200.0f);
        });
    };
    draw();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(60, 20);
    draw();
    // Press and release get a frame each, so the field sees a full click and takes the focus
    // before any text arrives.
    io.MouseDown[0] = true;
    draw();
    io.MouseDown[0] = false;
    draw();
    io.AddInputCharactersUTF8("\u00e9\u00e9xyz");
    draw();
    EXPECT_TRUE(changed);
    EXPECT_EQ(text, "abc\u00e9\u00e9");
}

// Sampled away from edges and the rounded corners' fringes.
TEST(ThemePreview, PaintsTheFixedColoursAtThreeHundredPoints) {
    // Both sketches are drawn in the same light test window, which also shows whether the dark one
    // paints beyond its own area.
    for (const bool dark : {false, true}) {
        testing::WidgetFrame frame;
        frame.frame(
            [&] { draw_theme_preview(ImGui::GetWindowDrawList(), ImVec2(0, 0), 300.0f, dark); });
        const testing::Image image = frame.picture();
        const ThemePreviewColors& c = theme_preview_colors(dark);
        // The sketch starts at the window's origin, so sample points are its own coordinates.
        // Alpha is set to 255 to let the colours be compared as opaque.
        const auto at = [&](int x, int y) {
            const std::uint8_t* p = image.at(x, y);
            return Color32{p[0], p[1], p[2], 255};
        };
        // W 300: rail 48, right panel 66 from 234; the page 63.9 x 83 from
        // (109.05, 30).
        struct Sample {
            int x, y;
            Color32 colour;
        };
        const Sample samples[] = {
            {100, 6, c.title_bar},      {20, 7, c.text},      {293, 6, c.icons},
            {10, 18, c.accent},         {30, 18, c.icons},    {150, 18, c.window},
            {5, 80, c.window},          {24, 40, c.page},     {11, 66, c.selection_plate},
            {60, 100, c.document_area}, {150, 100, c.page},   {120, 38, c.page_heading},
            {130, 45, c.page_lines},    {245, 31, c.text},    {245, 40, c.muted_lines},
            {290, 100, c.window},       {299, 117, c.window},
        };
        for (const Sample& s : samples) {
            EXPECT_EQ(at(s.x, s.y), s.colour) << (dark ? "dark " : "light ") << s.x << "," << s.y;
        }
        // The page's shadow below the page, over the document area.
        const float alpha = c.page_shadow.a / 255.0f;
        // The page ends at 30 + 83 = 113, so this row is just below it. The expected value darkens
        // the document area by the shadow's alpha, and the tolerance of 1.5 leaves room for
        // rounding in the blend.
        const std::uint8_t* shadow = image.at(120, 113);
        EXPECT_NEAR(shadow[0], c.document_area.r * (1.0f - alpha), 1.5f) << dark;
        // The dark sketch leaves the light window around it as it was.
        if (dark) {
            // The sketch covers 300 by 118 points, so column 301 and row 119 lie just outside it.
            EXPECT_EQ(at(301, 50), (Color32{255, 255, 255, 255}));
            EXPECT_EQ(at(150, 119), (Color32{255, 255, 255, 255}));
        }
    }
}

}  // namespace
}  // namespace ts::ui
