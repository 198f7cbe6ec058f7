/*
 * Draws the controls that edit a document's initial view, straight into the buffer the caller
 * passes. The tab lays out label and value cells in a table the caller has already opened, with
 * headings between the groups. The binding and language rows fill just a value cell, so the caller
 * places them. Labels are written as source text and translated while drawing, and the choice
 * lists are tied to their enums by position alone.
 */
#include "ui/dialogs/initial_view_tab.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <string>
#include <vector>

#include "base/white_space.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

using organize::OpenView;

constexpr float kComboWidth = 260.0f;
// In the order of organize::PageMode and organize::PageLayout.
constexpr std::array<std::string_view, 5> kNavigation{
    "Page Only", "Bookmarks Panel and Page", "Pages Panel and Page", "Attachments Panel and Page",
    "Layers Panel and Page"};
constexpr std::array<std::string_view, 7> kLayouts{"Default",
                                                   "Single Page",
                                                   "Single Page Continuous",
                                                   "Two-Up (Facing)",
                                                   "Two-Up Continuous (Facing)",
                                                   "Two-Up (Cover Page)",
                                                   "Two-Up Continuous (Cover Page)"};
// Indexed by the value of OpenView, so the order must match that enum. The zoom view is not
// listed; the percentages stand for it.
constexpr std::array<std::string_view, 6> kNamedViews{"Default",   "Actual Size", "Fit Page",
                                                      "Fit Width", "Fit Height",  "Fit Visible"};
constexpr std::array<double, 5> kPercentages{50, 75, 125, 150, 200};

// Returns a copy, because the converted text may lie in the local storage.
std::string label_text(std::string_view source) {
    std::string storage;
    return std::string(text_for_imgui(tr(source), storage));
}

template <class Enum, std::size_t N>
void enum_combo(const char* id, Enum& value, const std::array<std::string_view, N>& labels) {
    // A value beyond the list shows the first label while closed, and no entry is marked in the
    // open list. The value itself stays until the user picks one.
    const auto current = static_cast<std::size_t>(value);
    ImGui::SetNextItemWidth(kComboWidth);
    if (!ImGui::BeginCombo(id, label_text(labels[current < N ? current : 0]).c_str())) return;
    for (std::size_t i = 0; i < N; ++i) {
        // ImGui hides what follows "##" but counts it in the ID, so two labels with the same
        // translation remain separate entries.
        const std::string label = label_text(labels[i]) + "##" + std::to_string(i);
        if (ImGui::Selectable(label.c_str(), i == current)) value = static_cast<Enum>(i);
    }
    ImGui::EndCombo();
}

std::string percent_text(double percent) { return fmt::format("{}%", percent); }

// One list stands for two fields: a named view sets the view alone, while a percentage sets both
// the view and the zoom.
void magnification_combo(organize::InitialView& view) {
    const bool custom = view.open_view == OpenView::Zoom;
    const std::string closed =
        custom ? percent_text(view.zoom_percent)
               : label_text(kNamedViews[std::min<std::size_t>(
                     static_cast<std::size_t>(view.open_view), kNamedViews.size() - 1)]);
    ImGui::SetNextItemWidth(kComboWidth);
    if (!ImGui::BeginCombo("##iv-mag", closed.c_str())) return;
    for (std::size_t i = 0; i < kNamedViews.size(); ++i) {
        // While a zoom is set no named view is marked, so picking any of them counts as a change.
        const bool selected = !custom && static_cast<std::size_t>(view.open_view) == i;
        const std::string label = label_text(kNamedViews[i]) + "##mag" + std::to_string(i);
        if (ImGui::Selectable(label.c_str(), selected) && !selected)
            view.open_view = static_cast<OpenView>(i);
    }
    for (const double percent : kPercentages) {
        // A zoom outside the list, such as 110, marks no entry but still appears as "110%" in the
        // closed box.
        const bool selected = custom && view.zoom_percent == percent;
        if (ImGui::Selectable(percent_text(percent).c_str(), selected) && !selected) {
            view.open_view = OpenView::Zoom;
            view.zoom_percent = percent;
        }
    }
    ImGui::EndCombo();
}

// Starts a table row, writes the label cell and leaves the cursor in the value cell, where the
// caller draws its control. An empty label leaves the first cell blank.
void grid_row(std::string_view label, Color32 colour) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Lowers the plain text to the baseline of the framed control beside it.
    ImGui::AlignTextToFramePadding();
    if (!label.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colour));
        ImGui::TextUnformatted(label_text(label).c_str());
        ImGui::PopStyleColor();
    }
    ImGui::TableNextColumn();
}

