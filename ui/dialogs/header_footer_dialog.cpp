/*
 * Draws the header and footer settings and turns them into an edit. The body changes the state in
 * place: style and margins, then six text boxes, then the insert row, which works on the box used
 * last. header_footer_edit later reads that state together with the page range.
 */
#include "ui/dialogs/header_footer_dialog.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <string>
#include <string_view>

#include "ui/comments/header_footer_rows.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// Indexed like state.texts. With three columns, 0 to 2 fill the first row as headers and 3 to 5
// the second as footers, so index 4 is the centre footer.
constexpr std::array<std::string_view, 6> kBoxHints = {"Left Header Text",   "Center Header Text",
                                                       "Right Header Text",  "Left Footer Text",
                                                       "Center Footer Text", "Right Footer Text"};
constexpr float kBoxHeight = 56.0f;

void text_boxes(HeaderFooterState& state, Color32 hint_colour) {
    // ImGui wants EndTable only after a BeginTable that returned true, hence the early return.
    if (!ImGui::BeginTable("hf-boxes", 3, ImGuiTableFlags_SizingStretchSame)) return;
    for (std::size_t i = 0; i < state.texts.size(); ++i) {
        ImGui::TableNextColumn();
        // All the boxes share the label "##box"; the pushed index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::InputTextMultiline("##box", &state.texts[i], ImVec2(-1.0f, kBoxHeight));
        // Set only while a box has focus and never cleared, so the last box used is still the
        // target after the user clicks elsewhere.
        if (ImGui::IsItemActive() || ImGui::IsItemFocused()) state.target_box = i;
        // The hint is painted over the empty box and never enters the text, so an untouched box
        // stays empty in the edit. The frame padding puts it where typed text would start.
        if (state.texts[i].empty() && !ImGui::IsItemActive()) {
            const ImVec2 at = ImGui::GetItemRectMin();
            const ImVec2 pad = ImGui::GetStyle().FramePadding;
            ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + pad.x, at.y + pad.y),
                                                to_imgui(hint_colour),
                                                std::string(tr(kBoxHints[i])).c_str());
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

}  // namespace

engine::edits::AddHeaderFooter header_footer_edit(const MarksDialogState& marks,
                                                  std::uint64_t page_count) {
    // The page range is resolved against page_count here, when the edit is built.
    return {pages_in_range_subset(marks.pages, page_count),
            header_footer_settings(marks.header_footer), marks.update};
}

void header_footer_body(HeaderFooterState& state, std::uint8_t units, const ThemePalette& palette) {
    hf_text_style_and_margins(state.font_size, state.colour, state.underline, state.margins, units);
    vertical_gap(8.0f);
    text_boxes(state, palette.text_secondary);
    // Comes after the text boxes so that target_box already reflects this frame's focus.
    hf_insert_row(state.texts, state.start_page_number, state.target_box, state.page_token,
                  state.date_token);
}

}  // namespace ts::ui
