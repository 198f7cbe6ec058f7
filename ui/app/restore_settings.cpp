/*
 * Reads the stored settings text as one JSON tree and copies each usable member into the state
 * that SettingsTargets refers to. The members are read independently, so an unreadable one does
 * not stop the others. Most leave the held value in place when missing or unreadable, but some are
 * reset instead, among them the side panel, the interface scale and the custom stamps. Text that
 * does not parse as JSON changes nothing.
 */
#include <cmath>
#include <filesystem>

#include "base/white_space.hpp"
#include "engine/date_formats.hpp"
#include "ui/app/settings_record.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/docking/dock_json.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/home/folder_path.hpp"
#include "ui/home/home_state.hpp"
#include "ui/home/pinning.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/redact_ui/redact_area.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/json_elements.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/sign_graphic_setting.hpp"
#include "ui/settings/text_trim.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/sign_ui/certificate_actions.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kMaxAuthorCharacters = 200;
// The interface scale's range as 32-bit floats, one step wider on each side.
constexpr double kMinUiScale = 0.4999999850988388;
// The limits are compared after rounding to float, so 0.5 and 3.0 themselves pass, while 3.1 is
// refused.
constexpr double kMaxUiScale = 3.0000001192092896;

// Every lookup of a record that is not an object finds nothing.
class Record {
  public:
    // Keeps a reference, so the tree must outlive the record; restore_settings holds both for the
    // whole run.
    explicit Record(const JsonValue& root) : root_(root) {}
    const JsonValue* operator[](std::string_view name) const { return find_member(root_, name); }
    const bool* flag(std::string_view name) const {
        const JsonValue* value = (*this)[name];
        return value ? value->as_bool() : nullptr;
    }
    const std::string* text(std::string_view name) const {
        const JsonValue* value = (*this)[name];
        return value ? value->as_string() : nullptr;
    }
    std::optional<double> number(std::string_view name) const {
        const JsonValue* value = (*this)[name];
        return value ? value->as_double() : std::nullopt;
    }

  private:
    const JsonValue& root_;
};

void set_flag(const Record& record, std::string_view name, bool& out) {
    if (const bool* value = record.flag(name)) out = *value;
}

// Writes to out only if the member is there and parse accepts it, so a bad value keeps what out
// held.
template <typename Parse, typename T>
void set_parsed(const Record& record, std::string_view name, Parse parse, T& out) {
    if (const JsonValue* value = record[name]) {
        if (auto parsed = parse(*value)) out = *parsed;
    }
}

// File system errors go to ec instead of being thrown, so one unreadable path cannot end the
// restore.
bool path_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::status(path, ec));
}

// A member that is missing or not an array keeps the held folders. An array replaces them all,
// even when none of its entries is usable.
void restore_pinned_folders(const SettingsTargets& to, const JsonValue* value) {
    const auto* items = value ? value->as_array() : nullptr;
    if (!items) return;
    std::vector<std::string> folders;
    for (const JsonValue& item : *items) {
        // Counts accepted folders only, so skipped entries use up no places.
        if (folders.size() == kMaxPinnedFolders) break;
        const std::string* text = item.as_string();
        if (!text) continue;
        auto folder = validated_folder_path(*text);
        // Compared after validation, so two spellings that validate to the same path are kept
        // once.
        if (!folder || std::find(folders.begin(), folders.end(), *folder) != folders.end()) {
            continue;
        }
        folders.push_back(std::move(*folder));
    }
    to.home.pinned_folders = std::move(folders);
    // Listings and expansion belong to the old folders, so they are dropped and a rescan is asked
    // for.
    to.home.folder_listings.clear();
    to.home.expanded_folders.clear();
    to.home.folder_rescan_requested = true;
}

void restore_docking(const SettingsTargets& to, const Record& record) {
    // A stored state that does not read or validate leaves the one held.
    if (const JsonValue* docking = record["docking"]) {
        if (auto state = parse_dock_state(*docking); state && validate_dock_layout(*state)) {
            to.docking = std::move(*state);
        }
    }
    if (const bool* open = record.flag("docking_left_open")) {
        to.workspace.tools_panel_open = *open;
    } else {
        // Without a stored flag the answer comes from the docking state, which is why that is
        // restored first.
        to.workspace.tools_panel_open = panel_shown(to.docking, PanelId::Tools);
    }
    const JsonValue* right = record["docking_right"];
    // A missing or unreadable value closes the side panel instead of leaving it as it was.
    to.workspace.side_panel =
        right ? parse_side_panel_value(*right).value_or(kNoSidePanel) : kNoSidePanel;
}

