#pragma once
// Writing a change set's field-dictionary keys, and a complete look's border
// and colours into a widget.
#include <cstdint>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/field_property_changes.hpp"
#include "forms/field_writers.hpp"

namespace ts::forms {

// /Ff (always), then /TU, /MaxLen, /Opt, /Q, /DV and /DA as `changes` asks,
// in that order. With the Sort flag a combo or list box gets /Opt sorted by
// lower-cased label (stable), from the new options or else `current`.
WriteResult write_field_properties(cos::Document& document, cos::Reference field,
                                   std::uint32_t flags, const FieldPropertyChanges& changes,
                                   FieldKind kind, std::span<const FieldOption> current,
                                   std::string_view da);

// /MK becomes `mk` with /BC and /BG from the look (components clamped to
// 0..1, removed when the look has none); /BS becomes a fresh dictionary of
// the width (clamped to 0..12) and style.
WriteResult set_widget_style(cos::Document& document, cos::Reference widget, cos::Dictionary mk,
                             const FieldAppearance& look);

// The /BS /S name of a style: "S", "D", "B", "I" or "U".
std::string_view border_style_name(BorderStyle style);

}  // namespace ts::forms
