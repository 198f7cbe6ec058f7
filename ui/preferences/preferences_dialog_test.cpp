/*
 * Drives the Preferences dialog through whole application frames and checks both what it shows and
 * what it changes. PreferencesFrames opens the dialog, captures the toolkit's text log and finds
 * the scrolled body, so tests can look for texts or click on items by position. Settings that a
 * test varies are written before open(), which starts the frames. The size conversions are also
 * checked directly, without frames.
 */
#include "ui/preferences/preferences_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <utility>

#include "engine/date_formats.hpp"
#include "ui/app/dialog_hub.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/interface_rows.hpp"
#include "ui/preferences/theme_preference.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {
namespace {

// Frames of the App with the Preferences dialog open, keeping the texts the
// toolkit logged while drawing the last one.
struct PreferencesFrames : AppFrames {
    // Replaced only by a logged_frame() that finds the dialog open; plain frames leave it as it
    // was, so log again after a click before checking texts.
    std::string texts;

    // The request is in place before start(), so the dialog is already wanted when the first
    // frames run.
    PreferencesFrames() { app.requests.dialog = DialogKind{Dialog::Preferences}; }

    // The toolkit's log ends at the end of any window that is not a child,
    // so the frame draws the dialog's window itself, logging inside it.
    void logged_frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            // Taking the request away keeps frame_ui from drawing the dialog as well; it is put
            // back right after, so the application still counts the dialog as open.
            const std::optional<DialogKind> open = std::exchange(app.requests.dialog, std::nullopt);
            frame_ui(app, context);
            app.requests.dialog = open;
            if (!open) return;
            DialogOutcome outcome = fresh_outcome(*open);
            PromptWindow window = prompt_window(context.imgui(), "dialog");
            if (window.begin(dialog_width(open->kind))) {
                texts = logged_text([&] { dialog_content_style(app, outcome, context); });
            }
            // Called whether or not begin() returned true, to keep the window calls paired.
            window.end();
            // Carries the outcome of the dialog drawn here into the application, as its contents
            // were drawn outside frame_ui.
            apply_dialog_outcome(app, outcome, false);
        });
    }
    // Past the font frames, and one more so the dialog's height settles.
    void open() {
        start();
        frame();
        logged_frame();
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }

    // The x counts from the body's left edge; the result is empty when no such item is found
    // there.
    std::optional<ImVec2> find_item(const char* label, float x) {
        return testing::find_item(*this, body(), label, x);
    }

    // Finds the scroll area by prefix, because ImGui names a child window after its parent and id
    // and then appends a hash. Windows persist after they stop being drawn, so Active filters out
    // an old one. Selecting the context first also makes the ImGui calls that follow in a test
    // read this shell's state.
    ImGuiWindow* body() {
        ImGui::SetCurrentContext(shell.context().imgui());
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(window->Name).starts_with("dialog/preferences") && window->Active)
                return window;
        }
        return nullptr;
    }
};

