#pragma once
// The tag properties editor of the Tags panel: the selected tag's type and
// four texts, the edit that saves them, and the rows of boxes and buttons
// with their enabling rules.
#include <optional>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/tags_ui/tags_panel_state.hpp"

namespace ts::ui {

TagPropertyTexts tag_properties_of(const TagEntry& entry);

// Appends a SetTagProperty when the edited text differs from the present one
// (an empty text removes the key; one the tag never had, or had empty,
// changes nothing).
void push_tag_property_edit(std::vector<engine::DocumentEdit>& edits, cos::Reference tag,
                            a11y::TagProperty property, const std::optional<std::string>& present,
                            const std::string& edited);

// None, one SetTagProperty, or a "Change tag properties" batch in property
// order.
std::optional<engine::DocumentEdit> build_tag_properties_edit(const TagPropertyTexts& edited,
                                                              const TagEntry& tag);

// Which of the editor's buttons may be clicked.
struct TagButtonStates {
    bool save = false;
    bool revert = false;
    bool earlier = false;
    bool later = false;
    bool artifact = false;
    friend bool operator==(const TagButtonStates&, const TagButtonStates&) = default;
};
TagButtonStates tag_button_states(bool editable, bool unsaved, bool type_present, bool has_previous,
                                  bool has_next);

// The clicks of one frame.
struct TagEditorClicks {
    bool save = false;
    bool revert = false;
    bool earlier = false;
    bool later = false;
    bool artifact = false;
};

// The five labelled boxes; all disabled unless editable.
void tag_property_rows(TagPropertyTexts& texts, bool editable);
void tag_property_row(a11y::TagProperty property, std::string& text);
// "Save tag properties" and "Revert changes".
void tag_save_revert_row(const TagButtonStates& states, TagEditorClicks& clicks);
// "Move tag earlier", "Move tag later" and "Mark as artifact".
void tag_action_row(const TagButtonStates& states, TagEditorClicks& clicks);

}  // namespace ts::ui
