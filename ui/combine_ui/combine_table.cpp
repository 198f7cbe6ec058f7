/*
 * Draws the file table with its movable, resizable columns and turns what the user does to the
 * headings into changes of the settings or an action for the frame. Widths are chosen before the
 * table opens; heading events and the widths ImGui ended up with are collected while it is drawn
 * and applied after it closes, so the column order stays fixed within a frame. ImGui remembers
 * widths per table ID, so a counter in the shared state is part of that ID, and raising it makes
 * ImGui take the handed widths afresh.
 */
#include "ui/combine_ui/combine_table.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/combine_ui/combine_row.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

// Marks a drag as carrying a CombineColumn; other drags are ignored by the headings because their
// payload type differs.
constexpr const char* kColumnPayload = "combine-column";
constexpr float kHandleWidth = 18.0f;
constexpr float kHeaderHeight = 26.0f;
constexpr FontId kHeadingFont{12.5f, FontFamily::Medium};

// The fixed default widths of Pages, Size and Modified.
constexpr float kPagesWidth = 170.0f;
constexpr float kSizeWidth = 84.0f;
constexpr float kModifiedWidth = 110.0f;

// Shows the title of the dragged column beside the pointer, on the foreground list so that it lies
// above the table. The box is 16 points wider and 8 higher than the text, which is inset by half
// of that. Without a valid pointer position there is nowhere to put it.
void floating_heading_label(CombineColumn column, const ThemePalette& palette) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&pointer)) return;
    const std::string title = combine_column_title(column);
    const ImVec2 size = text_size(kHeadingFont, title);
    const ImVec2 min(pointer.x + 10.0f, pointer.y + 8.0f);
    const ImVec2 max(min.x + size.x + 16.0f, min.y + size.y + 8.0f);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddRectFilled(min, max, to_imgui(palette.window_bg), 4.0f);
    draw->AddRect(min, max, to_imgui(palette.accent), 4.0f, 0, 1.0f);
    draw_text(draw, kHeadingFont, ImVec2(min.x + 8.0f, min.y + 4.0f),
              to_imgui(palette.text_primary), title);
}

}  // namespace

std::string combine_column_title(CombineColumn column) {
    switch (column) {
        case CombineColumn::Name:
            return std::string(tr("File name"));
        case CombineColumn::Pages:
            return std::string(tr("Pages"));
        case CombineColumn::Size:
            return std::string(tr("Size"));
        case CombineColumn::Modified:
            return std::string(tr("Modified"));
        case CombineColumn::Warnings:
            return std::string(tr("Warnings"));
    }
    // Reached for a value outside the enumeration, which gets an empty title.
    return {};
}

float combine_column_minimum(CombineColumn column) {
    // The array is indexed by the enumerator's value, not by where the column is displayed.
    return kCombineColumnMinimumWidths[static_cast<std::size_t>(column)];
}

ColumnWidths combine_table_widths(CombineState& combine, const CombineColumns& columns,
                                  float area_width, float item_spacing) {
    // Stored widths win whatever the area's width is, and the basis is left untouched.
    if (columns.widths) return *columns.widths;
    // The room left for the five columns after the grip column and six gaps: an area of 1054 with
    // a spacing of 6 leaves 1000.
    const float basis = area_width - kHandleWidth - 6.0f * item_spacing;
    // The comparison is with the basis last accepted, so small changes add up: from 1000, 1000.9
    // is ignored and 1001.5 starts a new table.
    if (std::abs(basis - combine.table_width_basis) > 1.0f) {
        combine.table_width_basis = basis;
        ++combine.table_generation;
    }
    // Name and Warnings share what the three fixed columns leave, 55 to 45. A basis of 1000 leaves
    // 636, so they get 349.8 and 286.2. A basis of 246 falls to the floor of 260, giving 143 and
    // 117, and the latter is raised to 120.
    const float flexible =
        std::max(combine.table_width_basis - (kPagesWidth + kSizeWidth + kModifiedWidth), 260.0f);
    return {std::max(0.55f * flexible, 140.0f), kPagesWidth, kSizeWidth, kModifiedWidth,
            std::max(0.45f * flexible, 120.0f)};
}