void restore_combine_tool(const SettingsTargets& to, const Record& record) {
    to.user_settings.combine_columns = read_combine_columns(record["combine_columns"]);
    if (const std::string* view = record.text("combine_view")) {
        // Any other word keeps the view held now.
        if (*view == "grid") to.user_settings.combine_view = 0;
        if (*view == "list") to.user_settings.combine_view = 1;
    }
    if (const auto zoom = record.number("combine_zoom")) {
        const auto narrow = static_cast<float>(*zoom);
        // A zoom of 5 becomes 2 and one of 0.1 becomes 0.6. The finite test comes first because
        // clamping would let a NaN through.
        if (std::isfinite(narrow)) to.user_settings.combine_zoom = std::clamp(narrow, 0.6f, 2.0f);
    }
}

void restore_home_and_session(const SettingsTargets& to, const Record& record) {
    if (const JsonValue* recent = record["recent"]) {
        if (auto files = read_recent_files(*recent)) {
            // Files that no longer exist drop out of the recent list here, at restore.
            std::erase_if(*files, [](const RecentFile& file) { return !path_exists(file.path); });
            to.user_settings.recent_files = std::move(*files);
        }
    }
    set_flag(record, "reopen_last_session", to.settings.reopen_last_session);
    // Read whatever reopen_last_session says; the flag does not decide whether the list is kept.
    to.documents.last_session = read_last_session(record["last_session"]);
    set_flag(record, "system_title_bar", to.chrome.system_title_bar);
    set_flag(record, "reload_changed_files", to.user_settings.reload_changed_files);
    restore_pinned_folders(to, record["pinned_folders"]);
}

void restore_view(const SettingsTargets& to, const Record& record) {
    set_parsed(record, "theme", parse_theme_value, to.settings.theme);
    set_parsed(record, "scroll_speed", parse_scroll_speed_value, to.settings.scroll_speed);
    set_parsed(record, "animation_effects", parse_animation_effects_value,
               to.settings.animation_effects);
    if (const JsonValue* mode = record["default_mode"]) {
        if (const auto parsed = parse_default_mode_value(*mode)) {
            to.workspace.default_mode = *parsed;
            // The stored default also becomes the mode in use now.
            to.workspace.mode = *parsed;
        }
    }
    if (const std::string* layout = record.text("default_layout")) {
        if (const auto flags = parse_page_layout(*layout)) {
            to.documents.default_view.two_up = flags->two_up;
            to.documents.default_view.continuous = flags->continuous;
        }
    }
    set_parsed(record, "units", parse_units_value, to.settings.units);
    set_flag(record, "highlight_fields", to.documents.default_view.highlight_fields);
    set_flag(record, "comments_panel_closed", to.workspace.comments_panel_closed);
    set_flag(record, "right_panel_closed", to.workspace.right_panel_closed);
    if (const std::string* zoom = record.text("default_zoom")) {
        const ZoomSetting current{to.documents.default_view.zoom_mode,
                                  to.documents.default_view.zoom};
        // The parser is also given the zoom held now, and a refused text leaves both mode and
        // factor alone.
        if (const auto parsed = parse_zoom_setting(current, *zoom)) {
            to.documents.default_view.zoom_mode = parsed->mode;
            to.documents.default_view.zoom = parsed->factor;
        }
    }
    if (const std::string* language = record.text("language")) {
        if (const auto code = resolve_language_setting(*language))
            to.user_settings.language = *code;
    }
}

