/*
 * Draws one row of the file table and gathers what the user does there into the single slot
 * `frame.action`, which the caller carries out. draw_combine_row first lays a selectable across
 * the whole row, then puts the grip and the five cells on top of it. A later write to
 * `frame.action` replaces an earlier one, so the order of the steps decides which request wins.
 * The list itself changes here only through the page-range text, edited in place. Rows are named
 * by position in `combine_files`, and the frame's per-row results are read only after a bounds
 * check, as they may be shorter than the list.
 */
#include "ui/combine_ui/combine_row.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <chrono>
#include <cmath>

#include "ui/bidi/bidi.hpp"
#include "ui/combine_ui/combine_label.hpp"
#include "ui/combine_ui/combine_summary.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/relative_time.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kRowRed{215, 55, 63, 255};
constexpr Color32 kRowAmber{230, 134, 25, 255};
// In points. It is both the minimum height given to the table row and the height the centring
// assumes, so the two must stay the same number.
constexpr float kRowHeight = 32.0f;

using namespace combine_action;

// Places the cursor so that an item `height` high sits in the middle of
// the 32-point row.
void centre_in_row(float height) {
    // Works only inside a table, since the current table is dereferenced, and only after the row
    // has been started, since RowPosY1 is that row's top.
    const ImGuiTable* table = ImGui::GetCurrentTable();
    // x is kept and y is counted from the row's top: an 18-high grip starts 7 below it. Rounding
    // puts texts and icons on whole pixels.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x,
                                     std::round(table->RowPosY1 + (kRowHeight - height) / 2.0f)));
    // The table lines texts up with the row's baseline; here each is placed.
    ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
}

// The Dummy reserves the space in the layout, so that a following SameLine continues after the
// icon; the image is then drawn into that rectangle.
void row_icon(std::string_view icon, float size, Color32 tint) {
    ImGui::Dummy(ImVec2(size, size));
    icon_image(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), icon, size, tint);
}

// Times before 1970 are raised to 0 and seconds are dropped: 90061 gives "1970-01-02 01:01 UTC".
std::string utc_minutes(std::int64_t seconds) {
    const auto time =
        std::chrono::sys_seconds(std::chrono::seconds(std::max<std::int64_t>(seconds, 0)));
    // Rounding down to whole days leaves a remainder below 24 hours, which is what the clock part
    // is made from.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02} UTC", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count());
}

void name_cell(const CombineEntry& entry, const ThemePalette& palette) {
    const float x = ImGui::GetCursorScreenPos().x;
    centre_in_row(16.0f);
    row_icon("file-text", 16.0f, palette.icon);
    ImGui::SameLine(0.0f, 6.0f);
    // Pins the text 22 from the cell's left edge, the 16 of the icon plus the gap of 6.
    ImGui::SetCursorScreenPos(ImVec2(x + 22.0f, ImGui::GetCursorScreenPos().y));
    centre_in_row(ImGui::GetTextLineHeight());
    // Lives until the label is drawn, in case the returned text points into it.
    std::string storage;
    combine_label(visual_order(entry.name, storage), {}, palette.text_primary);
}

void size_cell(const CombineEntry& entry, const ThemePalette& palette) {
    centre_in_row(ImGui::GetTextLineHeight());
    // An entry without bytes shows a size of 0.
    combine_label(byte_size_text(entry.pdf_bytes ? entry.pdf_bytes->size() : 0), {},
                  palette.text_secondary);
}

void modified_cell(const CombineEntry& entry, const ThemePalette& palette) {
    centre_in_row(ImGui::GetTextLineHeight());
    // An unknown time gives a dash and no tooltip.
    if (!entry.modified) {
        combine_label("-", {}, palette.text_muted);
        return;
    }
    const FileTime time =
        std::chrono::system_clock::time_point(std::chrono::seconds(*entry.modified));
    combine_label(format_relative_time(time), {}, palette.text_secondary);
    // Asks about the label just drawn, so nothing may be submitted between the two.
    if (ImGui::IsItemHovered()) hover_tooltip(utc_minutes(*entry.modified));
}

// The count covers all renames but the list stops at three pairs: with five renames {n} is 5 and
// {list} holds the first three.
std::string field_rename_message(const std::vector<organize::FieldNamePair>& renames) {
    std::string list;
    for (std::size_t i = 0; i < renames.size() && i < 3; ++i) {
        if (i > 0) list += ", ";
        list += renames[i].first + " \u2192 " + renames[i].second;
    }
    return fill_placeholders(
        plural(renames.size(),
               "{n} field name collides with earlier files and will be renamed: {list}",
               "{n} field names collide with earlier files and will be renamed: {list}"),
        {{"n", std::to_string(renames.size())}, {"list", list}});
}

}  // namespace

