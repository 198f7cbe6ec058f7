/*
 * Draws the bodies of the optimizer dialog and the space audit, and reports what was clicked
 * through flags in the state and the frame's outcome. The settings pages edit OptimizeState in
 * place; OK leaves a confirmation flag and asks for a close, while the audit button stores fresh
 * audit rows and switches dialogs. The audit body then formats those stored rows on each frame
 * without auditing again. It builds the texts, translates them, measures them and paints them, in
 * that order, because the column widths depend on the translated texts.
 */
#include "ui/optimize_ui/optimizer_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string_view>

#include "ui/canvas/documents.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/optimize_ui/optimize_settings.hpp"
#include "ui/optimize_ui/optimizer_rows.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/steady_height.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Ties a checkbox to a kind number in the discard list, where being ticked means that the number
// is present, so there is no bool to bind.
struct DiscardBox {
    std::string_view label;
    std::uint8_t kind;
};

// The hidden-information kinds each page offers. Kind 2 removes comments
// only (widgets and multimedia stay), so its box says no more than that.
constexpr DiscardBox kDiscardObjectKinds[] = {
    {"Discard bookmarks", 6}, {"Flatten form fields", 3}, {"Discard hidden layer content", 5}};
// With the table above and kind 7 in discard_objects_page, these cover kinds 0 to 8, each in one
// place. A kind listed twice would give two boxes that edit the same entry.
constexpr DiscardBox kDiscardUserDataKinds[] = {
    {"Discard all comments", 2},
    {"Discard document information and metadata", 0},
    {"Discard all object data (file attachments)", 1},
    {"Discard private data of other applications", 8},
    {"Discard hidden text", 4},
};

// Translation happens here, so callers pass the English label.
void option_box(std::string_view label, bool& value) { add_themed_checkbox(tr(label), value); }

void discard_boxes(std::span<const DiscardBox> boxes, std::vector<std::uint8_t>& list) {
    for (const DiscardBox& box : boxes) property_toggle_button(list, box.kind, box.label);
}

void images_page(OptimizeSettings& settings, const ThemePalette& palette) {
    option_box("Merge image fragments", settings.options.merge_image_fragments);
    // Both groups hold the same controls, so this first argument must differ: it is part of ids
    // such as "##color-compression", and equal ids would make ImGui mix the controls up.
    image_settings_group("color", "Color Images", settings.options.color_images);
    image_settings_group("gray", "Grayscale Images", settings.options.gray_images);
    card_text(tr("Each image is measured where pages draw it; an image is replaced only if the "
                 "result is smaller."),
              FontId{}, palette.text_secondary);
}

void discard_objects_page(OptimizeSettings& settings) {
    optimize::OptimizeSettings& o = settings.options;
    // This box edits the discard list, while the four below edit flags in options. Applying a
    // preset therefore resets those four and leaves this one alone.
    property_toggle_button(settings.discard, 7, "Discard all links, actions and JavaScript");
    option_box("Discard alternate images", o.discard_alternate_images);
    option_box("Discard embedded page thumbnails", o.discard_thumbnails);
    option_box("Discard document tags", o.discard_document_tags);
    option_box("Discard embedded print settings", o.discard_print_settings);
    discard_boxes(kDiscardObjectKinds, settings.discard);
}

void clean_up_page(OptimizeSettings& settings) {
    optimize::OptimizeSettings& o = settings.options;
    option_box("Use Flate to encode streams that are not encoded", o.encode_with_flate);
    option_box("Remove invalid links and bookmarks", o.remove_invalid_links);
    option_box("Remove unreferenced named destinations", o.remove_unreferenced_destinations);
    // Every copy is written with these; they are shown so the user knows.
    bool always = true;
    // The checkbox needs a bool it could write to, but a disabled one takes no clicks, so the
    // shared local stays true for both. The matching EndDisabled keeps the state from spreading to
    // the footer.
    ImGui::BeginDisabled();
    add_themed_checkbox(tr("Compress document structure (object streams)"), always);
    add_themed_checkbox(tr("Remove unused objects and merge identical ones"), always);
    ImGui::EndDisabled();
}

