#include "ui/standins/chrome.hpp"

#include <array>

#include "ui/app/app.hpp"
#include "ui/app/text_util.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

constexpr std::array<Language, 23> kLanguages{{
    {"en"},       {"ja"}, {"zh-hans"}, {"zh-hant"}, {"cs"}, {"pt-br"}, {"de"}, {"es"},
    {"fr"},       {"ru"}, {"kk"},      {"bg"},      {"te"}, {"hu"},    {"uk"}, {"it"},
    {"ar", true}, {"pl"}, {"sl"},      {"el"},      {"tr"}, {"lt"},    {"vi"},
}};

thread_local const Language* current = nullptr;
std::uint64_t fonts_given = 0;

constexpr ImU32 rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return IM_COL32(r, g, b, a);
}

}  // namespace

std::string tr(std::string_view english) { return std::string(english); }

std::optional<std::string> catalog_lookup(std::string_view) { return std::nullopt; }

std::string fill_placeholders(std::string_view text,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string key = "{" + name + "}";
        for (std::size_t at = out.find(key); at != std::string::npos;
             at = out.find(key, at + value.size())) {
            out.replace(at, key.size(), value);
        }
    }
    return out;
}

const Language* language_for_code(std::string_view code) {
    for (const Language& language : kLanguages) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

const Language* find_language(std::string_view code) {
    for (const Language& language : kLanguages) {
        if (ascii_iequals(language.code, code)) return &language;
    }
    return nullptr;
}

std::optional<std::string_view> resolve_language_setting(std::string_view text) {
    if (ascii_iequals(text, "auto")) return "auto";
    if (const Language* language = find_language(text)) return language->code;
    return std::nullopt;
}

const Language& detect_ui_language() { return kLanguages[0]; }

void make_catalog_current(const Language* language) {
    current = language ? language : &detect_ui_language();
}

const Language* current_language() { return current; }

ThemePalette light_palette() {
    ThemePalette palette;
    palette.colors = {
        rgba(0xe9, 0xe9, 0xeb), rgba(0xff, 0xff, 0xff),     rgba(0xff, 0xff, 0xff),
        rgba(0xf1, 0xf1, 0xf3), rgba(0xff, 0xff, 0xff),     rgba(0xda, 0xda, 0xde),
        rgba(0xe8, 0xe8, 0xeb), rgba(0x22, 0x22, 0x26),     rgba(0x5e, 0x5e, 0x66),
        rgba(0x6b, 0x6b, 0x73), rgba(0x44, 0x44, 0x4b),     rgba(0xf0, 0xf0, 0xf3),
        rgba(0xe4, 0xe4, 0xe9), rgba(0xfd, 0xe8, 0xe8),     rgba(0xc6, 0x28, 0x28),
        rgba(0xb7, 0x1c, 0x1c), rgba(0xfd, 0xeb, 0xeb),     rgba(0xff, 0xff, 0xff),
        rgba(0xc6, 0x28, 0x28), rgba(0x00, 0x00, 0x00, 34),
    };
    return palette;
}

ThemePalette theme_palette(ShellContext&) { return light_palette(); }

void apply_theme(ShellContext&, bool dark) {
    if (dark) {
        ImGui::StyleColorsDark();
    } else {
        ImGui::StyleColorsLight();
    }
}

FontDefinitions install_fonts(std::uint8_t variant) { return {variant}; }

void set_font_definitions(ShellContext&, const FontDefinitions&) {
    ++fonts_given;
    ImGuiIO& io = ImGui::GetIO();
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
}

std::uint64_t font_definitions_given() { return fonts_given; }

void apply_motion_setting(MotionState, ShellContext&, bool) {}

std::optional<std::string> tab_title(const App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return std::nullopt;
    const Session* session = app.engine.find(app.tabs[tab_index].document_id);
    if (!session) return std::nullopt;
    return session->file_name;
}

void show_tab_strip(App&, float, const ThemePalette&, float) {}

void show_tool_rail(const RailFacts&) {}

void set_notice(App& app, std::string_view english) { set_notice_text(app, tr(english)); }

void notice_toast(App& app, ShellContext& context) {
    const auto text = advance_notice(app, context.input_time());
    if (!text) return;
    // Frames keep coming while it shows, so it also goes away without input.
    context.request_repaint();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(
        ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y - 48),
        ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    ImGui::Begin("toast", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted(text->c_str());
    ImGui::End();
}

void progress_notice_bar(App&, ShellContext&) {}

}  // namespace ts::ui
