#pragma once
// The one colour-choice widget of the interface: ten named swatches, the
// recent colours and an editor for any other colour, drawn into the
// current window (a popup or menu the caller opens). A choice is reported
// only on the frame it is made.
#include <optional>
#include <string_view>

#include "ui/settings/records.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// What the fill variant reports: "No fill" (no colour) or a colour.
struct FillChoice {
    std::optional<Rgb01> fill;
};

// A 22-point round swatch with its hover text; ringed when selected or
// hovered.
Response colour_swatch(const Rgb01& colour, bool selected, std::string_view hover_text);

// The colour chosen in this frame; `current` marks the matching swatch.
std::optional<Rgb01> colour_picker(const std::optional<Rgb01>& current);

// "No fill" above the picker.
std::optional<FillChoice> fill_colour_picker(const std::optional<Rgb01>& current);

// A 40 × 22 swatch of `shown` (see-through when none) that opens the colour
// choice under it, `current` marked; the colour chosen in this frame, which
// closes the choice.
std::optional<Rgb01> colour_swatch_button(const char* id, const std::optional<Rgb01>& shown,
                                          const std::optional<Rgb01>& current,
                                          std::string_view hover_text = {});

// The same with "No fill" above the picker.
std::optional<FillChoice> fill_swatch_button(const char* id, const std::optional<Rgb01>& shown,
                                             const std::optional<Rgb01>& current);

}  // namespace ts::ui
