/*
 * Draws the two header buttons of the comments panel with their popups, and turns checkbox clicks
 * into changes of the lists of hidden values. Control starts in comments_panel_menu, which gathers
 * the values found in the records and passes them to comment_filter_menu, where each value becomes
 * a row. A row writes straight into the panel state, and the filter button's highlight and "Show
 * all" are read back from that same state. The lists hold untranslated values; translation touches
 * the labels alone. All of it has to run inside an ImGui frame.
 */
#include "ui/comments/comment_filter_menu.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/chrome/menu_items.hpp"
#include "ui/colour_choice/colour_values.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comment_sort_menu.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// These texts are both the values stored in the hidden lists and the keys for translation. They
// must stay equal to what comment_passes_filters compares, such as its fallback "None". Being
// fixed, they are offered even when no comment has them.
constexpr std::string_view kStatusKeys[] = {"None", "Accepted", "Rejected", "Cancelled",
                                            "Completed"};
constexpr std::string_view kCheckmarkKeys[] = {"Checked", "Unchecked"};

void section(std::string_view label, bool separator) {
    if (separator) ImGui::Separator();
    ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
}

Rgb01 as_rgb01(const std::array<float, 3>& colour) { return {colour[0], colour[1], colour[2]}; }

}  // namespace

void filter_checkbox_row(std::vector<std::string>& hidden, std::string_view value,
                         std::string_view label) {
    // A click flips `shown`, so after the call it holds the new state: true means the value was
    // just ticked and has to leave the hidden list.
    bool shown = std::ranges::find(hidden, value) == hidden.end();
    // The ID comes from the value and not from the label, so two values with the same label stay
    // separate. Both ends are passed because a string_view need not end in a null character.
    ImGui::PushID(value.data(), value.data() + value.size());
    const bool changed = add_themed_checkbox(label, shown).clicked;
    ImGui::PopID();
    if (!changed) return;
    if (shown) {
        std::erase(hidden, value);
    } else {
        // Reached only when the value was not in the list before the click, so clicking adds no
        // duplicates.
        hidden.emplace_back(value);
    }
}

std::string colour_filter_label(const ColourChoice& entry) {
    if (entry.colour) {
        const Rgb01 colour = as_rgb01(*entry.colour);
        // Swatches are matched with some tolerance and the first match wins: (0.995, 0.95, 0.01)
        // is still "Yellow".
        for (const NamedColour& swatch : kColourSwatches) {
            if (colours_match(colour, swatch.colour)) return std::string(tr(swatch.name));
        }
    }
    if (!entry.key.empty()) return "#" + entry.key;
    return std::string(tr("No colour"));
}

void colour_filter_row(const ColourChoice& entry, std::vector<std::string>& hidden_colours) {
    filter_checkbox_row(hidden_colours, entry.key, colour_filter_label(entry));
    if (!entry.colour) return;
    ImGui::SameLine();
    // The position is read before Dummy moves the cursor on. Dummy reserves the room, since
    // drawing through the draw list takes up no layout space. With a frame height of 20 the square
    // starts 4 below the row's top.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float top = at.y + (ImGui::GetFrameHeight() - 12.0f) / 2;
    ImGui::Dummy(ImVec2(12.0f, ImGui::GetFrameHeight()));
    // Clamping keeps a channel outside 0 to 1 from spilling into its neighbours when the bytes are
    // packed. Fractions are cut off: 0.5 gives 127.
    const auto byte = [](float channel) {
        return static_cast<int>(std::clamp(channel * 255.0f, 0.0f, 255.0f));
    };
    const std::array<float, 3>& c = *entry.colour;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x, top), ImVec2(at.x + 12.0f, top + 12.0f),
                                              IM_COL32(byte(c[0]), byte(c[1]), byte(c[2]), 255),
                                              2.0f);
}

void comment_filter_menu(const CommentChoices& choices, CommentsPanelState& state) {
    reserve_content_width(200.0f);
    section("Type", false);
    for (const std::string& type : choices.types) {
        filter_checkbox_row(state.hidden_types, type, tr(type));
    }
    section("Author", true);
    // Authors are free text: in a scope of their own, one named like a
    // status or a checkmark ("None") keeps a checkbox apart from it.
    ImGui::PushID("authors");
    for (const std::string& author : choices.authors) {
        // The label is prepared for display, while the row stores the raw name. A missing author
        // is stored as "", which is also what the filter compares.
        const std::string label =
            author.empty() ? std::string(tr("Unknown author")) : bidi_display_text(author);
        filter_checkbox_row(state.hidden_authors, author, label);
    }
    ImGui::PopID();
    section("Status", true);
    for (const std::string_view status : kStatusKeys) {
        filter_checkbox_row(state.hidden_statuses, status, tr(status));
    }
    section("Colour", true);
    for (const ColourChoice& colour : choices.colours) {
        ImGui::PushID(colour.key.c_str());
        colour_filter_row(colour, state.hidden_colours);
        ImGui::PopID();
    }
    section("Checkmark", true);
    for (const std::string_view checkmark : kCheckmarkKeys) {
        filter_checkbox_row(state.hidden_checkmarks, checkmark, tr(checkmark));
    }
    // Has to clear the same lists that any_comment_filter tests; one left out would keep the
    // button on screen after a click.
    if (any_comment_filter(state) && fitted_button(tr("Show all"))) {
        state.hidden_types.clear();
        state.hidden_authors.clear();
        state.hidden_statuses.clear();
        state.hidden_colours.clear();
        state.hidden_checkmarks.clear();
    }
}

std::optional<std::string> comments_panel_menu(std::span<const annot::CommentRecord> records,
                                               CommentsPanelState& state, bool comments_hidden) {
    std::optional<std::string> chosen;
    const Response more = icon_button("ellipsis", 26.0f, false, tr("More options"));
    // OpenPopup and BeginPopup find each other by this name within the same ID scope, so neither
    // may move into a PushID of its own.
    if (more.clicked) ImGui::OpenPopup("comments-more-options");
    place_popup_below("comments-more-options", more.rect, PopupEdge::Right);
    if (ImGui::BeginPopup("comments-more-options")) {
        comments_options_menu(state.sort_mode, state.collapsed_pages, records, comments_hidden,
                              chosen);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    const Response filter =
        icon_button("filter", 26.0f, any_comment_filter(state), tr("Filter comments"));
    if (filter.clicked) ImGui::OpenPopup("comments-filter");
    place_popup_below("comments-filter", filter.rect, PopupEdge::Right);
    // Read from every comment, so only while the menu shows.
    if (ImGui::BeginPopup("comments-filter")) {
        // The choices come from all the records and not from those now listed. A hidden value
        // therefore keeps its row and can be ticked again.
        comment_filter_menu(comment_filter_choices(records), state);
        ImGui::EndPopup();
    }
    return chosen;
}

}  // namespace ts::ui