void heading_row(std::string_view heading) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const FontId font = semibold_font(12.5f);
    const std::string_view text = tr(heading);
    // The text goes directly to the draw list in its own font, which ImGui's layout doesn't see,
    // so an invisible item of the same size reserves the space.
    ImGui::Dummy(text_size(font, text));
    // This colour includes the style's alpha, so headings dim with the controls when editing is
    // off.
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(),
              ImGui::GetColorU32(ImGuiCol_Text), text);
    ImGui::TableNextColumn();
}

// The first choice stands for false and the second for true, so the order of the arguments decides
// the meaning.
void two_choices(const char* first, const char* second, bool& value) {
    if (themed_radio_button(tr(first), !value).clicked) value = false;
    ImGui::SameLine();
    if (themed_radio_button(tr(second), value).clicked) value = true;
}

}  // namespace

void initial_view_tab(organize::InitialView& view, bool editable, std::uint64_t page_count,
                      Color32 label_colour) {
    ImGui::BeginDisabled(!editable);
    heading_row("Layout and Magnification");
    grid_row("Navigation tab", label_colour);
    enum_combo("##iv-nav", view.page_mode, kNavigation);
    grid_row("Page layout", label_colour);
    enum_combo("##iv-layout", view.page_layout, kLayouts);
    grid_row("Magnification", label_colour);
    magnification_combo(view);
    grid_row("Open to page", label_colour);
    // At least 1, so that the subtraction below can't wrap round and the field keeps a valid range
    // for a document of 0 pages.
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    // The buffer counts pages from 0 and the field from 1. A stored 11 in a document of 10 pages
    // is cut to 9 and shown as 10; the buffer keeps its 11 until the field is edited.
    std::uint64_t shown = std::min(view.open_page, last - 1) + 1;
    // One sentence, so a translation puts the page field where its grammar
    // has it; the page count is text of the sentence.
    const std::string sentence =
        fill_placeholders(tr("{page} of {pages}"), {{"pages", fmt::to_string(page_count)}});
    // The field writes to the local value by reference, so the row has to be drawn before this
    // function returns.
    const SentenceField fields[] = {{"page", RowControl{80.0f, [&] {
                                                            if (unsigned_drag_field(
                                                                    "##iv-page", shown, 1, last,
                                                                    80.0f))
                                                                view.open_page = shown - 1;
                                                        }}}};
    const std::vector<RowControl> row = sentence_controls(sentence, fields);
    wrapping_row(row, row.size());

    heading_row("Window Options");
    grid_row({}, label_colour);
    add_themed_checkbox(tr("Resize window to initial page"), view.fit_window);
    add_themed_checkbox(tr("Center window on screen"), view.center_window);
    add_themed_checkbox(tr("Open in Full Screen mode"), view.full_screen);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label_text("Show:").c_str());
    ImGui::SameLine();
    two_choices("File Name", "Document Title", view.display_doc_title);

    heading_row("User Interface Options");
    grid_row({}, label_colour);
    add_themed_checkbox(tr("Hide menu bar"), view.hide_menubar);
    add_themed_checkbox(tr("Hide toolbars"), view.hide_toolbar);
    add_themed_checkbox(tr("Hide window controls"), view.hide_window_ui);
    ImGui::EndDisabled();
}

// Left edge is stored as false and right edge as true.
void binding_row(organize::InitialView& view, bool editable) {
    ImGui::BeginDisabled(!editable);
    two_choices("Left Edge", "Right Edge", view.right_to_left);
    ImGui::EndDisabled();
}

void language_row(organize::InitialView& view, bool editable) {
    ImGui::BeginDisabled(!editable);
    // Edits a copy; a missing language appears as an empty field with the hint.
    std::string text = view.lang.value_or(std::string());
    ImGui::SetNextItemWidth(160.0f);
    if (ImGui::InputTextWithHint("##iv-lang", label_text("e.g. en-US").c_str(), &text)) {
        // Surrounding white space is dropped, so " en-US " is stored as "en-US". A blank field
        // clears the language instead of storing an empty one.
        const std::string_view trimmed = base::trim_white_space(text);
        view.lang = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    }
    ImGui::EndDisabled();
}

}  // namespace ts::ui
