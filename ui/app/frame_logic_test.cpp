/*
 * Runs whole frames of an App through AppFrames, whose fake shell takes queued input events and a
 * time step, then reads what the frame left in the app, the shell context and ImGui. A table of
 * cases that needs frames makes a new AppFrames per case, so the counters, the applied look and
 * the wheel latch start from their defaults. The current language belongs to no App, so a change
 * outlives its test, and two of the tests put one back at their end. The autosave timer and the
 * wheel sum are also tested by calling their functions without a frame.
 */
#include "ui/app/frame_logic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/frame_settings.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

// The whole list is compared, so a step that is added, renamed, moved or left out of frame_logic
// fails here until the list matches.
TEST(FrameLogic, StepsRunInTheirOrder) {
    AppFrames frames;
    std::vector<std::string> seen;
    frames.shell.frame([&](ShellContext& context) {
        frame_logic(frames.app, context, [&](std::string_view step) { seen.emplace_back(step); });
    });
    const std::vector<std::string> expected = {"context",
                                               "dialog counter",
                                               "language",
                                               "open worker context",
                                               "open results",
                                               "settings",
                                               "page insertion",
                                               "dropped files",
                                               "open requests",
                                               "script requests",
                                               "automation",
                                               "quit and close",
                                               "autosave and file watch",
                                               "updates and printing",
                                               "keyboard",
                                               "tab interactions",
                                               "tool polls",
                                               "picks"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(frames.app.gui_context.get(), &frames.shell.context()) << "step 1 keeps the context";
}

// The open workers are there before the first file, so that its open does
// not wait for their threads to be made; an App that works in the frame
// starts none.
TEST(FrameLogic, TheOpenWorkersStartWithTheWindowBeforeAnyFile) {
    for (const bool synchronous : {false, true}) {
        AppFrames frames;
        frames.app.synchronous_work = synchronous;
        frames.start();
        EXPECT_EQ(static_cast<bool>(frames.app.opening.open_worker), !synchronous) << synchronous;
        // No open was queued, so the worker checked above was not started by one.
        EXPECT_TRUE(frames.app.opening.pending_opens.empty()) << synchronous;
    }
}

// A dialog is set before its own frame and compared with that of the frame before, starting from
// none. So properties0, properties0, none counts one opening and one closing, 2, while
// properties0, properties2 counts the opening and the new payload, also 2.
TEST(FrameLogic, DialogChangeCounter) {
    const std::optional<DialogKind> none;
    const DialogKind properties0{Dialog::Properties, 0};
    const DialogKind properties2{Dialog::Properties, 2};
    const DialogKind about_a{Dialog::About, 0};
    // The payload of About does not take part in the comparison: 0 and 7 are the same dialog, and
    // the opening is the one change.
    const DialogKind about_b{Dialog::About, 7};
    // The payload of Marks does take part, so 1 to 2 is a change. The Export after it keeps the
    // payload 2 but differs in kind, which makes 3 with the opening.
    const DialogKind marks1{Dialog::Marks, 1};
    struct Case {
        std::vector<std::optional<DialogKind>> frames;
        std::uint64_t changes;
    };
    const std::vector<Case> cases = {
        {{none, none, none}, 0},
        {{properties0, properties0, none}, 2},
        {{properties0, properties2}, 2},
        {{about_a, about_b}, 1},  // a payload byte counts only for the three kinds
        {{marks1, DialogKind{Dialog::Marks, 2}, DialogKind{Dialog::Export, 2}}, 3},
    };
    for (const Case& c : cases) {
        AppFrames frames;
        for (const auto& dialog : c.frames) {
            frames.app.requests.dialog = dialog;
            frames.frame();
        }
        EXPECT_EQ(frames.app.requests.dialog_changes, c.changes);
    }
}

// One App goes through all the rows, so a row depends on those before it. 60.0 meets the limit
// exactly and runs; 119.5 is only 59.5 s after that run. The late run at 121.0 stores 121.0 and
// not 120.0, so the next one is due at 181.0.
TEST(FrameTimers, AutosaveRunsEverySixtySecondsOfInputTime) {
    App app = default_app();
    const struct {
        double input_time;
        double last_autosave;
    } steps[] = {{0.0, 0.0}, {59.9, 0.0}, {60.0, 60.0}, {119.5, 60.0}, {121.0, 121.0}};
    for (const auto& step : steps) {
        run_timers_and_autosave(app, step.input_time);
        EXPECT_EQ(app.recovery.last_autosave_time, step.last_autosave) << step.input_time;
    }
}

// An install and the upload of its atlas fall in different frames, so an upload counted in one
// frame comes from a change made in the frame before.
TEST(FrameSettings, FontsAreReinstalledOnlyWhenTheVariantChanges) {
    AppFrames frames;
    frames.app.user_settings.language = "en";
    frames.frame();
    EXPECT_FALSE(frames.app.look.fonts_ready) << "the first frame installs, the second draws";
    EXPECT_EQ(frames.shell.font_uploads(), 0u) << "the atlas is baked between frames";
    frames.frame();
    EXPECT_TRUE(frames.app.look.fonts_ready);
    EXPECT_EQ(frames.shell.font_uploads(), 1u);
    const ImFont* font = ImGui::GetIO().FontDefault;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string_view(font->GetDebugName()).substr(0, 5), "Inter");
    // Seven frames, but four changes of variant: the repeated zh-hant keeps its own, and en, fr
    // and de share variant 0. With the first upload that makes 5.
    for (const char* language : {"zh-hant", "zh-hant", "en", "fr", "de", "zh-Hans", "en"}) {
        frames.app.user_settings.language = language;
        frames.frame();
    }
    frames.frame();  // the atlas of the last change is baked before it
    EXPECT_EQ(frames.shell.font_uploads(), 5u) << "en -> zh-hant -> en -> zh-Hans -> en";
    EXPECT_EQ(frames.app.look.font_variant, 0);
    EXPECT_EQ(cjk_variant("zh-hans"), 1);
    EXPECT_EQ(cjk_variant("zh-hant"), 2);
}

