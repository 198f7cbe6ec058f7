#pragma once
// Stand-in for the window chrome, theme and translation until they land:
// English texts, a fixed light palette, ImGui's default font, an empty tab
// strip and rail, a plain notice toast.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::ui {

struct App;
struct RailFacts;
class ShellContext;

// Translation.
std::string tr(std::string_view english);
std::optional<std::string> catalog_lookup(std::string_view english);
std::string fill_placeholders(std::string_view text,
                              const std::vector<std::pair<std::string, std::string>>& values);

struct Language {
    std::string_view code;
    bool right_to_left = false;
};
// Exact code lookup (the per-frame logic), and ASCII case-insensitive.
const Language* language_for_code(std::string_view code);
const Language* find_language(std::string_view code);
// "auto" or a language code in any ASCII case, normalised; none otherwise.
std::optional<std::string_view> resolve_language_setting(std::string_view text);
const Language& detect_ui_language();
// Makes a language's catalog current on this thread; none: the default one.
void make_catalog_current(const Language* language);
const Language* current_language();

// Theme.
struct ThemePalette {
    std::array<ImU32, 20> colors{};
    std::uint8_t value = 6;
    bool dark = false;
};
ThemePalette light_palette();
ThemePalette theme_palette(ShellContext& context);
void apply_theme(ShellContext& context, bool dark);

// Fonts: the definitions for a variant (0 default, 1 Simplified Chinese,
// 2 Traditional Chinese) and installing them in the context.
struct FontDefinitions {
    std::uint8_t variant = 0;
};
FontDefinitions install_fonts(std::uint8_t variant);
void set_font_definitions(ShellContext& context, const FontDefinitions& fonts);
// How many times font definitions were given to a context (tests).
std::uint64_t font_definitions_given();

enum class MotionState : std::uint8_t { On, Reduced };
void apply_motion_setting(MotionState state, ShellContext& context, bool motion_on);

// Chrome.
std::optional<std::string> tab_title(const App& app, std::size_t tab_index);
void show_tab_strip(App& app, float height, const ThemePalette& palette, float button_size);
void show_tool_rail(const RailFacts& facts);
void set_notice(App& app, std::string_view english);
void notice_toast(App& app, ShellContext& context);
void progress_notice_bar(App& app, ShellContext& context);

}  // namespace ts::ui
