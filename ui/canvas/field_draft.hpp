#pragma once
// The draft of a form text field typed into on the page: the value lives in
// the tab while the user types and becomes one "Fill in {name}" edit when
// the view commits it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "forms/field_model.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

struct DocumentTab;

// What the date picker keeps between frames while the field is edited.
struct DatePickerMemory {
    std::optional<std::string> seen_text;  // the typed text last looked at
    bool month_set = false;
    std::int32_t year = 0;
    std::int32_t month = 1;  // 1 to 12
    bool popup_set = false;
    std::array<float, 4> popup{0, 0, 0, 0};  // min x, min y, max x, max y on screen
};

struct FieldDraft {
    std::string field_name;  // full name
    std::string text;
    std::vector<std::string> values_at_open;
    std::uint64_t page = 0;
    DatePickerMemory date_picker;
    // Reopened after a refused fill: the editor stays open on the field.
    bool keep_open = false;
    // The editor asks for the keyboard in its next frame; what is typed
    // until it has it goes into the text, after which the caret is put.
    bool focus_wanted = true;
    bool awaiting_keyboard = true;
    bool caret_to_end = false;
    // Where the click that opened the draft fell, on the screen: the caret
    // goes there instead of all the text being selected.
    std::optional<ViewPoint> caret_at = std::nullopt;
};

// A draft of the field as it stands, on `page`.
FieldDraft new_field_draft(const forms::FormField& field, std::uint64_t page);

// The edit that stores the draft; none when the field is missing or
// read-only, or the text equals its current value.
std::optional<engine::DocumentEdit> field_fill_edit(const FieldDraft& draft,
                                                    std::span<const forms::FormField> fields);

// Moves the tab's open draft into its pending edit, keeping it as the last
// committed draft; a draft that changes nothing is dropped.
void commit_field_draft(DocumentTab& tab, std::span<const forms::FormField> fields);

}  // namespace ts::ui
