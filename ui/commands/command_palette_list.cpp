/*
 * Draws the palette window's content with ImGui and reports what the user chose. Within a frame,
 * palette_list lets the search row take typing and Enter first, then gives each entry a clickable
 * row; they write the same `pick`, so a later write replaces an earlier one. The entries and the
 * selected index come from the caller, so a query edited here changes the rows once the caller
 * passes new entries. The search field's pending caret state is kept in widget memory between
 * frames.
 */
#include "ui/commands/command_palette_list.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr float kSearchIconSize = 18.0f;
constexpr float kRowIconSize = 17.0f;
// Measured from the row's left edge. The icon's box spans 8 to 26, which leaves 10 before the
// label.
constexpr float kLabelLeft = 36.0f;
constexpr float kHintRight = 10.0f;
constexpr float kPressOffset = 1.0f;
constexpr FontId kQueryFont{15.0f};
constexpr FontId kLabelFont{13.5f};
constexpr FontId kHintFont{12.0f};

PalettePick pick_of(const PaletteEntry& entry) { return {entry.group, entry.item}; }

void palette_row(const PaletteColours& colours, const ThemePalette& theme,
                 const PaletteEntry& entry, std::size_t index, bool selected,
                 std::optional<PalettePick>& pick) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // Every row calls its widget "row"; the index on the id stack keeps their ids apart even when
    // labels repeat.
    ImGui::PushID(static_cast<int>(index));
    const Response response = interact("row", ImVec2(width, kPaletteRowHeight));
    ImGui::PopID();
    WidgetFacts facts = selected_facts(selected);
    facts.description = entry.hint;
    record_widget(response, WidgetRole::ListItem, entry.label, std::move(facts));
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), response);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, theme, anim.hover, anim.down, response.rect, 6, selected);

    // Moves the icon, hint and label down while the row is held; the background and the clickable
    // rectangle stay in place.
    const float shift =
        response.pointer_down_on && ImGui::IsMouseDown(ImGuiMouseButton_Left) ? kPressOffset : 0.0f;
    const ImVec2 origin(top_left.x, top_left.y + shift);
    const ImVec2 icon_min(origin.x + 8.0f, origin.y + 9.0f);
    icon_image(ImRect(icon_min, ImVec2(icon_min.x + 18.0f, icon_min.y + 18.0f)), entry.icon,
               kRowIconSize, colours.icon);

    const float centre_y = origin.y + kPaletteRowHeight * 0.5f;
    const float hint_room = palette_hint_room(width);
    float hint_width = 0.0f;
    // The hint is drawn first because the label gets the room that the hint's real, possibly
    // shortened, width leaves.
    if (hint_room > 0.0f) {
        const std::string hint = elide_to_width(entry.hint, kHintFont, hint_room);
        hint_width = text_width(hint, kHintFont);
        const float right = origin.x + width - kHintRight;
        const ImVec2 size = text_size(kHintFont, hint);
        draw_text(list, kHintFont, ImVec2(right - hint_width, centre_y - size.y * 0.5f),
                  to_imgui(colours.weak), hint);
    }
    elide_text(list, ImVec2(origin.x + kLabelLeft, centre_y), entry.label, kLabelFont,
               entry.enabled ? colours.text : colours.weak, palette_label_room(width, hint_width));

    if (response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // `enabled` affects the label's colour alone here: a disabled row can be clicked and picked
    // like the others.
    if (response.clicked) pick = pick_of(entry);
}

}  // namespace

float palette_hint_room(float row_width) { return std::min(row_width * 0.42f, 220.0f); }

// The 24 covers the 10 right of the hint plus a gap of 14. In a 560 wide row with a hint of 220
// the label gets 280 and ends at 316 at most, while the hint starts at 330.
float palette_label_room(float row_width, float hint_width) {
    return std::max(row_width - kLabelLeft - hint_width - 24.0f, 0.0f);
}