// The Chinese and Japanese fonts follow the interface language the setting
// names, in whatever letter case it is written.
TEST(FrameSettings, TheFontsFollowTheInterfaceLanguageInEffect) {
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"zh-Hant", 2}, {"ZH-HANS", 1}, {"zh-hant", 2}, {"ja", 3}, {"JA", 3}, {"de", 0}};
    for (const auto& [setting, variant] : cases) {
        AppFrames frames;
        frames.app.user_settings.language = setting;
        frames.frame();
        EXPECT_EQ(frames.app.look.font_variant, variant) << setting;
    }
    // Without this the language of the last case, German, would stay in effect for the tests that
    // follow.
    set_current_language(language_or_detected("auto"));
}

// Setting 0 follows the system and takes light when the system theme is unknown; 1 is light and 2
// is dark whatever the system says.
TEST(FrameSettings, ThemeTable) {
    struct Case {
        std::uint8_t setting;
        SystemTheme system;
        bool dark;
    };
    const std::vector<Case> cases = {
        {0, SystemTheme::Unknown, false}, {0, SystemTheme::Light, false},
        {0, SystemTheme::Dark, true},     {1, SystemTheme::Dark, false},
        {2, SystemTheme::Light, true},    {2, SystemTheme::Unknown, true},
    };
    for (const Case& c : cases) {
        AppFrames frames;
        frames.app.settings.theme = c.setting;
        frames.shell.context().set_system_theme(c.system);
        frames.frame();
        EXPECT_EQ(frames.app.look.dark_applied, c.dark) << int(c.setting);
        // The flag, ImGui's own colours and the palette are checked apart, so a theme that reaches
        // only one of them fails. A red part below 0.5 in the window background stands for dark.
        EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x < 0.5f, c.dark);
        EXPECT_EQ(theme_palette(frames.shell.context().imgui()),
                  c.dark ? dark_palette() : light_palette());
    }
}

