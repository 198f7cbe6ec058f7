#include <nlohmann/json.hpp>

#include "sign/certificate_file.hpp"
#include "ui/app/settings_record.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/document_files/last_session.hpp"
#include "ui/home/home_state.hpp"
#include "ui/redact_ui/redact_area.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/json_elements.hpp"
#include "ui/settings/json_write.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/sign_graphic_setting.hpp"
#include "ui/settings/user_settings.hpp"

namespace ts::ui {

namespace {

using Json = nlohmann::json;

template <typename T, typename Write>
Json json_list(const std::vector<T>& items, Write write) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(write(item));
    return out;
}

Json written_session(const SettingsSources& from, const SessionReopening& reopening) {
    if (!from.settings.reopen_last_session) return nullptr;
    if (from.documents.closing && from.documents.closing_session)
        return last_session_json(*from.documents.closing_session);
    return last_session_json(collect_session(from.documents, reopening));
}

std::string_view layout_name(const SettingsSources& from) {
    const ViewDefaults& view = from.documents.default_view;
    if (view.two_up) return view.continuous ? "two-up" : "two-page";
    return view.continuous ? "continuous" : "single";
}

Json signature_member(const SettingsSources& from, std::size_t kind) {
    if (!from.user_settings.signature || from.user_settings.signature->index() != kind)
        return nullptr;
    if (const auto* drawn = std::get_if<DrawnGraphic>(&*from.user_settings.signature))
        return strokes_json(drawn->strokes);
    if (const auto* typed = std::get_if<TypedGraphic>(&*from.user_settings.signature))
        return typed->text;
    return write_signature_graphic(*from.user_settings.signature);
}

Json digital_ids_json(const std::vector<DigitalIdEntry>& ids) {
    Json out = Json::array();
    for (const DigitalIdEntry& id : ids) {
        if (!is_system_store_id(id)) out.push_back(digital_id_json(id));
    }
    return out;
}

}  // namespace

std::string write_settings(const SettingsSources& from, const SessionReopening& reopening) {
    // nlohmann's object keeps its members sorted by name, the stored order.
    Json record = Json::object();
    record["docking"] = dock_layout_to_json(from.docking);
    record["docking_left_open"] = from.workspace.tools_panel_open;
    record["docking_right"] = from.workspace.side_panel < kSidePanelNames.size()
                                  ? Json(kSidePanelNames[from.workspace.side_panel])
                                  : Json();
    record["recent"] = json_list(from.user_settings.recent_files, recent_file_json);
    record["reopen_last_session"] = from.settings.reopen_last_session;
    record["last_session"] = written_session(from, reopening);
    record["reload_changed_files"] = from.user_settings.reload_changed_files;
    record["system_title_bar"] = from.chrome.system_title_bar;
    record["highlight_fields"] = from.documents.default_view.highlight_fields;
    record["flatten_fill_sign"] = from.user_settings.flatten_fill_sign;
    record["comments_panel_closed"] = from.workspace.comments_panel_closed;
    record["right_panel_closed"] = from.workspace.right_panel_closed;
    record["hide_empty_highlight_hover"] = from.comment_tools.hide_empty_highlight_hover;
    record["pinned_folders"] = json_string_list(from.home.pinned_folders);
    record["theme"] = theme_value_name(from.settings.theme);
    record["scroll_speed"] = enum_name(kScrollSpeedNames, from.settings.scroll_speed);
    record["animation_effects"] =
        enum_name(kAnimationEffectsNames, from.settings.animation_effects);
    record["default_mode"] = default_mode_name(from.workspace.default_mode);
    record["units"] = enum_name(kUnitNames, from.settings.units);
    record["combine_view"] = enum_name(kCombineViewNames, from.user_settings.combine_view);
    record["default_layout"] = layout_name(from);
    record["default_zoom"] = zoom_setting_text(
        {from.documents.default_view.zoom_mode, from.documents.default_view.zoom});
    record["language"] = from.user_settings.language;
    record["reading_colors"] = reading_colors_json(from.user_settings.reading_params);
    record["ui_scale"] = from.settings.ui_scale.factor
                             ? Json(static_cast<double>(*from.settings.ui_scale.factor))
                             : Json();
    record["fill_text_size"] = from.user_settings.fill_text_size;
    record["date_format"] = from.documents.engine.date_format.value_or("m/d/yyyy");
    record["date_language"] =
        from.documents.engine.date_language ? Json(*from.documents.engine.date_language) : Json();
    record["author"] = from.comment_tools.author;
    record["comment_styles"] = json_list(from.comment_tools.comment_styles, comment_style_json);
    record["signature"] = signature_member(from, 0);
    record["signature_text"] = signature_member(from, 1);
    record["signature_image"] = signature_member(from, 2);
    record["initials"] = from.user_settings.initials
                             ? write_signature_graphic(*from.user_settings.initials)
                             : Json();
    record["sign_graphic"] = sign_appearance_json(from.user_settings.sign_graphic);
    record["digital_ids"] = digital_ids_json(from.user_settings.digital_ids);
    std::vector<std::string> trusted;
    for (const sign::Certificate& certificate : *from.documents.engine.trusted_certificates) {
        trusted.push_back(sign::certificate_pem(certificate));
    }
    record["trusted"] = json_string_list(trusted);
    record["custom_stamps"] = json_list(from.user_settings.custom_stamps, custom_stamp_json);
    record["javascript"] = false;
    record["actions"] = json_list(from.user_settings.actions, action_json);
    record["combine_columns"] = combine_columns_json(from.user_settings.combine_columns);
    record["combine_zoom"] = static_cast<double>(from.user_settings.combine_zoom);
    record["redact_prefs"] = write_redact_prefs(from.redaction.defaults);
    return compact_json(record);
}

}  // namespace ts::ui
