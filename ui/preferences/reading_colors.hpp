#pragma once
// The reading-colour chooser of the Preferences dialog: its six entries,
// and handing the reading colours to every open document.
#include <array>
#include <optional>
#include <string_view>

#include "render/reading_mode.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/settings/user_settings.hpp"

namespace ts::ui {

struct ReadingColorChoice {
    std::string_view key;
    std::string_view label;  // English; shown translated
};

inline constexpr std::array<ReadingColorChoice, 6> kReadingColorChoices{{
    {"off", "Off"},
    {"black-on-white", "Black on white"},
    {"white-on-black", "White on black"},
    {"yellow-on-black", "Yellow on black"},
    {"green-on-black", "Green on black"},
    {"custom", "Custom"},
}};

// The key the chooser shows for a value.
std::string_view reading_color_key(const std::optional<render::ReadingParams>& params);

// Carries out the choice of an entry by key.
void choose_reading_colors(Documents& documents, UserSettings& user_settings, std::string_view key);

// The popup's entries; a click carries out its choice and closes the popup.
void reading_color_choices(std::string_view current_key, Documents& documents,
                           UserSettings& user_settings);

// Hands the settings' reading colours to every tab's document; the tabs whose
// document changed drop their page images.
void apply_reading_params(Documents& documents, const UserSettings& user_settings);

}  // namespace ts::ui
