#pragma once
// What the Field Properties dialog's OK sends: only what the user changed
// since the dialog opened.
#include <optional>

#include "forms/field_property_changes.hpp"
#include "ui/forms/field_properties_state.hpp"

namespace ts::ui {

// The option bits the dialog edits, in the order their changes are sent.
// Read-only, required and multi-line travel in their own members.
inline constexpr std::uint32_t kFieldOptionMasks[] = {
    0x800000,   // do not scroll
    0x2000000,  // rich text; radios in unison
    0x2000,     // password
    0x100000,   // file select
    0x400000,   // do not spell-check
    0x1000000,  // comb
    0x80000,    // sort
    0x40000,    // custom text in a dropdown
    0x200000,   // multiple selection
    0x4000000,  // commit on selection change
};

// The changes between the state and its copy as opened; none without that
// copy or when nothing changed.
std::optional<forms::FieldPropertyChanges> field_properties_command(
    const FieldPropertiesState& state);

}  // namespace ts::ui