TEST(PreferencesDialog, OpensWithItsSectionsAndClosesOnOk) {
    PreferencesFrames frames;
    frames.open();
    ASSERT_NE(frames.body(), nullptr);
    // ImGui logs a radio button as (x) or ( ) and a check box as [x] or [ ], so these texts check
    // the initial choices along with the labels.
    for (const char* text : {"Preferences",
                             "Interface language",
                             "Interface size",
                             "Tools panel side",
                             "Appearance",
                             "Documents and view",
                             "Reading colours",
                             "Identity",
                             "Fill & Sign",
                             "Date format",
                             "JavaScript",
                             "(x) Light gray",
                             "(x) Dark gray",
                             "(x) in",
                             "( ) mm",
                             "(x) All tools",
                             "(x) Fit to width",
                             "[x] Continuous scrolling",
                             "[ ] Enable document JavaScript",
                             "Use system setting"}) {
        EXPECT_TRUE(frames.shows(text)) << text << "\n" << frames.texts;
    }
    // Nothing offers the title bar option without its texts.
    EXPECT_FALSE(frames.shows("Use system title bar"));

    // OK ends the body, below the scrolled part.
    ImGui::SetScrollY(frames.body(), 1.0e6f);
    frames.frame();
    frames.frame();
    const std::string ok(tr("OK"));
    // Describes the footer row as it is drawn, with the translated label, so that the centre of
    // button 0 can be worked out.
    const RowButton buttons[] = {{ok, true}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(frames.app.requests.dialog);
}

// Checks the label and the applied zoom together. In automatic mode the percentage is native
// pixels times text factor, while the zoom is the text factor alone: 1.5 and 1.0 show 150% at zoom
// 1. A fixed size is divided by the native pixels: 100% on a display of 2.0 needs zoom 0.5, and
// 110% with no native value needs 1.1.
TEST(PreferencesDialog, InterfaceSizeLabels) {
    struct Case {
        std::optional<float> native;
        float text_scale;
        std::optional<float> ui_scale;
        const char* shown;
        float zoom;  // the toolkit's zoom factor the frame applies
    };
    const Case cases[] = {
        {1.5f, 1.0f, std::nullopt, "Auto (150%)", 1.0f},
        {1.0f, 1.25f, std::nullopt, "Auto (125%)", 1.25f},
        // A text factor outside 0.5..3 counts as 1.
        {1.0f, 4.0f, std::nullopt, "Auto (100%)", 1.0f},
        {std::nullopt, 1.0f, 1.1f, "110%", 1.1f},
        {2.0f, 1.0f, 1.0f, "100%", 0.5f},
    };
    for (const Case& c : cases) {
        PreferencesFrames frames;
        frames.shell.context().viewport().native_pixels_per_point = c.native;
        frames.app.settings.system_text_scale = c.text_scale;
        frames.app.settings.ui_scale.factor = c.ui_scale;
        frames.open();
        EXPECT_TRUE(frames.shows(c.shown)) << c.shown << "\n" << frames.texts;
        EXPECT_FLOAT_EQ(frames.shell.context().zoom_factor(), c.zoom) << c.shown;
    }
}

// The values 1.125 and 0.625 are exact in binary, so they give true halves, 112.5 and 62.5, and
// show the rounding away from zero to 113 and 63. The last two pass the ends of the range: 2000
// becomes 1000 and -100 becomes 0.
TEST(PreferencesDialog, SizeMenuMarksOnlyAnExactPercentage) {
    for (const auto& [scale, percent] : {std::pair{1.1f, 110u},
                                         {1.25f, 125u},
                                         {1.125f, 113u},
                                         {0.625f, 63u},
                                         {20.0f, 1000u},
                                         {-1.0f, 0u}}) {
        EXPECT_EQ(scale_percent(scale), percent) << scale;
    }
    EXPECT_EQ(scale_percent(std::nanf("")), 0u);
    // An unusable native value counts as 1.0 here, so the automatic size is 100 and not the 0 that
    // scale_percent alone would give for NaN.
    EXPECT_EQ(auto_size_percent(std::nanf(""), 1.0f), 100u);
    EXPECT_EQ(auto_size_percent(-2.0f, 1.0f), 100u);
    EXPECT_EQ(interface_size_label(std::nullopt, "Auto (100%)"), "Auto (100%)");
}

TEST(PreferencesDialog, SideChosenWhileTheToolsPaneIsHiddenMovesItsPlace) {
    PreferencesFrames frames;
    // Hides the pane before the first frame, so the choice has no visible panel to act on.
    frames.app.workspace.tools_panel_open = false;
    frames.open();
    ASSERT_FALSE(tools_panel_side(frames.app.docking));
    // Skips the label, a gap, the Left choice (its text plus 12) and another gap, then goes 6
    // points into Right. With a label of 100, a text of 24 and gaps of 8, Right starts at 152 and
    // x is 158.
    const float x = ImGui::CalcTextSize("Tools panel side").x + ImGui::CalcTextSize("Left").x +
                    2.0f * ImGui::GetStyle().ItemSpacing.x + 12.0f + 6.0f;
    const auto right = frames.find_item("Right", x);
    ASSERT_TRUE(right) << "no Right choice in the body";
    testing::click_at(frames, *right);
    EXPECT_TRUE(tools_panel_side(frames.app.docking));
    // The side is remembered, yet choosing it must not bring the hidden pane back.
    EXPECT_FALSE(panel_shown(frames.app.docking, PanelId::Tools));
    EXPECT_FALSE(frames.app.workspace.tools_panel_open);
    frames.logged_frame();
    // The choice takes effect at once and leaves the dialog open.
    EXPECT_TRUE(frames.app.requests.dialog);
}

// Works out where both choices should sit in either direction, finds them there and checks that
// the opposite places are empty. Each language gets fresh frames, and the click at the end shows
// that the item found is a working choice.
TEST(PreferencesDialog, RowsRunInTheInterfaceDirection) {
    struct Case {
        const char* language;
        bool right_to_left;
    };
    for (const Case& c : {Case{"en", false}, Case{"ar", true}}) {
        PreferencesFrames frames;
        frames.app.workspace.tools_panel_open = false;
        frames.app.user_settings.language = c.language;
        frames.open();
        ImGuiWindow* body = frames.body();
        ASSERT_NE(body, nullptr) << c.language;
        // The row "Tools panel side": its label, then "Left" and "Right",
        // each 12 points wider than its text, as the language writes and
        // draws them (the frames set the interface language).
        ASSERT_EQ(current_language().code, c.language);
        std::string storage;
        // Returns a copy of its own, so the shared storage can be reused by the next call.
        const auto drawn = [&](const char* source) {
            return std::string(text_for_imgui(tr(source), storage));
        };
        const std::string left_text = drawn("Left");
        const std::string right_text = drawn("Right");
        const float gap = ImGui::GetStyle().ItemSpacing.x;
        const float label = ImGui::CalcTextSize(drawn("Tools panel side").c_str()).x;
        const float left = ImGui::CalcTextSize(left_text.c_str()).x + 12.0f;
        const float right = ImGui::CalcTextSize(right_text.c_str()).x + 12.0f;
        // The usable width from where the contents start to their right edge, which is what a
        // right-to-left row is measured back from.
        const float width = body->ContentRegionRect.Max.x - body->DC.CursorStartPos.x;
        // Where each choice starts, from the body's left edge: after the
        // label, or from the right edge leftwards with the label rightmost.
        const float ltr_left = label + gap;
        const float ltr_right = ltr_left + left + gap;
        const float rtl_left = width - label - gap - left;
        const float rtl_right = rtl_left - gap - right;
        const float left_at = c.right_to_left ? rtl_left : ltr_left;
        const float right_at = c.right_to_left ? rtl_right : ltr_right;
        // Two points inside the expected start, so a choice placed even slightly too far right is
        // missed.
        const auto left_choice = frames.find_item(left_text.c_str(), left_at + 2.0f);
        ASSERT_TRUE(left_choice) << c.language << ": no Left choice at " << left_at;
        const auto right_choice = frames.find_item(right_text.c_str(), right_at + 2.0f);
        ASSERT_TRUE(right_choice) << c.language << ": no Right choice at " << right_at;
        EXPECT_FLOAT_EQ(left_choice->y, right_choice->y) << c.language << ": one row";
        // Nothing at the other direction's places, nor over the label.
        const float mirrored = c.right_to_left ? ltr_right : rtl_right;
        const float over_label = c.right_to_left ? width - label / 2.0f : label / 2.0f;
        for (const float x : {mirrored + 2.0f, over_label}) {
            frames.shell.move_pointer(ImVec2(body->DC.CursorStartPos.x + x, right_choice->y));
            // Hovering is worked out while a frame is drawn, so the moved pointer needs one before
            // HoveredId is read; 0 means no item is under it.
            frames.frame();
            EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId, 0u) << c.language << " at " << x;
        }
        testing::click_at(frames, *right_choice);
        EXPECT_TRUE(tools_panel_side(frames.app.docking)) << c.language;
    }
    set_current_language(language_or_detected("auto"));
}

