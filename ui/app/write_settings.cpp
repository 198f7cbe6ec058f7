#include <nlohmann/json.hpp>

#include "sign/certificate_file.hpp"
#include "ui/app/app.hpp"
#include "ui/app/settings_record.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/settings/json_elements.hpp"
#include "ui/settings/json_write.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/sign_graphic_setting.hpp"

namespace ts::ui {

namespace {

using Json = nlohmann::json;

template <typename T, typename Write>
Json json_list(const std::vector<T>& items, Write write) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(write(item));
    return out;
}

Json written_session(const App& app) {
    if (!app.settings.reopen_last_session) return nullptr;
    if (app.documents.closing && app.documents.closing_session)
        return last_session_json(*app.documents.closing_session);
    return last_session_json(collect_session(app));
}

std::string_view layout_name(const App& app) {
    const ViewDefaults& view = app.documents.default_view;
    if (view.two_up) return view.continuous ? "two-up" : "two-page";
    return view.continuous ? "continuous" : "single";
}

Json signature_member(const App& app, std::size_t kind) {
    if (!app.user_settings.signature || app.user_settings.signature->index() != kind)
        return nullptr;
    if (const auto* drawn = std::get_if<DrawnGraphic>(&*app.user_settings.signature))
        return strokes_json(drawn->strokes);
    if (const auto* typed = std::get_if<TypedGraphic>(&*app.user_settings.signature))
        return typed->text;
    return write_signature_graphic(*app.user_settings.signature);
}

Json digital_ids_json(const std::vector<DigitalIdEntry>& ids) {
    Json out = Json::array();
    for (const DigitalIdEntry& id : ids) {
        if (!is_system_store_id(id)) out.push_back(digital_id_json(id));
    }
    return out;
}

}  // namespace

std::string write_settings(const App& app) {
    // nlohmann's object keeps its members sorted by name, the stored order.
    Json record = Json::object();
    record["docking"] = dock_layout_to_json(app.docking);
    record["docking_left_open"] = app.workspace.tools_panel_open;
    record["docking_right"] = app.workspace.side_panel < kSidePanelNames.size()
                                  ? Json(kSidePanelNames[app.workspace.side_panel])
                                  : Json();
    record["recent"] = json_list(app.user_settings.recent_files, recent_file_json);
    record["reopen_last_session"] = app.settings.reopen_last_session;
    record["last_session"] = written_session(app);
    record["reload_changed_files"] = app.user_settings.reload_changed_files;
    record["system_title_bar"] = app.chrome.system_title_bar;
    record["highlight_fields"] = app.documents.default_view.highlight_fields;
    record["flatten_fill_sign"] = app.user_settings.flatten_fill_sign;
    record["comments_panel_closed"] = app.workspace.comments_panel_closed;
    record["right_panel_closed"] = app.workspace.right_panel_closed;
    record["hide_empty_highlight_hover"] = app.comment_tools.hide_empty_highlight_hover;
    record["pinned_folders"] = json_string_list(app.home.pinned_folders);
    record["theme"] = theme_value_name(app.settings.theme);
    record["scroll_speed"] = enum_name(kScrollSpeedNames, app.settings.scroll_speed);
    record["animation_effects"] = enum_name(kAnimationEffectsNames, app.settings.animation_effects);
    record["default_mode"] = default_mode_name(app.workspace.default_mode);
    record["units"] = enum_name(kUnitNames, app.settings.units);
    record["combine_view"] = enum_name(kCombineViewNames, app.user_settings.combine_view);
    record["default_layout"] = layout_name(app);
    record["default_zoom"] =
        zoom_setting_text({app.documents.default_view.zoom_mode, app.documents.default_view.zoom});
    record["language"] = app.user_settings.language;
    record["reading_colors"] = reading_colors_json(app.user_settings.reading_params);
    record["ui_scale"] = app.settings.ui_scale.factor
                             ? Json(static_cast<double>(*app.settings.ui_scale.factor))
                             : Json();
    record["fill_text_size"] = app.user_settings.fill_text_size;
    record["date_format"] = app.documents.engine.date_format.value_or("m/d/yyyy");
    record["date_language"] =
        app.documents.engine.date_language ? Json(*app.documents.engine.date_language) : Json();
    record["author"] = app.comment_tools.author;
    record["comment_styles"] = json_list(app.comment_tools.comment_styles, comment_style_json);
    record["signature"] = signature_member(app, 0);
    record["signature_text"] = signature_member(app, 1);
    record["signature_image"] = signature_member(app, 2);
    record["initials"] =
        app.user_settings.initials ? write_signature_graphic(*app.user_settings.initials) : Json();
    record["sign_graphic"] = sign_appearance_json(app.user_settings.sign_graphic);
    record["digital_ids"] = digital_ids_json(app.user_settings.digital_ids);
    std::vector<std::string> trusted;
    for (const sign::Certificate& certificate : *app.documents.engine.trusted_certificates) {
        trusted.push_back(sign::certificate_pem(certificate));
    }
    record["trusted"] = json_string_list(trusted);
    record["custom_stamps"] = json_list(app.user_settings.custom_stamps, custom_stamp_json);
    record["javascript"] = false;
    record["actions"] = json_list(app.user_settings.actions, action_json);
    record["combine_columns"] = combine_columns_json(app.user_settings.combine_columns);
    record["combine_zoom"] = static_cast<double>(app.user_settings.combine_zoom);
    record["redact_prefs"] = write_redact_prefs(app.redaction.defaults);
    return compact_json(record);
}

}  // namespace ts::ui
