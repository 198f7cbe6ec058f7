/*
 * Turns a stored set of reading colours into the chooser's entry, and a chosen entry back into
 * colours for the open documents. The settings hold one optional value, where nothing means off.
 * No key is stored: it is worked out from the value, so the two cannot disagree. A choice first
 * writes the settings and then runs through all the tabs.
 */
#include "ui/preferences/reading_colors.hpp"

#include <imgui.h>

#include <string>

#include "engine/render_settings.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// Black text on white with the last flag set, the same value as the black-on-white entry. After a
// choice of custom while off, the chooser therefore names black-on-white.
constexpr render::ReadingParams kDefaultCustom{{0, 0, 0}, {255, 255, 255}, false, true};

bool is_colour_entry(std::string_view key) { return key != "off" && key != "custom"; }

}  // namespace

std::string_view reading_color_key(const std::optional<render::ReadingParams>& params) {
    if (!params) return "off";
    for (const ReadingColorChoice& choice : kReadingColorChoices) {
        if (!is_colour_entry(choice.key)) continue;
        const auto entry = render::parse_reading_mode(choice.key, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt);
        // The first test is for a parsed key, the second compares the whole value. One differing
        // flag is enough to fall through to custom.
        if (entry && *entry == params) return choice.key;
    }
    return "custom";
}

void choose_reading_colors(Documents& documents, UserSettings& user_settings,
                           std::string_view key) {
    if (key == "off") {
        user_settings.reading_params.reset();
    } else if (key == "custom") {
        // A value already set is kept, so custom starts from the colours last chosen.
        if (!user_settings.reading_params) user_settings.reading_params = kDefaultCustom;
    } else {
        auto parsed =
            render::parse_reading_mode(key, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // An unknown key leaves both the settings and the documents as they were.
        if (!parsed) return;
        user_settings.reading_params = *parsed;
    }
    apply_reading_params(documents, user_settings);
}

void reading_color_choices(std::string_view current_key, Documents& documents,
                           UserSettings& user_settings) {
    for (const ReadingColorChoice& choice : kReadingColorChoices) {
        const std::string label(tr(choice.label));
        if (ImGui::Selectable(imgui_label(label).c_str(), choice.key == current_key)) {
            choose_reading_colors(documents, user_settings, choice.key);
            ImGui::CloseCurrentPopup();
        }
    }
}

void apply_reading_params(Documents& documents, const UserSettings& user_settings) {
    for (DocumentTab& tab : documents.tabs)
        if (engine::set_reading_params(documents.engine, tab.document_id,
                                       user_settings.reading_params))
            invalidate_page_images(tab);
}

}  // namespace ts::ui
