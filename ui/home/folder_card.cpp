/*
 * Draws the title row, header rows and footers of the Home page's Folders section, and works out
 * how many file rows a folder shows. Drawing and input happen in the same call: a click is only
 * written to the caller's request variable, and nothing here pins, unpins or expands. shown_rows
 * sets the row limit, and folder_footer builds on it to decide the texts that folder_list_footer
 * draws. Controls repeated for several folders sit in an id scope made from the folder's path, so
 * that equal labels stay separate items.
 */
#include "ui/home/folder_card.hpp"

#include <imgui.h>

#include <cstdlib>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/home/folder_labels.hpp"
#include "ui/home/home_text.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kCollapsedRows = 8;
constexpr FontId kButtonFont{13.0f, FontFamily::Medium};

// Puts an icon button of `label` at the right end of the current row.
Response right_aligned_button(std::string_view icon, std::string_view label) {
    const float width = text_size(kButtonFont, label).x + 38.0f;
    // In screen space: a group's own offset would shift SameLine's position.
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // In a narrow row the button stays behind the previous item rather than covering it. With the
    // right edge at 600 and a width of 100 it starts at 500, but at 540 if the row's contents
    // reach that far.
    ImGui::SetCursorScreenPos(ImVec2(std::max(right - width, at.x), at.y));
    return icon_text_button(icon, label, 30.0f);
}

// Empty result when HOME is unset or not valid UTF-8; locations are then shown as whole paths.
std::optional<std::string> home_folder() {
    const char* home = std::getenv("HOME");
    if (!home || !base::is_valid_utf8(home)) return std::nullopt;
    return std::string(home);
}

}  // namespace

std::size_t shown_rows(bool expanded, std::size_t listed) {
    return expanded ? listed : std::min(listed, kCollapsedRows);
}

// Collapsed with 12 files listed, 8 rows show and the link reads "Show 4 more"; expanded, it reads
// "Show less". With 8 files or fewer there is no link, as there is nothing to fold away.
FolderFooter folder_footer(bool expanded, std::size_t listed, std::uint64_t total) {
    // Cannot wrap below zero, since shown_rows never returns more than `listed`.
    const std::size_t hidden = listed - shown_rows(expanded, listed);
    const bool more_available = listed < total;
    FolderFooter footer;
    // A list cut short by the scan gets its note only when expanded: 100 listed of 250 found shows
    // both link and note, 5 listed of 9 only the note.
    footer.drawn = hidden > 0 || (expanded && (listed > kCollapsedRows || more_available));
    if (!footer.drawn) return footer;
    if (hidden > 0 || listed > kCollapsedRows) {
        footer.link = expanded
                          ? std::string(tr("Show less"))
                          : fill_placeholders(tr("Show {n} more"), {{"n", std::to_string(hidden)}});
    }
    if (expanded && more_available) {
        footer.note =
            fill_placeholders(tr("The newest {n} of {total} PDFs"),
                              {{"n", std::to_string(listed)}, {"total", std::to_string(total)}});
    }
    return footer;
}

void home_status_line(Color32 colour, std::string_view text) {
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    logged_card_text(text, FontId{}, colour);
}

// Assigns on every call, so a frame without a click resets the request to false. The unpin and
// toggle requests differ: they are written only on a click.
void pin_folder_button(bool& pin_requested) {
    pin_requested = right_aligned_button("folder-plus", tr("Pin a folder…")).clicked;
}

void folders_header(bool& pin_requested) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::BeginGroup();
    home_label(tr("Folders"), semibold_font(17.0f), palette.text_primary);
    pin_folder_button(pin_requested);
    ImGui::EndGroup();
}

// The label is reordered for display before it is cut, so the width is measured on the text as
// drawn. The tooltip gives the full path and must directly follow the label, because the hover
// test looks at the last item.
void folder_location_line(float width, std::string_view path, Color32 colour) {
    const std::optional<std::string> home = home_folder();
    // The view points into `home`, which therefore has to outlive this call.
    const std::string label =
        folder_location_label(path, home ? std::optional<std::string_view>(*home) : std::nullopt);
    std::string storage;
    const std::string shown =
        elide_to_width(visual_order(label, storage), FontId{12.0f}, std::max(width, 0.0f));
    home_label(shown, FontId{12.0f}, colour);
    if (ImGui::IsItemHovered()) hover_tooltip(base::utf8_lossy(path));
}

void unpin_button(std::string_view display_name, const std::string& path,
                  std::optional<std::string>& unpin_request) {
    // Every pinned folder has a button with the same "Unpin" label; the path keeps their ids
    // apart.
    ImGui::PushID(path.c_str(), path.c_str() + path.size());
    const Response r = right_aligned_button("x", tr("Unpin"));
    ImGui::PopID();
    // Named for assistive reading as "Unpin {folder}"; logged the same way.
    const std::string name = fill_placeholders(tr("Unpin {folder}"), {{"folder", display_name}});
    record_widget(r, WidgetRole::Button, name);
    ImGui::LogText("%s\n", name.c_str());
    if (r.clicked) unpin_request = path;
}

// Lays out icon, name, location and Unpin button on one line, each placed from where the one
// before it ended, so their order matters.
void pinned_folder_header(const ThemePalette& palette, std::string_view display_name,
                          const std::string& path, std::optional<std::string>& unpin_request) {
    ImGui::BeginGroup();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the icon's space in the layout; the icon is then painted over it at the saved
    // position.
    ImGui::Dummy(ImVec2(22.0f, 22.0f));
    icon_image(ImRect(at, ImVec2(at.x + 22, at.y + 22)), "folder", 20.0f, palette.icon);
    ImGui::SameLine();
    // The name takes at most 60 % of what the Unpin button leaves, the
    // location the rest; both shortened with "…".
    const float room = ImGui::GetContentRegionAvail().x - 110.0f;
    home_label(elide_to_width(display_name, semibold_font(14.0f), std::max(room * 0.6f, 40.0f)),
               semibold_font(14.0f), palette.text_primary);
    if (ImGui::IsItemHovered()) hover_tooltip(base::utf8_lossy(path));
    ImGui::SameLine(0.0f, 4.0f);
    folder_location_line(ImGui::GetContentRegionAvail().x - 110.0f, path, palette.text_muted);
    unpin_button(display_name, path, unpin_request);
    ImGui::EndGroup();
}

// Does not look at `footer.drawn`; the caller decides whether to call it at all.
void folder_list_footer(const FolderFooter& footer, const std::string& path, Color32 colour,
                        std::optional<std::string>& expand_toggle_request) {
    ImGui::Dummy(ImVec2(30.0f, 0.0f));
    if (footer.link) {
        ImGui::SameLine();
        const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
        ImGui::PushID(path.c_str(), path.c_str() + path.size());
        // The button supplies only the click area, sized to the text; the words are painted at its
        // rectangle afterwards.
        const bool clicked = ImGui::InvisibleButton("toggle", text_size(FontId{}, *footer.link));
        ImGui::PopID();
        draw_text(ImGui::GetWindowDrawList(), FontId{}, ImGui::GetItemRectMin(),
                  styled(palette.accent), *footer.link);
        ImGui::LogText("%s\n", footer.link->c_str());
        if (ImGui::IsItemHovered()) {
            set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
        }
        // The same request serves "Show more" and "Show less"; it names the folder, not the state
        // wanted.
        if (clicked) expand_toggle_request = path;
    }
    if (footer.note) {
        ImGui::SameLine(0.0f, 12.0f);
        home_label(*footer.note, FontId{}, colour);
    }
}

}  // namespace ts::ui