void store_reported_widths(CombineColumns& columns, const ColumnWidths& handed,
                           const ColumnWidths& reported) {
    for (std::size_t i = 0; i < handed.size(); ++i) {
        // The half point of tolerance keeps rounding from being stored as a resize, which would
        // stop the defaults from following the area. One column past it stores all five widths.
        if (std::abs(handed[i] - reported[i]) > 0.5f) {
            columns.widths = reported;
            return;
        }
    }
}

void apply_column_event(CombineState& combine, CombineColumns& columns, const ColumnEvent& event,
                        std::optional<CombineAction>& action) {
    if (const auto* sort = std::get_if<column_event::Sort>(&event)) {
        action = CombineAction{combine_action::SortBy{sort->column}};
    } else if (const auto* move = std::get_if<column_event::Move>(&event)) {
        // The moved column is taken out before the target is looked up, so the insertion point is
        // right whichever way it moves. With 0,1,2,3,4, moving 2 before 0 leaves 0,1,3,4 and then
        // gives 2,0,1,3,4.
        std::vector<std::uint8_t> order;
        for (const std::uint8_t column : columns.order) {
            if (column != static_cast<std::uint8_t>(move->column)) order.push_back(column);
        }
        const auto target = std::ranges::find(order, static_cast<std::uint8_t>(move->target));
        // A target that isn't in the list puts the column at the end.
        const auto at = target == order.end() ? order.end() : target + (move->after ? 1 : 0);
        order.insert(at, static_cast<std::uint8_t>(move->column));
        // The length differs if the moved column wasn't in the order exactly once; the fixed-size
        // array would then not fit, so the order is left alone.
        if (order.size() != columns.order.size()) return;
        std::ranges::copy(order, columns.order.begin());
        // ImGui keeps widths by column position, so the new order needs a new table for each
        // column to get its own width.
        ++combine.table_generation;
    } else {
        columns.widths.reset();
        columns.order = CombineColumns{}.order;
        // With the basis at 0, the next call of combine_table_widths finds the area changed and
        // starts the new table there.
        combine.table_width_basis = 0.0f;
    }
}

void reset_columns_menu(std::optional<ColumnEvent>& event) {
    if (ImGui::Selectable(imgui_label(tr("Reset columns")).c_str())) {
        event = column_event::Reset{};
        ImGui::CloseCurrentPopup();
    }
}