TEST(PreferencesDialog, SystemModeWithADarkSystemShowsTheDarkCardActive) {
    PreferencesFrames frames;
    // Set before open(), so the first frames already resolve mode 0 to the dark theme.
    frames.shell.context().set_system_theme(SystemTheme::Dark);
    frames.app.settings.theme = 0;
    frames.open();
    EXPECT_TRUE(frames.app.look.dark_applied);
    EXPECT_TRUE(frames.shows("Use system setting")) << frames.texts;
    // The line break ties Active to the title logged just before it; a search for Active alone
    // would match either card.
    EXPECT_TRUE(frames.shows("Dark theme\nActive")) << frames.texts;
    EXPECT_FALSE(frames.shows("Light theme\nActive")) << frames.texts;
}

// Mode 0 follows the system, 1 is light and 2 is dark; an unknown system theme under mode 0 gives
// light. The dialog is not opened here: the preference is set in the middle of a frame, and the
// palette is read back in that frame and the style after the next one.
TEST(PreferencesDialog, ThemeCommandsInstallThePaletteAtOnce) {
    struct Case {
        SystemTheme system;
        std::uint8_t mode;
        bool dark;
    };
    const Case cases[] = {
        {SystemTheme::Light, 2, true},    {SystemTheme::Dark, 1, false},
        {SystemTheme::Dark, 0, true},     {SystemTheme::Light, 0, false},
        {SystemTheme::Unknown, 0, false}, {SystemTheme::Unknown, 2, true},
    };
    for (const Case& c : cases) {
        AppFrames frames;
        frames.shell.context().set_system_theme(c.system);
        frames.start();
        frames.shell.frame([&](ShellContext& context) {
            // Runs first, as in a normal frame, so the change comes after the frame's own logic
            // and cannot be credited to it.
            frame_logic(frames.app, context);
            set_theme_preference(frames.app.look, area_scope(frames.app), c.mode);
            // Within the same frame: widgets drawn next read the new palette.
            EXPECT_EQ(theme_palette(context.imgui()).dark, c.dark) << int(c.mode);
            EXPECT_EQ(frames.app.look.dark_applied, c.dark);
            // A style colour pushed before the change and popped after it
            // must not leave the old theme's colour behind.
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(1, 2, 3, 255));
            ImGui::PopStyleColor();
        });
        frames.frame();
        const ThemePalette& expected = c.dark ? dark_palette() : light_palette();
        // Style colours are stored as floats; packing them to 32 bits allows an exact comparison
        // with the palette's colour.
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Text]),
                  to_imgui(expected.text_primary))
            << int(c.mode);
        EXPECT_EQ(frames.app.settings.theme, c.mode);
    }
}