void restore_fill_sign_and_comments(const SettingsTargets& to, const Record& record) {
    set_flag(record, "flatten_fill_sign", to.user_settings.flatten_fill_sign);
    // A size outside 4 to 300 is ignored, not moved to the nearest limit as the combine zoom is.
    if (const auto size = record.number("fill_text_size");
        size && std::isfinite(*size) && *size >= 4.0 && *size <= 300.0) {
        to.user_settings.fill_text_size = *size;
    }
    set_parsed(record, "redact_prefs", read_redact_prefs, to.redaction.defaults);
    // Done after the defaults are read, and also when none are stored, so the current properties
    // start out equal to the defaults.
    to.redaction.current_props = to.redaction.defaults;
    set_parsed(record, "reading_colors", read_reading_colors, to.user_settings.reading_params);

    // Cleared first, so a missing or refused scale leaves no factor at all, not the one held
    // before.
    to.settings.ui_scale.factor.reset();
    if (const auto scale = record.number("ui_scale")) {
        const auto narrow = static_cast<float>(*scale);
        const auto wide = static_cast<double>(narrow);
        if (std::isfinite(narrow) && wide >= kMinUiScale && wide <= kMaxUiScale) {
            to.settings.ui_scale.factor = narrow;
        }
    }
    if (const std::string* pattern = record.text("date_format")) {
        // A refused pattern or code keeps the engine's own.
        (void)engine::set_date_format(to.documents.engine, *pattern);
    }
    if (const std::string* language = record.text("date_language")) {
        (void)engine::find_date_language(to.documents.engine, *language);
    }
    if (const std::string* author = record.text("author")) {
        const std::string_view trimmed = base::trim_white_space(*author);
        if (!trimmed.empty()) {
            // The limit applies after trimming, so leading blanks use up none of the 200
            // characters. An author of blanks alone keeps the held name.
            to.comment_tools.author = std::string(first_characters(trimmed, kMaxAuthorCharacters));
        }
    }
    set_flag(record, "hide_empty_highlight_hover", to.comment_tools.hide_empty_highlight_hover);
    if (const JsonValue* styles = record["comment_styles"]; styles && styles->as_array()) {
        for (const JsonValue& style : *styles->as_array()) {
            // Applied in stored order on top of the styles already held.
            apply_comment_style(to.comment_tools.comment_styles, style);
        }
    }
}

void restore_signing(const SettingsTargets& to, const TrustScope& trust, const Record& record) {
    // The last of the three signature members that applies decides; a
    // member that cannot be read leaves what came before.
    if (const JsonValue* strokes = record["signature"]) {
        if (auto read = read_finite_strokes(*strokes))
            to.user_settings.signature = DrawnGraphic{std::move(*read)};
    }
    if (const std::string* text = record.text("signature_text")) {
        // Blank text does not count as a signature, but accepted text is stored untrimmed.
        if (!base::trim_white_space(*text).empty())
            to.user_settings.signature = TypedGraphic{*text};
    }
    if (const JsonValue* image = record["signature_image"]; image && !image->is_null()) {
        auto read = read_signature_graphic(*image);
        // A graphic of any other kind under this member is ignored.
        if (read && std::holds_alternative<ImageGraphic>(*read))
            to.user_settings.signature = std::move(*read);
    }
    if (const JsonValue* initials = record["initials"]; initials && !initials->is_null()) {
        if (auto read = read_signature_graphic(*initials))
            to.user_settings.initials = std::move(*read);
    }
    set_parsed(record, "sign_graphic", parse_signature_graphic_value,
               to.user_settings.sign_graphic);
    set_parsed(record, "digital_ids", read_digital_ids, to.user_settings.digital_ids);
    // Stamps and actions are assigned even when their member is missing, so the held ones are
    // replaced by whatever the reader makes of nothing.
    to.user_settings.custom_stamps = read_custom_stamps(record["custom_stamps"]);
    to.user_settings.actions = read_actions(record["actions"]);
    // "javascript" is read and ignored: document scripts stay off in this
    // edition whatever was stored.
    to.documents.engine.javascript_enabled = false;
    if (const JsonValue* trusted = record["trusted"]) {
        if (auto certificates = read_trusted_certificates(*trusted))
            apply_trusted_certificates(trust, std::move(*certificates));
    }
}

}  // namespace

void restore_settings(const SettingsTargets& to, const TrustScope& trust, std::string_view text) {
    const auto tree = parse_json_tree(text);
    if (!tree) return;
    const Record record(*tree);
    // Docking goes first, but restore_view comes later and sets other parts of the same workspace,
    // so no step may reset the workspace as a whole.
    restore_docking(to, record);
    restore_combine_tool(to, record);
    restore_home_and_session(to, record);
    restore_view(to, record);
    restore_fill_sign_and_comments(to, record);
    restore_signing(to, trust, record);
}

}  // namespace ts::ui