// The clicks of a single frame. optimizer_body creates a new one each time, so no click carries
// over.
struct OptimizerFooterFlags {
    bool audit = false;
    bool ok = false;
    bool cancel = false;
};

// "Audit space usage…" at the left, OK and Cancel from the right.
void optimizer_footer(OptimizerFooterFlags& flags) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    if (dialog_button(tr("Audit space usage…"), false).clicked) flags.audit = true;
    // Drawing the audit button moved the cursor on; going back to the saved start puts OK and
    // Cancel on the same line.
    ImGui::SetCursorScreenPos(start);
    constexpr std::array<std::string_view, 1> kCancel{"Cancel"};
    const std::optional<std::string_view> clicked = footer_button_row("OK", kCancel);
    // Without a click the optional is empty and equals neither name. The comparison uses the
    // English names handed to footer_button_row, so a renamed button must change in both places.
    if (clicked == "OK") flags.ok = true;
    if (clicked == "Cancel") flags.cancel = true;
}

// "OK" alone, back to the optimizer.
void audit_footer(bool& back) {
    if (footer_button_row("OK") == "OK") back = true;
}

// Used for measuring as well as painting, so that widths fit the text drawn. With four rows, row 3
// is strong; the test for row > 0 keeps a lone header from passing as the total.
FontId audit_font(std::size_t row, std::size_t count) {
    // The total row is the strong one.
    return row + 1 == count && row > 0 ? semibold_font(13.0f) : FontId{};
}

}  // namespace

std::vector<optimize::SpaceAuditRow> space_audit_entries(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    // No active tab, no session and a session without a document all end here with an empty list,
    // which audit_row_texts turns into a header and a total of 0.
    if (!session || !session->document) return {};
    return optimize::audit_space_usage(*session->document, session->file_bytes->size());
}