void palette_search_row(const PaletteColours& colours, std::string& query,
                        const std::vector<PaletteEntry>& entries, std::size_t selected,
                        std::optional<PalettePick>& pick) {
    const float height = ImGui::GetFrameHeight();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float icon_top = start.y + (height - kSearchIconSize) * 0.5f;
    icon_image(ImRect(ImVec2(start.x, icon_top),
                      ImVec2(start.x + kSearchIconSize, icon_top + kSearchIconSize)),
               "search", kSearchIconSize, colours.secondary);
    ImGui::Dummy(ImVec2(kSearchIconSize, height));
    ImGui::SameLine();

    std::optional<ScopedFont> font(std::in_place, kQueryFont);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    std::string hint_storage;
    const std::string_view hint = text_for_imgui(tr("Search tools and commands…"), hint_storage);
    const std::string hint_text(hint);
    ImGuiContext* gui = ImGui::GetCurrentContext();
    // Has to be the same label, under the same id stack, as in the InputTextWithHint call below;
    // otherwise the active check would compare against a different widget.
    const ImGuiID field = ImGui::GetID("##palette-query");
    // The palette opens with its old query selected, so that typing replaces
    // it; what is typed in the frames before the field takes the keyboard
    // goes to the query all the same, with the caret after it.
    struct QueryCaret {
        bool to_end = false;
        bool select_all = false;
    };
    QueryCaret& caret = memory_get_or_insert<QueryCaret>(gui, memory_id("palette_query_caret"));
    // Drops what an earlier opening left pending. An empty query has nothing to select.
    if (ImGui::IsWindowAppearing()) caret = {false, !query.empty()};
    ImGuiIO& io = ImGui::GetIO();
    if (ImGui::GetActiveID() != field && !ImGui::IsAnyItemActive() &&
        !io.InputQueueCharacters.empty()) {
        // Clears the old query once, at the first early input; the flag is then off, so later
        // characters append. With "rot" kept, typing p and then r gives "pr".
        if (std::exchange(caret.select_all, false)) query.clear();
        for (const ImWchar c : io.InputQueueCharacters) {
            if (c < 0x20 || c == 0x7F) continue;
            char utf8[8] = {};
            ImTextStrToUtf8(utf8, sizeof utf8, &c, &c + 1);
            query += utf8;
        }
        // Emptied so that the field does not insert the same characters again once it is active.
        io.InputQueueCharacters.resize(0);
        caret.to_end = true;
    }
    const auto place_caret = [](ImGuiInputTextCallbackData* data) {
        auto* pending = static_cast<QueryCaret*>(data->UserData);
        // Runs while the field is active, so a request made earlier waits until then. It is
        // cleared after use; otherwise it would move the caret on each frame and undo the user's
        // own cursor moves.
        if (pending->to_end) {
            data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
        } else if (pending->select_all) {
            data->SelectionStart = 0;
            data->CursorPos = data->SelectionEnd = data->BufTextLen;
        }
        *pending = {};
        return 0;
    };
    ImGui::InputTextWithHint("##palette-query", hint_text.c_str(), &query,
                             ImGuiInputTextFlags_CallbackAlways, place_caret, &caret);
    font.reset();
    const bool focused = ImGui::IsItemFocused();
    // Enter ends the editing of a single-line field, so the field may count as deactivated rather
    // than focused in that very frame. The range check also covers an empty list.
    if ((focused || ImGui::IsItemDeactivated()) && enter_pressed() && selected < entries.size()) {
        pick = pick_of(entries[selected]);
    }
    // Typing always goes to the query, but not while a row is held: taking
    // the focus back then would take the row's click with it.
    if (!ImGui::IsAnyItemActive() && !ImGui::IsMouseDown(ImGuiMouseButton_Left))
        ImGui::SetKeyboardFocusHere(-1);
}

void palette_list(const PaletteColours& colours, std::string& query,
                  const std::vector<PaletteEntry>& entries, std::size_t selected,
                  std::optional<PalettePick>& pick) {
    ImGui::Dummy(ImVec2(kPaletteWidth, 0.0f));
    palette_search_row(colours, query, entries, selected, pick);
    ImGui::Separator();
    const ThemePalette theme = theme_palette(ImGui::GetCurrentContext());
    // Without vertical spacing the rows touch; the horizontal spacing keeps its value.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        palette_row(colours, theme, entries[index], index, index == selected, pick);
    }
    ImGui::PopStyleVar();
    if (entries.empty()) {
        std::string storage;
        const std::string_view text = text_for_imgui(tr("No matching tools"), storage);
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colours.secondary));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
    }
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
}

}  // namespace ts::ui
