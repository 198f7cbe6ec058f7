#pragma once
// Default-appearance (/DA) texts: built afresh from a complete look, or
// patched token by token so that whatever else the text holds survives.
#include <string>
#include <string_view>

#include "forms/field_property_changes.hpp"

namespace ts::forms {

// "Helv", "TiRo" or "Cour".
std::string_view font_resource_name(FieldFont font);

// "/{font} {size} Tf {r} {g} {b} rg", the size clamped to 0..100.
std::string look_da_text(FieldFont font, double size, const Rgb& colour);

// `da` with its font and size (when a size is given or the patch sets a
// font) and its colour (when the patch sets a text colour) replaced where
// they stand, or appended; unchanged byte for byte when neither applies.
std::string patch_da_text(std::string_view da, bool has_size, double size,
                          const AppearancePatch& patch);

}  // namespace ts::forms
