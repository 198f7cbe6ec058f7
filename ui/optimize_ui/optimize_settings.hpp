#pragma once
// What an optimizer run does: the kinds of hidden information it removes
// first and the optimizer's own settings, with the two presets that fill
// the image settings and the clean-up options in one step, and the
// dialog's "Settings" row that shows and applies them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "optimize/settings.hpp"

namespace ts::ui {

struct OptimizeSettings {
    std::vector<std::uint8_t> discard;  // hidden-information kinds, each once
    optimize::OptimizeSettings options;
};

// Standard or Mobile into both image classes and the eight options; the
// discard list and Custom leave everything as it is.
void apply_optimize_preset(optimize::OptimizeSettings& settings, optimize::OptimizePreset preset);

// The label "Settings" and the combo "optimize-preset" naming the preset
// the settings equal; choosing an entry applies it at once.
void show_optimize_preset_row(OptimizeSettings& settings);
// The entries of the open combo: "Standard" and "Mobile", the one `current`
// names drawn selected.
void optimize_preset_menu(optimize::OptimizePreset current, OptimizeSettings& settings);

}  // namespace ts::ui