// The heading is one invisible button with its looks painted over it. A sort_order of 1 is
// ascending, 0 descending and 2 unsorted, whatever sort_column says.
void draw_column_header_cell(CombineColumn column, std::uint8_t sort_column,
                             std::uint8_t sort_order, const ThemePalette& palette,
                             std::optional<ColumnEvent>& event) {
    const std::string title = combine_column_title(column);
    const bool sorted = sort_order != 2 && sort_column == static_cast<std::uint8_t>(column);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // ImGui asserts on a button of zero width, which a squeezed column could otherwise ask for.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // The ID keeps the button and the popup of each heading apart, as they share their names.
    ImGui::PushID(static_cast<int>(column));
    const bool pressed = ImGui::InvisibleButton("combine-heading", ImVec2(width, kHeaderHeight));
    // Read out as the caption, with the direction on the sorted column.
    std::string spoken = title;
    if (sorted)
        spoken +=
            ", " + std::string(sort_order == 1 ? tr("sorted ascending") : tr("sorted descending"));
    record_last_item(WidgetRole::Button, spoken);
    const ImRect cell(start, ImVec2(start.x + width, start.y + kHeaderHeight));
    // This and IsItemActive below ask about ImGui's last item, so no other item may come between
    // them and the button.
    const bool hovered = ImGui::IsItemHovered();
    // Collected apart from the caller's event, which is overwritten only if this heading has
    // something to report; a later idle heading can't erase an earlier one's event.
    std::optional<ColumnEvent> own;

    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    const bool column_dragged = payload && payload->IsDataType(kColumnPayload);
    // A release that ends a drag of the heading is no click.
    const bool clicked = pressed && !column_dragged;
    std::optional<CombineColumn> dragged_column;
    // ImGui holds its own copy of the payload, written below from a CombineColumn, so it must be
    // read back as the same type.
    if (column_dragged) dragged_column = *static_cast<const CombineColumn*>(payload->Data);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (dragged_column == column) {
        draw->AddRectFilled(cell.Min, cell.Max, to_imgui(palette.active_bg), 4.0f);
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    } else {
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (ImGui::IsItemActive()) {
            draw->AddRectFilled(cell.Min, cell.Max, to_imgui(palette.active_bg), 4.0f);
        } else if (hovered) {
            draw->AddRectFilled(cell.Min, cell.Max, to_imgui(palette.hover_bg), 4.0f);
        }
    }
    const ImVec2 caption = text_size(kHeadingFont, title);
    draw->PushClipRect(cell.Min, cell.Max, true);
    draw_text(draw, kHeadingFont,
              ImVec2(cell.Min.x + 4.0f, cell.Min.y + (kHeaderHeight - caption.y) / 2.0f),
              to_imgui(sorted ? palette.text_primary : palette.text_secondary), title);
    draw->PopClipRect();
    if (sorted) {
        // The caption starts 4 points in, so a 12-point chevron centred 14 points past its width
        // leaves a gap of 4.
        const ImVec2 centre(cell.Min.x + caption.x + 14.0f, cell.GetCenter().y);
        icon_image(ImRect(ImVec2(centre.x - 6.0f, centre.y - 6.0f),
                          ImVec2(centre.x + 6.0f, centre.y + 6.0f)),
                   sort_order == 1 ? "chevron-up" : "chevron-down", 12.0f, palette.text_primary);
    }
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        ImGui::SetDragDropPayload(kColumnPayload, &column, sizeof(column));
        ImGui::EndDragDropSource();
    }
    if (dragged_column && *dragged_column != column &&
        ImGui::IsMouseHoveringRect(cell.Min, cell.Max)) {
        // The drop below splits the heading at the same centre, so the column lands on the side
        // where this line was shown.
        const bool right = ImGui::GetIO().MousePos.x > cell.GetCenter().x;
        const float x = right ? cell.Max.x : cell.Min.x;
        // The clip is widened by 3 points and not intersected with the current one, since the line
        // sits on the cell's edge and would lose half its thickness.
        draw->PushClipRect(ImVec2(cell.Min.x - 3.0f, cell.Min.y - 3.0f),
                           ImVec2(cell.Max.x + 3.0f, cell.Max.y + 3.0f), false);
        draw->AddLine(ImVec2(x, cell.Min.y), ImVec2(x, cell.Max.y), to_imgui(palette.accent), 2.5f);
        draw->PopClipRect();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* drop = ImGui::AcceptDragDropPayload(kColumnPayload)) {
            const CombineColumn from = *static_cast<const CombineColumn*>(drop->Data);
            if (from != column) {
                const bool after =
                    ImGui::IsMousePosValid() && ImGui::GetIO().MousePos.x > cell.GetCenter().x;
                own = column_event::Move{from, column, after};
            }
        }
        ImGui::EndDragDropTarget();
    }
    if (hovered && !column_dragged)
        hover_tooltip(tr("Click to sort, drag to move the column. Drag its edge to resize it."));
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("combine-heading-menu");
    if (ImGui::BeginPopup("combine-heading-menu")) {
        reset_columns_menu(own);
        ImGui::EndPopup();
    }
    if (clicked) own = column_event::Sort{column};
    ImGui::PopID();
    if (own) event = own;
}

