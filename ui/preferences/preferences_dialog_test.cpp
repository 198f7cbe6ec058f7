#include "ui/preferences/preferences_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/date_formats.hpp"
#include "ui/app/theme_preference.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/interface_rows.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

// Frames of the App with the Preferences dialog open, keeping the texts the
// toolkit logged while drawing the last one.
struct PreferencesFrames : AppFrames {
    std::string texts;

    PreferencesFrames() { app.dialog = DialogKind{Dialog::Preferences}; }

    void logged_frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            ImGui::LogToBuffer();
            frame_ui(app, context);
            texts = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
        });
    }
    // Past the font frames, and one more so the dialog's height settles.
    void open() {
        start();
        frame();
        logged_frame();
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }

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

    const std::string ok(tr("OK"));
    const RowButton buttons[] = {{ok, true}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(frames.app.dialog);
}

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
        frames.app.system_text_scale = c.text_scale;
        frames.app.ui_scale.factor = c.ui_scale;
        frames.open();
        EXPECT_TRUE(frames.shows(c.shown)) << c.shown << "\n" << frames.texts;
        EXPECT_FLOAT_EQ(frames.shell.context().zoom_factor(), c.zoom) << c.shown;
    }
}

TEST(PreferencesDialog, SizeMenuMarksOnlyAnExactPercentage) {
    for (const auto& [scale, percent] : {std::pair{1.1f, 110u},
                                         {1.25f, 125u},
                                         {0.754f, 75u},
                                         {0.755f, 76u},
                                         {20.0f, 1000u},
                                         {-1.0f, 0u}}) {
        EXPECT_EQ(scale_percent(scale), percent) << scale;
    }
    EXPECT_EQ(scale_percent(std::nanf("")), 0u);
    EXPECT_EQ(auto_size_percent(std::nanf(""), 1.0f), 100u);
    EXPECT_EQ(auto_size_percent(-2.0f, 1.0f), 100u);
    EXPECT_EQ(interface_size_label(std::nullopt, "Auto (100%)"), "Auto (100%)");
}

TEST(PreferencesDialog, SystemModeWithADarkSystemShowsTheDarkCardActive) {
    PreferencesFrames frames;
    frames.shell.context().set_system_theme(SystemTheme::Dark);
    frames.app.theme = 0;
    frames.open();
    EXPECT_TRUE(frames.app.dark_applied);
    EXPECT_TRUE(frames.shows("Use system setting")) << frames.texts;
    EXPECT_TRUE(frames.shows("Dark theme\nActive")) << frames.texts;
    EXPECT_FALSE(frames.shows("Light theme\nActive")) << frames.texts;
}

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
            frame_logic(frames.app, context);
            set_theme_preference(frames.app, c.mode);
            // Within the same frame: widgets drawn next read the new palette.
            EXPECT_EQ(theme_palette(context.imgui()).dark, c.dark) << int(c.mode);
            EXPECT_EQ(frames.app.dark_applied, c.dark);
            // A style colour pushed before the change and popped after it
            // must not leave the old theme's colour behind.
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(1, 2, 3, 255));
            ImGui::PopStyleColor();
        });
        frames.frame();
        const ThemePalette& expected = c.dark ? dark_palette() : light_palette();
        EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Text]),
                  to_imgui(expected.text_primary))
            << int(c.mode);
        EXPECT_EQ(frames.app.theme, c.mode);
    }
}

TEST(PreferencesDialog, LanguagePickedInTheComboTranslatesTheRestOfTheFrame) {
    PreferencesFrames frames;
    frames.open();
    ImGuiWindow* body = frames.body();
    ASSERT_NE(body, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The combo follows the heading and the row's label.
    const float heading = 18.0f * 1.2f;
    const ImVec2 combo(
        body->DC.CursorStartPos.x + ImGui::CalcTextSize("Interface language").x +
            style.ItemSpacing.x + 20.0f,
        body->DC.CursorStartPos.y + heading + style.ItemSpacing.y + ImGui::GetFrameHeight() * 0.5f);
    testing::click_at(frames, combo);
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(popup != nullptr && popup->Active) << "the language combo did not open";
    // Entry 0 is Auto, entry 1 English, entry 2 the second language.
    const float row = ImGui::GetTextLineHeightWithSpacing();
    const ImVec2 second(popup->DC.CursorStartPos.x + 10.0f,
                        popup->DC.CursorStartPos.y + 2.5f * row);
    frames.shell.click(second);
    frames.frame();
    frames.shell.move_pointer(second);
    frames.logged_frame();
    const Language& picked = LANGUAGES[1];
    const std::string_view now_current = current_language().code;
    // The interface language is per thread: later tests start from Auto.
    set_current_language(language_or_detected("auto"));
    EXPECT_EQ(frames.app.language, picked.code);
    EXPECT_EQ(now_current, picked.code);
    // Drawn after the switch in the same frame: the date language combo.
    EXPECT_TRUE(frames.shows("Same as interface (" + std::string(picked.native_name) + ")"))
        << frames.texts;
}

}  // namespace
}  // namespace ts::ui
