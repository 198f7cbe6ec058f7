#pragma once
// The size at which a form field's text is drawn and edited on the page:
// the size its /DA names, else one that fits the text into the widget.
#include <imgui.h>

#include <string_view>

#include "forms/field_model.hpp"

namespace ts::ui {

// Points, at most 300; `font` lays out the text for the automatic size.
float field_font_size(const ImFont& font, const forms::FormField& field,
                      const forms::FieldWidget& widget, std::string_view text);

}  // namespace ts::ui