bool combine_rows_dragged() {
    // ImGui's drag state lives in its context, so without one the answer is simply no.
    if (ImGui::GetCurrentContext() == nullptr) return false;
    const ImGuiPayload* dragged = ImGui::GetDragDropPayload();
    return dragged && dragged->IsDataType(kCombineRowPayload);
}

// `row` must be a valid list position. The order matters: the status cell shows only the first
// message in its line, so the file's own problem comes before a refused page range.
RowMessages combine_row_messages(const CombineFrame& frame, std::size_t row) {
    const CombineEntry& entry = frame.scope.combine.combine_files[row];
    RowMessages messages;
    if (entry.problem) messages.errors.push_back(*entry.problem);
    if (row < frame.page_selections.size() && !frame.page_selections[row])
        messages.errors.push_back(frame.page_selections[row].error());
    // This assigns the whole list, so it has to come before the warnings appended below.
    messages.warnings = entry.notes;
    if (row < frame.duplicate_flags.size() && frame.duplicate_flags[row])
        messages.warnings.emplace_back(tr("Added more than once"));
    if (row < frame.field_collisions.size() && !frame.field_collisions[row].empty())
        messages.warnings.push_back(field_rename_message(frame.field_collisions[row]));
    return messages;
}

void paint_row_grip(const ThemePalette& palette, bool rows_dragged) {
    ImGui::Dummy(ImVec2(12.0f, 18.0f));
    const ImVec2 centre(ImGui::GetItemRectMin().x + 6.0f, ImGui::GetItemRectMin().y + 9.0f);
    // The flag keeps the dots bright while the grip is held down, when the pressed button would
    // otherwise block hovering.
    const bool bright =
        rows_dragged || ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const ImU32 colour = to_imgui(bright ? palette.text_secondary : palette.text_muted);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const float dx : {-2.5f, 2.5f}) {
        for (const float dy : {-5.0f, 0.0f, 5.0f})
            draw->AddCircleFilled(ImVec2(centre.x + dx, centre.y + dy), 1.4f, colour);
    }
}

void row_unlock_menu_item(std::optional<CombineAction>& action, std::size_t row,
                          std::pair<float, float> anchor) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The leading spaces leave room for the icon, which is drawn over the start of the item
    // afterwards.
    const bool clicked =
        ImGui::Selectable(imgui_label("      " + std::string(tr("Unlock…"))).c_str());
    const float height = ImGui::GetItemRectSize().y;
    // Centres the 15-high icon in the item: for a height of 19 it runs from 2 to 17.
    icon_image(ImRect(ImVec2(start.x, start.y + (height - 15.0f) / 2.0f),
                      ImVec2(start.x + 15.0f, start.y + (height + 15.0f) / 2.0f)),
               "lock-open", 15.0f, theme_palette(ImGui::GetCurrentContext()).text_primary);
    if (!clicked) return;
    action = CombineAction{Unlock{anchor, row}};
    ImGui::CloseCurrentPopup();
}

