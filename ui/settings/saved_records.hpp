#pragma once
// The records nested in the settings record: their JSON forms as written and
// what the reader requires. Records with a type name are read from an object
// or from an array of the members in order; unknown members are ignored, and
// a member named twice or a required member missing refuses the record.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_steps.hpp"
#include "render/reading_mode.hpp"
#include "sign/certificate.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

std::optional<RecentFile> read_recent_file(const JsonValue& value);
// The whole list, or none when one record is refused.
std::optional<std::vector<RecentFile>> read_recent_files(const JsonValue& value);
nlohmann::json recent_file_json(const RecentFile& file);

// Files with a non-empty path, at most 64; absent or malformed: no files.
LastSession read_last_session(const JsonValue* value);
nlohmann::json last_session_json(const LastSession& session);

std::optional<render::ReadingParams> read_reading_params(const JsonValue& value);
// The {"params"} record: none when refused, else the colours or off.
std::optional<std::optional<render::ReadingParams>> read_reading_colors(const JsonValue& value);
nlohmann::json reading_colors_json(const std::optional<render::ReadingParams>& params);

// Applies one stored entry to the held entry of its tool, if any.
void apply_comment_style(std::vector<CommentStyleEntry>& styles, const JsonValue& value);
nlohmann::json comment_style_json(const CommentStyleEntry& style);

// Always a value: defaults for what is absent or refused.
CombineColumns read_combine_columns(const JsonValue* value);
nlohmann::json combine_columns_json(const CombineColumns& columns);

std::optional<DigitalIdEntry> read_digital_id(const JsonValue& value);
std::optional<std::vector<DigitalIdEntry>> read_digital_ids(const JsonValue& value);
// IDs of a system certificate store are never written.
bool is_system_store_id(const DigitalIdEntry& id);
nlohmann::json digital_id_json(const DigitalIdEntry& id);

// A stamp whose data is not Base64 or is more than 4 MiB is refused.
std::optional<CustomStamp> read_custom_stamp(const JsonValue& value);
// The valid stamps of an array, none of anything else; a stamp refused is
// dropped alone (and logged), and only the first kMaxCustomStamps are kept.
std::vector<CustomStamp> read_custom_stamps(const JsonValue* value);
nlohmann::json custom_stamp_json(const CustomStamp& stamp);

std::optional<engine::ActionPreset> read_action(const JsonValue& value);
std::vector<engine::ActionPreset> read_actions(const JsonValue* value);
nlohmann::json action_json(const engine::ActionPreset& action);

// "Name", "FillSign" or {"Image": Base64 text}.
std::optional<SignatureGraphicChoice> parse_signature_graphic_value(const JsonValue& value);
nlohmann::json sign_appearance_json(const SignatureGraphicChoice& appearance);

// The certificates of an array of strings (each PEM or DER text, possibly
// several certificates); strings the reader refuses are skipped. None when
// the value is not an array of strings.
std::optional<std::vector<sign::Certificate>> read_trusted_certificates(const JsonValue& value);

}  // namespace ts::ui