void optimizer_body(const Documents& documents, OptimizeState& state, DialogFrame& outcome,
                    const ThemePalette& palette) {
    card_text(tr("PDF Optimizer"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(6.0f);
    // The row reads the options before the page below can edit them, so a box ticked in this frame
    // changes the preset's name in the next one.
    show_optimize_preset_row(state.settings);
    vertical_gap(6.0f);
    optimizer_tab_strip(state.tab);
    ImGui::Separator();
    vertical_gap(6.0f);
    // Each tab's page has its own height; the OK button stays put.
    steady_height("optimizer-page", [&] {
        switch (state.tab) {
            case OptimizerTab::Images:
                images_page(state.settings, palette);
                break;
            case OptimizerTab::DiscardObjects:
                discard_objects_page(state.settings);
                break;
            case OptimizerTab::DiscardUserData:
                discard_boxes(kDiscardUserDataKinds, state.settings.discard);
                break;
            case OptimizerTab::CleanUp:
                clean_up_page(state.settings);
                break;
        }
    });
    vertical_gap(12.0f);
    OptimizerFooterFlags flags;
    optimizer_footer(flags);
    if (flags.ok) state.dialog_confirmed = true;
    // Cancel does nothing but close: the controls have already written their changes into
    // state.settings, and nothing here takes them back.
    if (flags.ok || flags.cancel) outcome.close_requested = true;
    if (flags.audit) {
        // Stored before the switch because the audit dialog reads these rows from the state. An
        // empty result replaces older rows as well.
        state.space_audit_entries = space_audit_entries(documents);
        outcome.kind_after = DialogKind{Dialog::AuditSpace, 0};
    }
}

// Even empty input gives two rows, the header and the total, and space_audit_body relies on that
// when it calls rows.front(). Row percentages come from the entries as given, whereas the total's
// is fixed text: 1234567 and 33 bytes give "1234600" and "100.00%".
std::vector<AuditRow> audit_row_texts(const std::vector<optimize::SpaceAuditRow>& entries) {
    std::vector<AuditRow> rows{{"Description", "Bytes", "Percentage"}};
    std::uint64_t total = 0;
    for (const optimize::SpaceAuditRow& entry : entries) {
        if (entry.bytes == 0) continue;
        total += entry.bytes;
        rows.push_back({std::string(optimize::space_category_label(entry.category)),
                        fmt::format("{}", entry.bytes), fmt::format("{:.2f}%", entry.percentage)});
    }
    rows.push_back({"Total", fmt::format("{}", total), "100.00%"});
    return rows;
}

void audit_table_rows(const std::vector<AuditRow>& rows, const std::array<float, 3>& widths,
                      float row_height, const ThemePalette& palette) {
    constexpr float kColumnSpacing = 24.0f;
    constexpr float kRowSpacing = 4.0f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const FontId font = audit_font(r, rows.size());
        float x = at.x;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::string_view text = rows[r][c];
            // The header cells are laid out muted; the rows in their own font.
            const auto header = r == 0 ? layout_colored_text(palette, text) : nullptr;
            const ImVec2 size = header ? header->size : text_size(font, text);
            // Number columns end at a common right edge: in a column 80 wide, a text 50 wide
            // starts 30 in.
            const float left = c == 0 ? x : x + widths[c] - size.x;
            const ImVec2 place(left, at.y + (row_height - size.y) * 0.5f);
            if (header)
                paint_colored_text(list, place, *header);
            else
                draw_text(list, font, place, styled(palette.text_primary), text);
            // Text painted on a draw list does not reach ImGui's log, so each cell is logged by
            // hand, with tabs between cells and a newline after the third. The explicit length is
            // needed because a string_view need not end in a zero.
            ImGui::LogText("%.*s%s", static_cast<int>(text.size()), text.data(),
                           c == 2 ? "\n" : "\t");
            x += widths[c] + kColumnSpacing;
        }
        at.y += row_height + kRowSpacing;
    }
    // Painting did not move the layout cursor, so this reserves the table's area. The spacing
    // after the last row is taken off: three rows of 20 take 3 * 24 - 4 = 68. With no rows the
    // difference is negative, and max makes it 0.
    ImGui::Dummy(ImVec2(widths[0] + widths[1] + widths[2] + 2 * kColumnSpacing,
                        std::max(0.0f, at.y - ImGui::GetCursorScreenPos().y - kRowSpacing)));
}

void space_audit_body(const OptimizeState& state, DialogFrame& outcome,
                      const ThemePalette& palette) {
    card_text(tr("Space Audit"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(4.0f);
    card_text(tr("What takes up the space in this file, by kind of content."), FontId{},
              palette.text_secondary);
    vertical_gap(8.0f);
    std::vector<AuditRow> rows = audit_row_texts(state.space_audit_entries);
    // Labels and the header are translated; numbers never are.
    for (AuditRow& row : rows) row[0] = tr(row[0]);
    rows.front()[1] = tr(rows.front()[1]);
    rows.front()[2] = tr(rows.front()[2]);
    std::array<float, 3> widths{};
    float row_height = ImGui::GetFrameHeight();
    // A column is as wide as its widest cell, whichever row that is in. The height starts at a
    // control's frame height and grows if a text is taller, so all rows share one height.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            const ImVec2 size = text_size(audit_font(r, rows.size()), rows[r][c]);
            widths[c] = std::max(widths[c], size.x);
            row_height = std::max(row_height, size.y);
        }
    }
    audit_table_rows(rows, widths, row_height, palette);
    vertical_gap(12.0f);
    bool back = false;
    audit_footer(back);
    // This switches dialogs without asking for a close, so the optimizer comes back with the
    // settings still held in the state.
    if (back) outcome.kind_after = DialogKind{Dialog::Optimize, 0};
}

}  // namespace ts::ui