void show_combine_file_table(CombineFrame& frame) {
    CombineScope& scope = frame.scope;
    CombineState& combine = scope.combine;
    CombineColumns& columns = scope.columns;
    const ColumnWidths handed = combine_table_widths(
        combine, columns, ImGui::GetContentRegionAvail().x, ImGui::GetStyle().ItemSpacing.x);
    std::optional<ColumnEvent> event;
    std::optional<ColumnWidths> report;
    bool actual_below_minimum = false;
    const ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg |
                                  ImGuiTableFlags_ScrollY | ImGuiTableFlags_ScrollX |
                                  ImGuiTableFlags_NoSavedSettings | ImGuiTableFlags_SizingFixedFit;
    const ImVec2 outer(0.0f, std::max(ImGui::GetContentRegionAvail().y, 200.0f));
    const ThemePalette& palette = frame.palette;
    ImGui::PushStyleColor(ImGuiCol_TableHeaderBg, to_imgui(palette.surface_bg));
    ImGui::PushStyleColor(ImGuiCol_TableBorderStrong, to_imgui(palette.separator));
    ImGui::PushStyleColor(ImGuiCol_TableBorderLight, to_imgui(palette.separator));
    ImGui::PushStyleColor(ImGuiCol_TableRowBg, to_imgui(palette.subtle_bg));
    ImGui::PushStyleColor(ImGuiCol_TableRowBgAlt, IM_COL32(0, 0, 0, 0));
    // Part of the table's ID: a raised generation is an unknown table to ImGui, which then takes
    // its widths from TableSetupColumn again.
    ImGui::PushID(static_cast<int>(combine.table_generation));
    if (ImGui::BeginTable("combine-files", 6, flags, outer)) {
        // Keeps the heading row in place while the files scroll.
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("##grip",
                                ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize,
                                kHandleWidth);
        // Columns are set up by display position, but handed is indexed by column value, so a
        // width stays with its column after a move.
        for (const std::uint8_t column : columns.order) {
            ImGui::TableSetupColumn(
                combine_column_title(static_cast<CombineColumn>(column)).c_str(),
                ImGuiTableColumnFlags_WidthFixed, handed[column]);
        }
        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kHeaderHeight);
        for (std::size_t k = 0; k < columns.order.size(); ++k) {
            ImGui::TableSetColumnIndex(static_cast<int>(k + 1));
            draw_column_header_cell(static_cast<CombineColumn>(columns.order[k]),
                                    combine.sort_column, combine.sort_order, frame.palette, event);
        }
        ImGuiTable* table = ImGui::GetCurrentTable();
        // A skipped window gives no widths worth reading; the report stays empty and nothing is
        // stored.
        if (!ImGui::GetCurrentWindow()->SkipItems) {
            report = handed;
            for (std::size_t k = 0; k < columns.order.size(); ++k) {
                const auto column = static_cast<CombineColumn>(columns.order[k]);
                // Position 0 is the grip, so the column at k in the order is table column k + 1.
                const float width = table->Columns[static_cast<int>(k + 1)].WidthRequest;
                const float minimum = combine_column_minimum(column);
                if (width < minimum - 0.5f) actual_below_minimum = true;
                (*report)[columns.order[k]] =
                    std::clamp(width, minimum, kCombineColumnMaximumWidth);
            }
        }
        ImGuiListClipper clipper;
        // Just the rows in view are drawn. The clipper works out positions from a row height of
        // 32, which draw_combine_row has to keep to.
        clipper.Begin(static_cast<int>(combine.combine_files.size()), 32.0f);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row)
                draw_combine_row(frame, static_cast<std::size_t>(row), columns.order);
        }
        ImGui::EndTable();
    }
    ImGui::PopID();
    // The count must match the five colours pushed above, also when BeginTable returned false.
    ImGui::PopStyleColor(5);
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    if (payload && payload->IsDataType(kColumnPayload))
        floating_heading_label(*static_cast<const CombineColumn*>(payload->Data), frame.palette);
    // Widths are stored before the event is applied: a reset in this frame clears them last, where
    // the other order would store the old ones again.
    if (report) {
        store_reported_widths(columns, handed, *report);
        // A column dragged under its minimum starts again from the minimum.
        if (actual_below_minimum) ++combine.table_generation;
    }
    if (event) apply_column_event(combine, columns, *event, frame.action);
}

}  // namespace ts::ui
