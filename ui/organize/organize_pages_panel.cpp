/*
 * Draws the panel's two sections for one frame and applies range and subset choices to the tab.
 * The range field's text, its error message and the last selection it displayed live in the tab's
 * OrganizeTabRecord, so they outlast the frame and stay apart between tabs. Input from the range
 * row is parsed or taken as a subset, stored through set_page_selection, then read back into the
 * field. The selection section runs before the options, so the page actions target a selection
 * changed in the same frame.
 */
#include "ui/organize/organize_pages_panel.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <variant>

#include "print/print_error.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/organize_range_row.hpp"
#include "ui/organize/organize_tab_record.hpp"
#include "ui/organize/page_action_buttons.hpp"
#include "ui/organize/page_ranges.hpp"
#include "ui/organize/toolbar_button.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

bool no_modifiers() {
    const ImGuiIO& io = ImGui::GetIO();
    return !io.KeyCtrl && !io.KeyShift && !io.KeyAlt && !io.KeySuper;
}

// The field shows the selection again, without a message.
void show_selection(DocumentTab& tab) {
    OrganizeTabRecord& record = tool_record<OrganizeTabRecord>(tab);
    // Remembering the selection shown here stops pages_selected_section from treating it as new in
    // the next frame, which would overwrite text still being edited.
    record.organize_seen_selection = tab.selected_pages;
    record.organize_range_text = format_page_set(tab.selected_pages);
    record.organize_range_error.reset();
}

// The order matters: show_selection reads the tab's stored selection, so a committed "3, 1-2"
// comes back as "1-3".
void select(DocumentTab& tab, const std::vector<std::uint64_t>& pages) {
    set_page_selection(tab, pages);
    show_selection(tab);
}

// Escape in the field (or in the frame after it left) puts the
// selection's text back and leaves the field unparsed.
bool handle_escape(DocumentTab& tab, ImGuiID field_id) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const bool enabled = !drawing_disabled();
    const bool focused = g.ActiveId == field_id || g.ActiveIdPreviousFrame == field_id;
    if (!enabled || !focused || !named_key_pressed(ImGuiKey_Escape) || !no_modifiers())
        return false;
    consume_key_press(ImGuiKey_Escape);
    // In the frame after the field left, another widget may already be active, and it must keep
    // its hold.
    if (g.ActiveId == field_id) ImGui::ClearActiveID();
    OrganizeTabRecord& record = tool_record<OrganizeTabRecord>(tab);
    // organize_seen_selection needs no update here, because pages_selected_section has already
    // synced it before calling this.
    record.organize_range_text = format_page_set(tab.selected_pages);
    record.organize_range_error.reset();
    return true;
}

// The message of a refused range; the field names the wrong piece in
// double quotes, escaped, so an empty or blank piece still shows.
std::string range_error_message(print::PrintError error) {
    // The error is taken by value so that its piece can be rewritten in place. The debug format
    // adds the quotes and escapes: a\b becomes "a\\b", and an empty piece becomes "".
    if (auto* piece = std::get_if<print::NotAPage>(&error.value))
        piece->page = fmt::format("{:?}", piece->page);
    return print::print_error_message(
        error, [](std::string_view english) { return std::string(tr(english)); });
}

void pages_selected_section(DocumentTab& tab) {
    section_heading("Pages selected");
    OrganizeTabRecord& record = tool_record<OrganizeTabRecord>(tab);
    const bool followed = tab.selected_pages != record.organize_seen_selection;
    if (followed) show_selection(tab);
    // The ID computed next matches the one the row's input gets only under the same scope and
    // label, so the scope stays pushed until the row is drawn.
    push_range_field_scope(tab.document_id);
    const ImGuiID field_id = ImGui::GetID(kRangeFieldLabel);
    // A field being typed in writes its own text back every frame; it lets
    // go, so the selection's text shows and what was typed is dropped.
    const bool released = followed && ImGui::GetActiveID() == field_id;
    // Dropping the active ID makes ImGui report the field as deactivated when it is drawn below.
    // Passing released to the row keeps that from counting as a commit.
    if (released) ImGui::ClearActiveID();
    const bool escaped = handle_escape(tab, field_id);
    const RangeRowResult row = organize_range_row(record.organize_range_text, tab.view.current_page,
                                                  tab.pages, escaped || released);
    ImGui::PopID();
    // A picked subset wins over a commit in the same frame, so text left in the field is not
    // parsed over it.
    if (row.subset) {
        select(tab, *row.subset);
    } else if (row.commit) {
        const auto parsed = parse_page_ranges(record.organize_range_text, tab.pages.size());
        if (parsed) {
            select(tab, *parsed);
        } else {
            // A refused text changes neither the selection nor the field. The message stays until
            // a new selection, Escape or a successful commit clears it.
            record.organize_range_error = range_error_message(parsed.error());
        }
    }
    if (record.organize_range_error) {
        wrapped_text(*record.organize_range_error);
    }
}

// The views must point at text that outlives the frame, since a clicked command travels through
// the slot to the panel's caller. The tables below use string literals.
struct OptionRow {
    std::string_view icon;
    std::string_view label;
    std::string_view command;  // empty: planned
};
constexpr OptionRow kBates[] = {{"hash", "Bates numbering", "edit.bates"}};
constexpr OptionRow kPageTools[] = {
    {"square-dashed-mouse-pointer", "Set page boxes", "page.boxes"},
    {"crop", "Crop pages", "page.crop"},
    {"presentation", "Page transitions", ""},
    {"file-text", "Page templates", ""},
    {"printer", "Print pages", "print.dialog"},
};
constexpr OptionRow kLabels[] = {
    {"tag", "Page labels", "page.number"},
    {"info", "Page properties", ""},
};

void option_rows(std::span<const OptionRow> rows, const ThemePalette& palette,
                 OrganizeAction& slot) {
    for (const OptionRow& row : rows)
        organize_option_row(palette, row.icon, row.label, row.command, slot);
}

void page_options_section(const DocumentTab& tab, bool can_organize, OrganizeAction& slot,
                          const ThemePalette& palette) {
    section_heading("Page options");
    PageTargets targets{selected_or_current_pages(tab), tab.pages.size(), tab.pages, 0};
    // The 0 above is a placeholder for this anchor, the last target page. back() needs a non-empty
    // list, which holds the current page when nothing is selected.
    targets.anchor = targets.pages.back();
    organize_actions(can_organize, targets, slot, palette);
    option_rows(kBates, palette, slot);
    toolbar_separator(palette);
    option_rows(kPageTools, palette, slot);
    toolbar_separator(palette);
    option_rows(kLabels, palette, slot);
}

}  // namespace

void organize_option_row(const ThemePalette& palette, std::string_view icon, std::string_view label,
                         std::string_view command, OrganizeAction& slot) {
    // The slot receives a view, not a copy, so the command's text has to live until the slot has
    // been handled.
    if (toolbar_button(palette, icon, label, command.empty(), false).clicked) slot = command;
}

void organize_pages_panel(DocumentTab& tab, bool can_organize, OrganizeAction& slot,
                          const ThemePalette& palette) {
    pages_selected_section(tab);
    page_options_section(tab, can_organize, slot, palette);
}

}  // namespace ts::ui
