/*
 * Draws small labels and a card's shadow into the current ImGui window, so those calls need a
 * frame in progress. A painted label first reserves an item of its measured size and then draws
 * over it, which keeps ImGui's layout in step with text that ImGui did not draw. Texts with a
 * shortcut are only built here as strings. Coloured text is measured once into a shared object,
 * which can then be painted many times.
 */
#include "ui/widgets/shared_labels.hpp"

#include <cmath>

#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/shadow.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr FontId kHeadingFont{10.5f, FontFamily::SemiBold};
constexpr float kHeadingLetterSpacing = 0.6f;

// A label item of its text's size, painted in `font`.
void font_label(std::string_view text, FontId font, Color32 color, float letter_spacing = 0.0f) {
    // The dummy moves the layout on; measuring and painting must take the same letter spacing or
    // the item's width is wrong.
    ImGui::Dummy(text_size(font, text, letter_spacing));
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(), styled(color), text,
              letter_spacing);
}

}  // namespace

void section_heading(std::string_view source) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    font_label(tr_upper(source), kHeadingFont, theme_palette(context).text_muted,
               kHeadingLetterSpacing);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
}

void strong_label(std::string_view text) {
    const FontId body = toolkit_style(ImGui::GetCurrentContext()).text.body;
    // Holds the font for the rest of the function, so wrapped_text must run while it is alive.
    const SizedFont sized(semibold_font(body.size));
    wrapped_text(text);
}

void grid_row_label(std::string_view text) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    if (!text.empty()) ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::TableNextColumn();
}

void file_type_badge(float size) {
    font_label("PDF", {size * 0.5f}, theme_palette(ImGui::GetCurrentContext()).text_primary);
}

CardShadow card_shadow(const ThemePalette& palette, float hover, float down) {
    // Pressing fades the shadow: hover 1 with down 0.5 gives s = 0.5, so the blur is 7 and the
    // colour scale 0.425.
    const float s = (1.0f - down) * hover;
    // Negated so that NaN gives no shadow too.
    if (!(s > 0.04f)) return {};
    Shadow shadow;
    shadow.offset = ImVec2(0.0f, 3.0f);
    shadow.blur = std::floor(14.0f * s);
    shadow.color = to_imgui(scale(palette.shadow, 0.85f * s));
    return {true, shadow};
}

void paint_card_shadow(const ThemePalette& palette, const ImRect& card, float hover, float down) {
    const CardShadow shade = card_shadow(palette, hover, down);
    ImGuiContext* context = ImGui::GetCurrentContext();
    TextureUploader* uploader = texture_uploader(context);
    if (!shade.visible || uploader == nullptr) return;
    paint_shadow(context, *uploader, ImGui::GetWindowDrawList(), card, 10.0f, shade.shadow);
}

std::string fill_shortcut(ImGuiContext* context, std::string_view text_template,
                          const CommandEntry* entry) {
    std::string key;
    // An empty key still fills the placeholder, so brackets around it in the template remain.
    if (entry != nullptr && entry->shortcut) key = shortcut_text(context, *entry->shortcut);
    return fill_placeholders(text_template, {{"key", key}});
}

std::string label_with_shortcut(ImGuiContext* context, std::string_view text_template,
                                std::string_view command_id) {
    return fill_shortcut(context, text_template, find_command(command_id));
}

std::shared_ptr<const ColoredText> layout_colored_text(const ThemePalette& palette,
                                                       std::string_view text) {
    const FontId font = toolkit_style(ImGui::GetCurrentContext()).text.body;
    // Owns a copy of the text, so the caller's view may end before painting.
    return std::make_shared<const ColoredText>(
        ColoredText{std::string(text), font, palette.text_muted, text_size(font, text)});
}

void paint_colored_text(ImDrawList* list, ImVec2 at, const ColoredText& text) {
    draw_text(list, text.font, at, styled(text.color), text.text);
}

}  // namespace ts::ui
