/*
 * Draws the dialog's rows in immediate mode, each widget writing straight into the value its
 * caller passed. The label functions return English source strings that are translated only at
 * drawing time, and they serve both the closed list's face and its open entries, so the two agree
 * in wording. Line style has no field of its own: it is read from two flags and written back to
 * them.
 */
#include "ui/links/link_rows.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/number_fields.hpp"

namespace ts::ui {

namespace {

using annot::LinkHighlight;

constexpr float kListWidth = 200.0f;
constexpr float kIndent = 24.0f;
// The order here is the order of the entries in the open list, independent of the enum's own
// order.
constexpr std::array<LinkHighlight, 4> kHighlights{LinkHighlight::None, LinkHighlight::Invert,
                                                   LinkHighlight::Outline, LinkHighlight::Push};
constexpr std::array<double, 3> kWidths{1.0, 2.0, 3.0};
constexpr std::array<LineStyle, 3> kLineStyles{LineStyle::Solid, LineStyle::Dashed,
                                               LineStyle::Underline};

// One entry of an open list: the translated label, selected when current.
bool entry(std::string_view source, bool current) {
    const std::string label(tr(source));
    return ImGui::Selectable(imgui_label(label).c_str(), current);
}

// A labelled row of the grid holding a closed list showing `face`.
bool begin_list_row(std::string_view label, const char* id, std::string_view face) {
    grid_row_label(tr(label));
    ImGui::SetNextItemWidth(kListWidth);
    const std::string shown(tr(face));
    // The caller must call ImGui::EndCombo when this returns true, and only then; a closed list
    // returns false and needs no end call.
    return ImGui::BeginCombo(id, imgui_text(shown).c_str());
}

void colour_row(engine::LinkAppearance& appearance) {
    const Rgb01 colour{appearance.red, appearance.green, appearance.blue};
    const auto chosen = colour_swatch_button("##link-colour", colour, colour);
    // Without a choice the three channels keep their values.
    if (!chosen) return;
    appearance.red = (*chosen)[0];
    appearance.green = (*chosen)[1];
    appearance.blue = (*chosen)[2];
}

}  // namespace

std::string_view link_type_label(bool visible) {
    return visible ? "Visible Rectangle" : "Invisible Rectangle";
}

// Push is shown as "Inset". Invert leaves the switch for the final return, so a value outside the
// enumerators would read "Invert" as well.
std::string_view highlight_label(LinkHighlight highlight) {
    switch (highlight) {
        case LinkHighlight::None:
            return "None";
        case LinkHighlight::Outline:
            return "Outline";
        case LinkHighlight::Push:
            return "Inset";
        case LinkHighlight::Invert:
            break;
    }
    return "Invert";
}

std::string_view thickness_label(double width) {
    if (width <= 1.0) return "Thin";
    if (width <= 2.0) return "Medium";
    return "Thick";
}

// Dashed wins when both flags are set, so such an appearance shows as Dashed until another style
// is chosen.
LineStyle line_style_of(const engine::LinkAppearance& appearance) {
    if (appearance.dashed) return LineStyle::Dashed;
    return appearance.underline ? LineStyle::Underline : LineStyle::Solid;
}

std::string_view line_style_label(LineStyle style) {
    switch (style) {
        case LineStyle::Dashed:
            return "Dashed";
        case LineStyle::Underline:
            return "Underline";
        case LineStyle::Solid:
            break;
    }
    return "Solid";
}

// Both flags are written every time, so after a choice at most one of them is set.
void set_line_style(engine::LinkAppearance& appearance, LineStyle style) {
    appearance.dashed = style == LineStyle::Dashed;
    appearance.underline = style == LineStyle::Underline;
}

// Picking the entry that is already current also returns true, so the result means "clicked", not
// "changed". The other choice functions behave the same way.
bool link_type_choices(bool& visible) {
    bool picked = false;
    for (const bool value : {true, false}) {
        if (entry(link_type_label(value), visible == value)) {
            visible = value;
            picked = true;
        }
    }
    return picked;
}

bool highlight_style_choices(LinkHighlight& highlight) {
    bool picked = false;
    for (const LinkHighlight value : kHighlights) {
        if (entry(highlight_label(value), highlight == value)) {
            highlight = value;
            picked = true;
        }
    }
    return picked;
}

bool line_thickness_choices(double& width) {
    bool picked = false;
    for (const double value : kWidths) {
        // The match is exact while the face works by ranges: a width of 1.5 shows "Medium" on the
        // closed list, yet no entry is marked as current. The width stays 1.5 until an entry is
        // picked.
        if (entry(thickness_label(value), width == value)) {
            width = value;
            picked = true;
        }
    }
    return picked;
}

bool line_style_choices(LineStyle& style) {
    bool picked = false;
    for (const LineStyle value : kLineStyles) {
        if (entry(line_style_label(value), style == value)) {
            style = value;
            picked = true;
        }
    }
    return picked;
}

// Needs an open two-column table around it. The type list writes `visible` before that flag is
// tested further down, so choosing the invisible rectangle drops the lower rows in the same frame.
void link_appearance_rows(engine::LinkAppearance& appearance) {
    if (begin_list_row("Link Type:", "##link-type", link_type_label(appearance.visible))) {
        link_type_choices(appearance.visible);
        ImGui::EndCombo();
    }
    if (begin_list_row("Highlight Style:", "##link-hl", highlight_label(appearance.highlight))) {
        highlight_style_choices(appearance.highlight);
        ImGui::EndCombo();
    }
    // An invisible rectangle keeps its width, style and colour for later.
    if (!appearance.visible) return;
    if (begin_list_row("Line Thickness:", "##link-w", thickness_label(appearance.width))) {
        line_thickness_choices(appearance.width);
        ImGui::EndCombo();
    }
    // The style is a local copy built from the flags, so unlike the other lists a pick must be
    // written back explicitly, and only on a pick.
    LineStyle style = line_style_of(appearance);
    if (begin_list_row("Line Style:", "##link-s", line_style_label(style))) {
        if (line_style_choices(style)) set_line_style(appearance, style);
        ImGui::EndCombo();
    }
    grid_row_label(tr("Color:"));
    colour_row(appearance);
}

void web_address_field(std::string& address) {
    ImGui::SetNextItemWidth(360.0f);
    // The "##" prefix hides the label and leaves it as the widget's ID. The overload taking a
    // std::string resizes the string as the user types.
    ImGui::InputTextWithHint("##link-address", "https://example.com", &address);
}

// Disabling and indenting are ImGui stacks: each begin here is matched by its end in reverse
// order, or the rows that follow would be greyed or shifted too.
void web_address_row(bool enabled, std::string& address) {
    ImGui::BeginDisabled(!enabled);
    ImGui::Indent(kIndent);
    web_address_field(address);
    ImGui::Unindent(kIndent);
    ImGui::EndDisabled();
}

void page_destination_row(bool enabled, std::uint64_t& page, std::uint64_t page_count) {
    // The lower bound of 1 keeps the range valid for an empty document: 0 pages gives 1 to 1 while
    // the text still says "of 0", and 12 pages gives 1 to 12. The page number is one-based.
    const std::uint64_t last = std::max<std::uint64_t>(page_count, 1);
    ImGui::BeginDisabled(!enabled);
    ImGui::Indent(kIndent);
    ImGui::AlignTextToFramePadding();
    const std::string label(tr("Page"));
    ImGui::TextUnformatted(imgui_text(label).c_str());
    ImGui::SameLine();
    unsigned_drag_field("link-page", page, 1, last, 80.0f);
    ImGui::SameLine();
    // The count goes in through a placeholder, so a translation can put it anywhere in the phrase.
    const std::string of =
        fill_placeholders(tr("of {name}"), {{"name", std::to_string(page_count)}});
    ImGui::TextUnformatted(imgui_text(of).c_str());
    ImGui::Unindent(kIndent);
    ImGui::EndDisabled();
}

}  // namespace ts::ui