// Without a factor the system text scale is used as it is at 0.5 and 3.0, while 0.4, 3.5 and NaN
// give 1.0. With a factor the native scale divides it, 1.5 / 2.0 = 0.75, and a native scale that
// is absent, zero, NaN or infinite counts as 1.0.
TEST(FrameSettings, ScaleTable) {
    const float nan = std::nanf("");
    struct Case {
        float system_text_scale;
        std::optional<float> factor;
        std::optional<float> native;
        float scale;
    };
    const std::vector<Case> cases = {
        {3.5f, std::nullopt, 1.0f, 1.0f}, {nan, std::nullopt, 1.0f, 1.0f},
        {0.5f, std::nullopt, 1.0f, 0.5f}, {3.0f, std::nullopt, 1.0f, 3.0f},
        {0.4f, std::nullopt, 1.0f, 1.0f}, {1.0f, 1.5f, 2.0f, 0.75f},
        {1.0f, 1.5f, std::nullopt, 1.5f}, {1.0f, 1.5f, 0.0f, 1.5f},
        {1.0f, 1.5f, nan, 1.5f},          {1.0f, 1.5f, INFINITY, 1.5f},
    };
    for (const Case& c : cases) {
        AppFrames frames;
        frames.app.settings.system_text_scale = c.system_text_scale;
        frames.app.settings.ui_scale.factor = c.factor;
        frames.shell.context().viewport().native_pixels_per_point = c.native;
        frames.frame();
        EXPECT_FLOAT_EQ(frames.shell.context().zoom_factor(), c.scale)
            << c.system_text_scale << " factor " << c.factor.value_or(-1);
        EXPECT_EQ(frames.app.look.last_ui_scale, c.scale);
    }
}

TEST(FrameSettings, MotionProbeEveryTwoSeconds) {
    AppFrames frames;
    int asked = 0;
    frames.app.look.motion.system_reader = [&]() -> std::optional<bool> {
        ++asked;
        return true;
    };
    // Nine frames of 0.5 s put the reads at 0.5, 2.5 and 4.5. A time step that does not divide 2 s
    // would move them and could change the count.
    frames.shell.set_time_step(0.5);
    for (int i = 0; i < 9; ++i) frames.frame();  // input time 0.5 .. 4.5
    EXPECT_EQ(asked, 3) << "the first frame always asks, then every 2 s";
    EXPECT_TRUE(frames.app.look.motion.system_reduced);
    EXPECT_EQ(toolkit_style(frames.shell.context().imgui()).animation_time, 0.0f)
        << "reduced: the toolkit animates nothing";
}

// The modifiers stand in the order alt, ctrl, shift, mac_cmd, command. A held Ctrl sets both ctrl
// and command.
WheelEvent wheel(WheelPhase phase, float dy, bool ctrl) {
    return WheelEvent{WheelUnit::Line, ImVec2(0, dy), phase, {false, ctrl, false, false, ctrl}};
}

// What the document view reads for the frame just drawn.
float wheel_zoom(AppFrames& frames) { return wheel_zoom_motion(frames.shell.context().imgui()); }

