/*
 * Turns the texts of a selected tag into a document edit, and draws the boxes and buttons that
 * change them. The texts are copied out of a TagEntry, the boxes write into that copy from frame
 * to frame, and comparing the copy with the entry again gives the edit to save, or none. One table
 * ties each property to its label and box and must follow the numbering of TagProperty. The
 * buttons do nothing to the document here: they set flags in TagEditorClicks, which the caller
 * reads once the rows are drawn.
 */
#include "ui/tags_ui/tag_properties.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/control_row.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;
using a11y::TagProperty;

// `label` is the English text handed to tr(). `id` starts with "##", so ImGui uses it to tell the
// boxes apart without showing it.
struct TagPropertyRowSpec {
    TagProperty property;
    std::string_view label;
    const char* id;
    bool multiline;
};

// The order must match the values of TagProperty, because tag_row_spec uses the value as an index;
// two rows swapped would give each box the other's label and height. It is also the order on
// screen.
constexpr std::array<TagPropertyRowSpec, 5> kTagPropertyRows{{
    {TagProperty::Type, "Tag type", "##tag-type", false},
    {TagProperty::Title, "Title", "##tag-title", false},
    {TagProperty::ActualText, "Actual text", "##tag-actual-text", true},
    {TagProperty::Alt, "Alternate text", "##tag-alternate-text", true},
    {TagProperty::Lang, "Language", "##tag-language", false},
}};

// Returns a reference into `texts`, so what is typed in a box lands there directly. Lang leaves
// the switch for the last return, which gives the function a result on each path.
std::string& tag_text_of(TagPropertyTexts& texts, TagProperty property) {
    switch (property) {
        case TagProperty::Type:
            return texts.tag_type;
        case TagProperty::Title:
            return texts.title;
        case TagProperty::ActualText:
            return texts.actual_text;
        case TagProperty::Alt:
            return texts.alternate_text;
        case TagProperty::Lang:
            break;
    }
    return texts.language;
}

// The index is not checked: a new property needs its row in the table before it is passed here.
const TagPropertyRowSpec& tag_row_spec(TagProperty property) {
    return kTagPropertyRows[static_cast<std::size_t>(property)];
}

// A button drawn disabled unless enabled; true on a click.
bool tag_editor_button(std::string_view label, bool enabled,
                       std::optional<std::string_view> hover = std::nullopt) {
    ImGui::BeginDisabled(!enabled);
    const std::string shown(tr(label));
    const bool clicked = ImGui::Button(imgui_label(shown).c_str());
    // ImGui reports no hover for a disabled item unless asked to; the flag keeps the explanation
    // readable while the button cannot be clicked.
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        hover_tooltip(tr(*hover));
    ImGui::EndDisabled();
    return clicked && enabled;
}

}  // namespace

// An absent text and an empty one both become "" here. The difference is not lost, since
// push_tag_property_edit gets the entry's own value as `present`.
TagPropertyTexts tag_properties_of(const TagEntry& entry) {
    return {entry.tag_type, entry.title.value_or(""), entry.actual_text.value_or(""),
            entry.alt.value_or(""), entry.lang.value_or("")};
}

// With "A" present, "A" adds nothing, "B" adds an edit that sets "B", and "" adds one without a
// value, which removes the key.
void push_tag_property_edit(std::vector<engine::DocumentEdit>& list, cos::Reference tag,
                            TagProperty property, const std::optional<std::string>& present,
                            const std::string& edited) {
    const engine::ElementId element{tag.number, tag.generation};
    const auto number = static_cast<std::uint8_t>(property);
    if (!edited.empty()) {
        if (present && *present == edited) return;
        list.push_back(edits::SetTagProperty{edited, element, number});
        return;
    }
    // A text present but empty shows as empty: nothing to remove.
    if (present && !present->empty())
        list.push_back(edits::SetTagProperty{std::nullopt, element, number});
}

