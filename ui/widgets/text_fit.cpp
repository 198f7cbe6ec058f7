#include "ui/widgets/text_fit.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
constexpr float kClipHalfHeight = 14.0f;

// Byte length of the first `count` characters.
std::size_t prefix_bytes(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) base::next_code_point(text, at);
    return at;
}

// Start of the character before byte `end` (a UTF-8 lead byte).
std::size_t previous_char(std::string_view text, std::size_t end) {
    std::size_t at = end;
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    }
    return at;
}

// Whether the character belongs with the one before it: a mark, a vowel
// sign or a joiner, which a cut would leave without its letter.
bool continues_letter(std::string_view text, std::size_t at) {
    const char32_t c = base::next_code_point(text, at);
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_SPACING_MARK || kind == U_GCB_ZWJ;
}

// The last place before byte `end` where the text can be cut: before a
// character that starts a letter of its own.
std::size_t previous_cut(std::string_view text, std::size_t end) {
    std::size_t at = previous_char(text, end);
    while (at > 0 && continues_letter(text, at)) at = previous_char(text, at);
    return at;
}

std::string fit_with_ellipsis(std::string_view text, FontId font, float max_width,
                              std::size_t max_chars, bool cut_at_line_break) {
    if (!std::isfinite(max_width) || max_width <= 0.0f) return {};
    std::string_view s = text.substr(0, prefix_bytes(text, max_chars));
    bool whole = s.size() == text.size();
    if (cut_at_line_break) {
        const std::size_t line_end = s.find('\n');
        if (line_end != std::string_view::npos) {
            s = s.substr(0, line_end);
            whole = false;
        }
    }
    if (whole && text_width(s, font) <= max_width) return std::string(s);
    // Text drawn as written: its glyphs are registered once and each
    // candidate measured straight from the font, as text_width would,
    // without registering them again. Other text is measured as drawn.
    const FontRef ref = font_for(ImGui::GetCurrentContext(), font);
    const bool direct = ref.font != nullptr && drawn_as_written(s);
    if (direct) {
        add_glyphs(ImGui::GetCurrentContext(), s);
        add_glyphs(ImGui::GetCurrentContext(), kEllipsis);
    }
    const auto width = [&](const std::string& candidate) {
        if (!direct) return text_width(candidate, font);
        return ref.font
            ->CalcTextSizeA(ref.size, FLT_MAX, 0.0f, candidate.data(),
                            candidate.data() + candidate.size())
            .x;
    };
    std::string candidate;
    candidate.reserve(s.size() + kEllipsis.size());
    std::size_t end = s.size();
    while (end > 0) {
        end = previous_cut(s, end);
        if (end == 0) break;
        candidate.assign(s.substr(0, end)).append(kEllipsis);
        if (width(candidate) <= max_width) return candidate;
    }
    if (text_width(kEllipsis, font) <= max_width) return std::string(kEllipsis);
    return {};
}

// The width of the label as ImGui's widgets draw it (text_for_imgui).
float current_font_width(std::string_view text) {
    std::string storage;
    const std::string_view drawn = drawn_as_written(text) ? text : text_for_imgui(text, storage);
    return ImGui::CalcTextSize(drawn.data(), drawn.data() + drawn.size()).x;
}

}  // namespace

float text_width(std::string_view text, FontId font) { return text_size(font, text).x; }

std::string elide_to_width(std::string_view text, FontId font, float max_width,
                           std::size_t max_chars) {
    return fit_with_ellipsis(text, font, max_width, max_chars, false);
}

std::string elide_first_line(std::string_view text, FontId font, float max_width) {
    // The whole first line with "…" after it: the later lines are what is cut.
    const std::size_t line_end = text.find('\n');
    if (line_end != std::string_view::npos && std::isfinite(max_width)) {
        std::string first = std::string(text.substr(0, line_end)).append(kEllipsis);
        if (text_width(first, font) <= max_width) return first;
    }
    return fit_with_ellipsis(text, font, max_width, text.size(), true);
}

ImRect elide_text(ImDrawList* list, ImVec2 pos, std::string_view text, FontId font, Color32 color,
                  float max_width) {
    const std::string shown = elide_to_width(text, font, max_width);
    const ImVec2 size = text_size(font, shown);
    const ImVec2 top_left(pos.x, pos.y - size.y * 0.5f);
    if (!shown.empty()) {
        list->PushClipRect(ImVec2(pos.x, pos.y - kClipHalfHeight),
                           ImVec2(pos.x + max_width, pos.y + kClipHalfHeight), true);
        draw_text(list, font, top_left, styled(color), shown);
        list->PopClipRect();
    }
    return ImRect(top_left, ImVec2(top_left.x + size.x, top_left.y + size.y));
}

bool window_width_is_fixed() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiWindow* window = g.CurrentWindow;
    if (window == nullptr || g.CurrentTable != nullptr) return false;
    // A window that fits its content is fixed by the content width it was given.
    if (window->ContentSizeExplicit.x > 0.0f) return true;
    return (window->Flags & ImGuiWindowFlags_AlwaysAutoResize) == 0 && window->AutoFitFramesX <= 0;
}

FittedLabel fit_label_to_room(std::string_view label, float room) {
    if (!window_width_is_fixed()) return {std::string(label), false};
    return elide_label(label, room);
}

FittedLabel elide_label(std::string_view label, float room) {
    FittedLabel fitted{std::string(label), false};
    const std::string_view text = label.substr(0, label.find("##"));
    if (!std::isfinite(room) || current_font_width(text) <= room) return fitted;
    std::string candidate;
    for (std::size_t end = previous_cut(text, text.size()); end > 0;
         end = previous_cut(text, end)) {
        candidate.assign(text.substr(0, end)).append(kEllipsis);
        if (current_font_width(candidate) <= room) break;
    }
    if (current_font_width(candidate) > room) candidate = kEllipsis;
    add_glyphs(ImGui::GetCurrentContext(), kEllipsis);
    return {std::move(candidate), true};
}

std::string fitted_imgui_label(const FittedLabel& fitted, std::string_view label) {
    if (!fitted.cut) return std::string(label);
    return fitted.text + "###" + std::string(label);
}

bool paint_text_line(ImDrawList* list, std::string_view text, FontId font, Color32 color, float x,
                     float y, float max_width) {
    // A width that is not above 1 (NaN included) lays out at 1.
    const float width = max_width > 1.0f ? max_width : 1.0f;
    const std::string shown = fit_with_ellipsis(text, font, width, text.size(), true);
    if (!shown.empty()) {
        const float height = text_size(font, shown).y;
        draw_text(list, font, ImVec2(x, y - height * 0.5f), styled(color), shown);
    }
    return shown != text;
}

}  // namespace ts::ui
