/*
 * Draws the word-list box with its import button and count, and the drop-down of search patterns.
 * The caller owns both the words and the pattern, which the controls edit in place. An import is
 * only reported through the return value of redact_words_area, so loading the list is left to the
 * caller.
 */
#include "ui/redact_ui/redact_search_parts.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "redact/text_search.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

std::string translated_label(std::string_view english) {
    std::string storage;
    return std::string(text_for_imgui(tr(english), storage));
}

}  // namespace

// Counts what redact::parse_search_terms makes of the text, not the raw lines.
std::string word_list_count_text(const std::string& words) {
    return fill_placeholders(tr("{n} word(s) or phrase(s)"),
                             {{"n", std::to_string(redact::parse_search_terms(words).size())}});
}

bool redact_words_area(std::string& words, bool enabled, const ThemePalette& palette) {
    ImGui::BeginDisabled(!enabled);
    const float row = ImGui::GetTextLineHeight();
    // Four lines of text plus the padding, at most 120: a line height of 16 with padding 3 gives 4
    // * 16 + 6 = 70.
    const float box_height = std::min(120.0f, row * 4.0f + 2.0f * ImGui::GetStyle().FramePadding.y);
    if (ImGui::BeginChild("redact-words", ImVec2(390.0f, box_height + 4.0f), false,
                          ImGuiWindowFlags_NoScrollbar)) {
        const std::string hint = translated_label("One word or phrase per line");
        ImGui::InputTextMultiline("##redact-words-box", &words, ImVec2(380.0f, box_height));
        // The hint is painted over the empty box, as ImGui's multiline input takes none, and goes
        // away once the box has focus. The rectangle is that of the last item, so nothing may be
        // drawn between the input and this.
        if (words.empty() && !ImGui::IsItemActive()) {
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 pad = ImGui::GetStyle().FramePadding;
            ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + pad.x, min.y + pad.y),
                                                ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                                hint.c_str());
        }
    }
    ImGui::EndChild();
    const Response button = dialog_button(tr("Import list…"), false);
    ImGui::SameLine();
    // The count stands on the button's middle, as the button's own label.
    const std::string count = word_list_count_text(words);
    const FontId count_font{13.0f};
    // For a button from y 100 to 128 and text 14 high, the count starts at 114 - 7 = 107.
    const float middle = button.rect.GetCenter().y - text_size(count_font, count).y / 2;
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, middle));
    card_label(count, count_font, palette.text_secondary);
    const bool import = button.clicked;
    ImGui::EndDisabled();
    // Checks enabled as well, so a greyed area can't report an import whatever the button returns.
    return import && enabled;
}

void redact_pattern_combo(RedactionPattern& pattern) {
    ImGui::SetNextItemWidth(240.0f);
    const std::string current = translated_label(redact::pattern_kind_label(pattern));
    if (!ImGui::BeginCombo("##redact-pattern", current.c_str())) return;
    for (std::size_t i = 0; i < redact::kPatternKindCount; ++i) {
        // Relies on the pattern kinds being numbered from 0 without gaps up to kPatternKindCount.
        const auto kind = static_cast<RedactionPattern>(i);
        if (ImGui::Selectable(translated_label(redact::pattern_kind_label(kind)).c_str(),
                              kind == pattern))
            pattern = kind;
    }
    ImGui::EndCombo();
}

}  // namespace ts::ui