void show_combine_pages_cell(CombineFrame& frame, std::size_t row) {
    CombineEntry& entry = frame.scope.combine.combine_files[row];
    const ThemePalette& palette = frame.palette;
    // Three cases follow from this: no result for the row (null), a refused range (an error
    // inside), and a range that takes pages.
    const PageSelection* selection =
        row < frame.page_selections.size() ? &frame.page_selections[row] : nullptr;
    const bool refused = selection && !*selection;
    // The same height that the padding below gives the box: a font of 16 gets padding 7 and makes
    // 30, a font of 20 gets the least padding of 6 and makes 32.
    centre_in_row(std::max(30.0f, ImGui::GetFontSize() + 12.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(10.0f, std::max(6.0f, (30.0f - ImGui::GetFontSize()) / 2.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::SetNextItemWidth(88.0f);
    // A file with a problem has no pages to choose, and while a combine runs nothing may change
    // the list.
    ImGui::BeginDisabled(entry.problem.has_value() || frame.scope.combine.job.has_value());
    const bool changed = ImGui::InputTextWithHint("##pages", std::string(tr("All pages")).c_str(),
                                                  &entry.page_range);
    ImGui::EndDisabled();
    ImGui::PopStyleVar(3);
    // The box's id and rectangle are taken before the count label becomes the last item.
    const ImGuiID box = ImGui::GetItemID();
    const ImRect rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Being edited wins over being refused, so a half-typed range isn't outlined in red; the count
    // beside it still turns red.
    if (ImGui::GetActiveID() == box) {
        draw->AddRect(rect.Min, rect.Max, to_imgui(palette.accent), 4.0f, 0, 1.5f);
    } else if (refused) {
        draw->AddRect(rect.Min, rect.Max, to_imgui(kRowRed), 4.0f, 0, 1.5f);
    } else {
        draw->AddRect(rect.Min, rect.Max,
                      to_imgui(ImGui::IsItemHovered() ? palette.text_secondary : palette.border),
                      4.0f, 0, 1.0f);
    }
    if (ImGui::IsItemHovered()) {
        hover_tooltip(refused ? selection->error()
                              : fill_placeholders(tr("Pages of {name} to combine, e.g. 1-3, 6"),
                                                  {{"name", entry.name}}));
    }
    // Entering the box selects its row without Shift or Ctrl. The flag stops draw_combine_row from
    // replacing this with a row click, which it looks at after the cells.
    if (ImGui::IsItemActivated()) {
        frame.page_box_focused = true;
        frame.action = CombineAction{SelectFile{{}, row}};
    }
    // Only reports the edit; the outline and count drawn in this pass still come from the
    // selection already in the frame.
    if (changed) frame.page_ranges_edited = true;
    ImGui::SameLine(0.0f, 8.0f);
    centre_in_row(ImGui::GetTextLineHeight());
    std::string count = "-";
    if (!entry.problem) {
        const std::string n = std::to_string(entry.page_count);
        // A range taking 4 pages of 9 reads "4 of 9"; a refused or absent selection reads "? of
        // 9".
        count = selection && *selection
                    ? fill_placeholders(tr("{k} of {n}"),
                                        {{"k", std::to_string((*selection)->count)}, {"n", n}})
                    : fill_placeholders(tr("? of {n}"), {{"n", n}});
    }
    combine_label(count, {11.5f, FontFamily::Proportional}, refused ? kRowRed : palette.text_muted);
}

void show_combine_status_cell(CombineFrame& frame, std::size_t row) {
    const CombineEntry& entry = frame.scope.combine.combine_files[row];
    const RowMessages messages = combine_row_messages(frame, row);
    // A row with nothing to report leaves the cell empty; past this point at least one of the two
    // lists has a first message.
    if (messages.errors.empty() && messages.warnings.empty()) return;
    const bool error = !messages.errors.empty();
    centre_in_row(15.0f);
    row_icon(error ? "circle-x" : "triangle-alert", 15.0f, error ? kRowRed : kRowAmber);
    ImGui::SameLine(0.0f, 6.0f);
    centre_in_row(ImGui::GetTextLineHeight());
    // Locked files get the link between the icon and the message, whichever of the two passwords
    // they need.
    if (is_locked(entry)) {
        const std::string link(tr("Unlock…"));
        const Response response = interact("combine-row-unlock", text_size({}, link));
        record_widget(response, WidgetRole::Link, link);
        const bool lit = response.hovered || response.keyboard_focused;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw_text(draw, {}, response.rect.Min, to_imgui(frame.palette.accent), link);
        if (lit) {
            draw->AddLine(ImVec2(response.rect.Min.x, response.rect.Max.y), response.rect.Max,
                          to_imgui(frame.palette.accent), 1.0f);
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
        if (response.hovered) {
            hover_tooltip(entry.protection == Protection::NeedsPassword
                              ? tr("Enter the password that opens it")
                              : tr("Enter the permissions password to allow combining"));
        }
        // Anchors the prompt 6 below the link's lower left corner.
        if (response.clicked)
            frame.action =
                CombineAction{Unlock{{response.rect.Min.x, response.rect.Max.y + 6.0f}, row}};
        ImGui::SameLine(0.0f, 6.0f);
        centre_in_row(ImGui::GetTextLineHeight());
    }
    const std::string& first = error ? messages.errors.front() : messages.warnings.front();
    combine_label(first, {}, error ? kRowRed : frame.palette.text_primary);
    if (ImGui::IsItemHovered()) {
        std::string all;
        // The cell has room for one message; the tooltip holds them all, one per line, errors
        // first.
        for (const auto* list : {&messages.errors, &messages.warnings}) {
            for (const std::string& text : *list) all += (all.empty() ? "" : "\n") + text;
        }
        hover_tooltip(all);
    }
}

void draw_combine_row(CombineFrame& frame, std::size_t row,
                      const std::array<std::uint8_t, 5>& column_order) {
    CombineState& combine = frame.scope.combine;
    const CombineEntry& entry = combine.combine_files[row];
    const ThemePalette& palette = frame.palette;
    const bool selected = row < frame.selected_flags.size() && frame.selected_flags[row];
    // Keyed by the entry's id, not its position, so that the state of the page box and the menu
    // stays with the file when rows move.
    ImGui::PushID(static_cast<int>(entry.id));
    ImGui::TableNextRow(ImGuiTableRowFlags_None, kRowHeight);

    ImGui::TableSetColumnIndex(0);
    const ImVec2 row_start = ImGui::GetCursorScreenPos();
    ImGui::PushStyleColor(ImGuiCol_Header, to_imgui(palette.accent_bg));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, to_imgui(palette.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, to_imgui(palette.active_bg));
    // Allowing overlap lets the grip, page box and link, submitted later on top of it, take the
    // mouse. The height leaves out the cell padding, so the row stays at 32.
    const bool row_clicked = ImGui::Selectable(
        "##combine-row", selected,
        ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
        ImVec2(0.0f, kRowHeight - 2.0f * ImGui::GetStyle().CellPadding.y));
    ImGui::PopStyleColor(3);
    const ImRect row_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // Read now, while the selectable is still the last item; the menu itself opens after the
    // cells.
    const bool row_menu = is_locked(entry) && ImGui::IsItemClicked(ImGuiMouseButton_Right);
    const bool rows_dragged = combine_rows_dragged();
    std::optional<CombineAction> drop;
    // The target attaches to the last item, the selectable, so the whole row accepts a drop.
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(
                kCombineRowPayload, ImGuiDragDropFlags_AcceptBeforeDelivery |
                                        ImGuiDragDropFlags_AcceptNoDrawDefaultRect)) {
            // The payload is the dragged row's position, stored as a std::size_t by the grip
            // below; both ends must use the same type.
            const std::size_t from = *static_cast<const std::size_t*>(payload->Data);
            if (from != row) {
                const ImGuiTable* table = ImGui::GetCurrentTable();
                // The line shows where the row would land: dragging row 1 onto row 3 marks the
                // lower edge of 3, dragging 3 onto 1 the upper edge of 1.
                const float y = from < row ? row_rect.Max.y : row_rect.Min.y;
                ImGui::GetForegroundDrawList()->AddLine(ImVec2(table->OuterRect.Min.x, y),
                                                        ImVec2(table->OuterRect.Max.x, y),
                                                        to_imgui(palette.accent), 2.0f);
            }
            // Accepting before delivery brings the payload here on every hovering frame, for the
            // line; only the release makes a request.
            if (payload->IsDelivery()) drop = CombineAction{DropOnFile{from, row}};
        }
        ImGui::EndDragDropTarget();
    }
    // Back to the start of the row, since the selectable moved the cursor on.
    ImGui::SetCursorScreenPos(row_start);
    centre_in_row(18.0f);
    ImGui::PushID("combine-drag");
    // Only dragged: the keyboard moves rows with Alt and the arrows.
    ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
    ImGui::InvisibleButton("grip", ImVec2(12.0f, 18.0f));
    ImGui::PopItemFlag();
    ImGui::PopID();
    const bool grip_hovered = ImGui::IsItemHovered();
    if (grip_hovered && !rows_dragged) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        hover_tooltip(tr("Drag to reorder"));
    }
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_None)) {
        // ImGui copies the bytes, so pointing at the local `row` is enough.
        ImGui::SetDragDropPayload(kCombineRowPayload, &row, sizeof(row));
        paint_row_grip(palette, true);
        ImGui::EndDragDropSource();
    }
    // The button only takes the mouse; the dots are painted over its place.
    ImGui::SetCursorScreenPos(ImGui::GetItemRectMin());
    paint_row_grip(palette, rows_dragged || grip_hovered);

    for (std::size_t k = 0; k < column_order.size(); ++k) {
        // Table column 0 is the grip, so the data column at place k goes into table column k + 1.
        ImGui::TableSetColumnIndex(static_cast<int>(k + 1));
        switch (static_cast<CombineColumn>(column_order[k])) {
            case CombineColumn::Name:
                name_cell(entry, palette);
                break;
            case CombineColumn::Pages:
                show_combine_pages_cell(frame, row);
                break;
            case CombineColumn::Size:
                size_cell(entry, palette);
                break;
            case CombineColumn::Modified:
                modified_cell(entry, palette);
                break;
            case CombineColumn::Warnings:
                show_combine_status_cell(frame, row);
                break;
        }
    }

    if (row_clicked && !frame.page_box_focused) {
        const ImGuiIO& io = ImGui::GetIO();
        frame.action = CombineAction{SelectFile{{io.KeyShift, io.KeyCtrl}, row}};
    }
    // Comes after the click, so a drop wins over it and over anything the cells asked for.
    if (drop) frame.action = drop;
    // Opened and begun under the same entry id, which gives every row a menu of its own.
    if (row_menu) ImGui::OpenPopup("combine-row-menu");
    if (ImGui::BeginPopup("combine-row-menu")) {
        row_unlock_menu_item(frame.action, row, {row_rect.Min.x, row_rect.Max.y});
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

}  // namespace ts::ui
