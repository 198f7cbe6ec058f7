/*
 * Keeps the reading colours in the user settings in step with the list of choices and with the
 * pages on screen. A pick in the list goes through choose_reading_colors, which changes the
 * setting and then has apply_reading_params hand it to every open tab. No stored value means
 * "off", and colours that equal no list entry go by the key "custom".
 */
#include "ui/app/reading_colors.hpp"

#include <imgui.h>

#include <string>

#include "engine/render_settings.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

constexpr render::ReadingParams kDefaultCustom{{0, 0, 0}, {255, 255, 255}, false, true};

bool is_colour_entry(std::string_view key) { return key != "off" && key != "custom"; }

}  // namespace

std::string_view reading_color_key(const std::optional<render::ReadingParams>& params) {
    if (!params) return "off";
    for (const ReadingColorChoice& choice : kReadingColorChoices) {
        if (!is_colour_entry(choice.key)) continue;
        const auto entry = render::parse_reading_mode(choice.key, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt);
        // Matching is by parsed value, so custom colours equal to a list entry's report that
        // entry's key.
        if (entry && *entry == params) return choice.key;
    }
    return "custom";
}

void choose_reading_colors(App& app, std::string_view key) {
    if (key == "off") {
        app.user_settings.reading_params.reset();
    } else if (key == "custom") {
        // Colours already set stay, so "custom" after a named entry starts from that entry's
        // colours.
        if (!app.user_settings.reading_params) app.user_settings.reading_params = kDefaultCustom;
    } else {
        auto parsed =
            render::parse_reading_mode(key, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // An unreadable key leaves setting and pages alone.
        if (!parsed) return;
        app.user_settings.reading_params = *parsed;
    }
    apply_reading_params(app);
}

void reading_color_choices(std::string_view current_key, App& app) {
    for (const ReadingColorChoice& choice : kReadingColorChoices) {
        const std::string label(tr(choice.label));
        if (ImGui::Selectable(label.c_str(), choice.key == current_key)) {
            choose_reading_colors(app, choice.key);
            ImGui::CloseCurrentPopup();
        }
    }
}

void apply_reading_params(App& app) {
    for (DocumentTab& tab : app.documents.tabs)
        if (engine::set_reading_params(app.documents.engine, tab.document_id,
                                       app.user_settings.reading_params))
            invalidate_page_images(tab);
}

}  // namespace ts::ui