TEST(FrameSettings, ReducedMotionLatchesAWheelGesture) {
    AppFrames frames;
    // Effects 2 turn motion off. Only then does the app sum the wheel itself; with motion on it
    // drops the latch and leaves the wheel to the toolkit.
    frames.app.settings.animation_effects = 2;
    ShellContext& context = frames.shell.context();

    frames.shell.add_input_event(wheel(WheelPhase::Start, 0, true));
    frames.shell.add_input_event(wheel(WheelPhase::Move, 1, true));
    frames.frame();
    // The exponent 0.5 is one line's scroll distance times the zoom speed. The scroll must be
    // zero, or the same wheel move would both zoom and scroll.
    EXPECT_NEAR(wheel_zoom(frames), std::exp(100.0f / 200.0f), 1e-4);
    EXPECT_FLOAT_EQ(context.smooth_scroll_delta().y, 0.0f);

    // Ctrl released mid-gesture: the gesture keeps zooming.
    frames.shell.add_input_event(wheel(WheelPhase::Move, -1, false));
    // The latch kept from the last frame still holds Ctrl and is joined to the plain Move. The
    // result is exp(-0.5) alone, not multiplied by the zoom of the frame before, since a frame
    // reports only its own share.
    frames.frame();
    EXPECT_NEAR(wheel_zoom(frames), std::exp(-0.5f), 1e-4);

    frames.shell.add_input_event(wheel(WheelPhase::End, 0, false));
    frames.frame();
    EXPECT_FALSE(frames.app.look.wheel_latch);

    // A new plain gesture scrolls at the set speed.
    frames.app.settings.scroll_speed = 0;
    // No Start comes first, so no latch forms and the event's own modifiers decide. Two lines at
    // 50 points, the step of speed 0, make 100; the new speed already counts in the frame that
    // applies it.
    frames.shell.add_input_event(wheel(WheelPhase::Move, 2, false));
    frames.frame();
    EXPECT_FLOAT_EQ(wheel_zoom(frames), 1.0f);
    EXPECT_FLOAT_EQ(context.smooth_scroll_delta().y, 100.0f);
}

// NaN in x drops its whole event, the y of 3 with it, so only the one page of 600 is left. A zoom
// of -2 is not positive and falls back to 1.
TEST(FrameSettings, NonFiniteDeltasAndZoomsAreIgnored) {
    std::optional<Modifiers> latch;
    const WheelSummary summary = sum_wheel_input(
        {WheelEvent{WheelUnit::Point, ImVec2(NAN, 3), WheelPhase::Move, {}},
         WheelEvent{WheelUnit::Page, ImVec2(0, 1), WheelPhase::Move, {}}, ZoomEvent{-2.0f}},
        InputOptions{}, 600.0f, latch);
    EXPECT_FLOAT_EQ(summary.scroll.y, 600.0f);
    EXPECT_FLOAT_EQ(summary.zoom, 1.0f);
    const WheelSummary swapped = sum_wheel_input(
        {WheelEvent{
            WheelUnit::Point, ImVec2(0, 5), WheelPhase::Move, {false, false, true, false, false}}},
        InputOptions{}, 600.0f, latch);
    EXPECT_FLOAT_EQ(swapped.scroll.x, 5.0f) << "Shift scrolls sideways";
}

TEST(FrameSettings, MotionFollowsTheSystemWithoutAProbeAsOn) {
    AppFrames frames;
    // A latch is planted as if a gesture were under way, to show that a frame with motion on
    // clears it.
    frames.app.look.wheel_latch = Modifiers{};
    frames.shell.add_input_event(wheel(WheelPhase::Move, 1, true));
    frames.frame();
    EXPECT_FALSE(frames.app.look.wheel_latch);
    EXPECT_EQ(wheel_zoom(frames), 1.0f)
        << "motion on: the toolkit's own wheel zoom applies (the fake shell feeds it none)";
}

// The first frame has neither a tab nor a dialog, so the flag stays off. One frame with a dialog
// sets it, and closing the dialog does not clear it.
TEST(FrameSettings, ContentShownStaysOnce) {
    AppFrames frames;
    frames.frame();
    EXPECT_FALSE(frames.app.look.content_shown);
    frames.app.requests.dialog = DialogKind{Dialog::Shortcuts, 0};
    frames.frame();
    frames.app.requests.dialog.reset();
    frames.frame();
    EXPECT_TRUE(frames.app.look.content_shown);
}

TEST(FrameLogic, LanguageByCodeElseTheDetectedOne) {
    AppFrames frames;
    frames.app.user_settings.language = "xx-unknown";
    frames.frame();
    // The addresses are compared, so both calls must give the very same language object, not an
    // equal one.
    EXPECT_EQ(&current_language(), &language_or_detected("auto"));
    frames.app.user_settings.language = "DE";
    frames.frame();
    EXPECT_EQ(current_language().code, "de") << "codes match in any ASCII case";
    // The current language outlives this test's App, so the first language is put back for later
    // tests.
    set_current_language(LANGUAGES[0]);
}

}  // namespace
}  // namespace ts::ui
