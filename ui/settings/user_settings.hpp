#pragma once
// The settings record's values that the areas read: language, recent files,
// reading mode, signing graphics, stamps, actions and the Combine files
// tool's view.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_steps.hpp"
#include "render/reading_mode.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct UserSettings {
    std::string language = "auto";
    std::vector<RecentFile> recent_files;
    bool reload_changed_files = true;
    bool flatten_fill_sign = false;
    double fill_text_size = 10.0;
    std::optional<render::ReadingParams> reading_params;
    std::optional<SignGraphic> signature;
    std::optional<SignGraphic> initials;
    SignatureGraphicChoice sign_graphic;
    std::vector<DigitalIdEntry> digital_ids;
    std::vector<CustomStamp> custom_stamps;
    std::vector<engine::ActionPreset> actions;  // the user's own, never built in
    CombineColumns combine_columns;
    std::uint8_t combine_view = 0;  // 0 grid, 1 list
    float combine_zoom = 1.0f;
};

}  // namespace ts::ui
