/*
 * Fills the optimizer's options from a named preset and draws the row that picks one. No chosen
 * preset is stored: each time it is drawn, the row asks which preset the options equal and shows
 * that name. A pick in the open menu goes through apply_optimize_preset.
 */
#include "ui/optimize_ui/optimize_settings.hpp"

#include <imgui.h>

#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

using optimize::OptimizePreset;

void apply_optimize_preset(optimize::OptimizeSettings& settings, OptimizePreset preset) {
    const std::optional<optimize::ImageOptions> images = optimize::optimize_preset_options(preset);
    if (!images) return;
    optimize::OptimizeSettings fresh;  // the options' defaults are the presets' own
    fresh.color_images = *images;
    fresh.gray_images = *images;
    // Replacing the whole struct also resets the flags outside the image classes.
    settings = fresh;
}

void optimize_preset_menu(OptimizePreset current, OptimizeSettings& settings) {
    // Custom has no entry, so with options that match neither preset nothing is drawn selected.
    for (const OptimizePreset preset : {OptimizePreset::Standard, OptimizePreset::Mobile}) {
        const std::string label(tr(optimize::optimize_preset_label(preset)));
        if (ImGui::Selectable(imgui_label(label).c_str(), preset == current))
            apply_optimize_preset(settings.options, preset);
    }
}

void show_optimize_preset_row(OptimizeSettings& settings) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Settings")).c_str());
    ImGui::SameLine();
    const OptimizePreset current = optimize::matching_optimize_preset(settings.options);
    const std::string shown(tr(optimize::optimize_preset_label(current)));
    ImGui::SetNextItemWidth(180.0f);
    if (ImGui::BeginCombo("##optimize-preset", imgui_text(shown).c_str())) {
        optimize_preset_menu(current, settings);
        ImGui::EndCombo();
    }
}

}  // namespace ts::ui