TEST(PreferencesDialog, LanguagePickedInTheComboBecomesTheInterfaceLanguage) {
    PreferencesFrames frames;
    frames.open();
    // The ## keeps the id from being shown, but the item is still found by it. The x passes the
    // label and one gap and goes 20 points into the combo.
    const auto combo =
        frames.find_item("##interface-language", ImGui::CalcTextSize("Interface language").x +
                                                     ImGui::GetStyle().ItemSpacing.x + 20.0f);
    ASSERT_TRUE(combo) << "no language combo in the body";
    testing::click_at(frames, *combo);
    frames.frame();  // the pop-up's first frame only measured it
    // ImGui names a combo's pop-up window by its nesting depth, and 00 is the outermost.
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(popup != nullptr && popup->Active) << "the language combo did not open";
    // Entry 0 is Auto, entry 1 English, entry 2 the second language.
    const float row = ImGui::GetTextLineHeightWithSpacing();
    // The factor 2.5 is the middle of entry 2: with rows of 20 points, that entry covers 40 to 60
    // and the click falls at 50.
    const ImVec2 second(popup->DC.CursorStartPos.x + 10.0f,
                        popup->DC.CursorStartPos.y + 2.5f * row);
    testing::click_at(frames, second);
    frames.logged_frame();
    // The table has no Auto entry, so entry 2 of the list is index 1 here.
    const Language& picked = LANGUAGES[1];
    // This and the translated text below are taken before the language is set back, since both
    // depend on the current one.
    const std::string_view now_current = current_language().code;
    // The date language combo names the new interface language, in it
    // (drawn after the switch in its frame too, where the pop-up's end
    // stops the log).
    const std::string same = fill_placeholders(tr("Same as interface ({language})"),
                                               {{"language", picked.native_name}});
    // The interface language is per thread: later tests start from Auto.
    set_current_language(language_or_detected("auto"));
    EXPECT_EQ(frames.app.user_settings.language, picked.code);
    EXPECT_EQ(now_current, picked.code);
    EXPECT_TRUE(frames.shows(same)) << frames.texts;
}

}  // namespace
}  // namespace ts::ui