std::optional<engine::DocumentEdit> build_tag_properties_edit(const TagPropertyTexts& edited,
                                                              const TagEntry& tag) {
    const cos::Reference ref = tag_reference(tag);
    std::vector<engine::DocumentEdit> list;
    // An emptied type would become a removal like the other texts; tag_button_states keeps the
    // save button off while the type box is empty.
    push_tag_property_edit(list, ref, TagProperty::Type, tag.tag_type, edited.tag_type);
    push_tag_property_edit(list, ref, TagProperty::Title, tag.title, edited.title);
    push_tag_property_edit(list, ref, TagProperty::ActualText, tag.actual_text, edited.actual_text);
    push_tag_property_edit(list, ref, TagProperty::Alt, tag.alt, edited.alternate_text);
    push_tag_property_edit(list, ref, TagProperty::Lang, tag.lang, edited.language);
    // No edit also means no unsaved changes: the panel calls this function each frame to find that
    // out.
    if (list.empty()) return std::nullopt;
    if (list.size() == 1) return std::move(list.front());
    return edits::Batch{"Change tag properties", std::move(list)};
}

// With editable, unsaved and a type present, save and revert are on and the other three off. Once
// saved, revert goes off, and the moves depend on the neighbours. The values are returned in the
// order of the struct's fields.
TagButtonStates tag_button_states(bool editable, bool unsaved, bool type_present, bool has_previous,
                                  bool has_next) {
    // Moving a tag or marking it as an artifact has to wait until changed texts are saved or
    // reverted.
    const bool structure = editable && !unsaved;
    return {editable && type_present && unsaved, unsaved, structure && has_previous,
            structure && has_next, structure};
}

void tag_property_row(TagProperty property, std::string& text) {
    const TagPropertyRowSpec& spec = tag_row_spec(property);
    const std::string label(tr(spec.label));
    ImGui::TextUnformatted(imgui_text(label).c_str());
    // Computed from the same string and at the same ID level as the box below, so it equals the
    // box's own ID.
    const ImGuiID box = ImGui::GetID(spec.id);
    ImGui::SetNextItemWidth(-1.0f);
    if (spec.multiline) {
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 6.0f));
        // Two lines of text plus 12, the 6 of padding pushed above, once at the top and once at
        // the bottom.
        const float height = ImGui::GetTextLineHeight() * 2.0f + 12.0f;
        ImGui::InputTextMultiline(spec.id, &text, ImVec2(-1.0f, height));
        ImGui::PopStyleVar();
    } else {
        ImGui::InputText(spec.id, &text);
    }
    // The label stands apart from the box, so the box is named after it.
    name_recorded_widget(box, label);
}

void tag_property_rows(TagPropertyTexts& texts, bool editable) {
    ImGui::BeginDisabled(!editable);
    for (const TagPropertyRowSpec& spec : kTagPropertyRows)
        tag_property_row(spec.property, tag_text_of(texts, spec.property));
    ImGui::EndDisabled();
}

// Flags are only ever set here, not cleared, so the caller starts each frame with a fresh
// TagEditorClicks.
void tag_save_revert_row(const TagButtonStates& states, TagEditorClicks& clicks) {
    if (tag_editor_button("Save tag properties", states.save)) clicks.save = true;
    ImGui::SameLine();
    if (tag_editor_button("Revert changes", states.revert)) clicks.revert = true;
}

void tag_action_row(const TagButtonStates& states, TagEditorClicks& clicks) {
    // Pairs a button's width with the function that draws it, since the row must know the widths
    // before it can place anything. The drawing function runs after this lambda has returned, so
    // it copies the label, state and hover text; `clicked` refers to a field of `clicks`, which
    // lives on in the caller.
    const auto button = [](std::string_view label, bool enabled, bool& clicked,
                           std::optional<std::string_view> hover = std::nullopt) {
        const std::string shown(tr(label));
        return RowControl{
            ImGui::CalcTextSize(shown.c_str()).x + 2 * ImGui::GetStyle().FramePadding.x,
            [=, &clicked] {
                if (tag_editor_button(label, enabled, hover)) clicked = true;
            }};
    };
    // The last button takes a line of its own where the panel is too narrow.
    const RowControl row[] = {
        button("Move tag earlier", states.earlier, clicks.earlier),
        button("Move tag later", states.later, clicks.later),
        button("Mark as artifact", states.artifact, clicks.artifact,
               "Remove this leaf tag from reading order and mark its direct content as an "
               "artifact"),
    };
    wrapping_row(row, 2);
}

}  // namespace ts::ui
