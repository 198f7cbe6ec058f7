/*
 * Converts the nested parts of the settings record between parsed JsonValue trees and the plain
 * structs the App holds, and builds nlohmann JSON for writing. Most record readers first line
 * their members up with record_fields, then pass each pointer to a small taker that fails on a
 * missing or wrongly typed member. Failure is handled at two levels: some lists are refused whole
 * for one bad item, while sessions, stamps, actions and action steps drop the bad item and go on.
 * apply_comment_style differs from the other readers in that it edits entries already held instead
 * of returning a new value.
 */
#include "ui/settings/saved_records.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/action_steps.hpp"
#include "sign/certificate_file.hpp"
#include "ui/settings/base64.hpp"
#include "ui/settings/json_elements.hpp"
#include "ui/settings/sign_graphic_setting.hpp"
#include "ui/settings/stamp_image.hpp"

namespace ts::ui {

namespace {

using Json = nlohmann::json;

// The members of a record given as an object or as an array in field order;
// none when a member is named twice or the array has too many items.
template <std::size_t N>
std::optional<std::array<const JsonValue*, N>> record_fields(
    const JsonValue& value, const std::array<std::string_view, N>& names) {
    // Slots start as null and stay null for members that are not given, so a caller must test a
    // slot before using it. The pointers lead into the tree of value and are valid only as long as
    // that tree is.
    std::array<const JsonValue*, N> fields{};
    if (const auto* items = value.as_array()) {
        // A shorter array is accepted here: two items for four names fill slots 0 and 1 and leave
        // 2 and 3 null. Whether that refuses the record is up to the caller, which knows the
        // members it can do without.
        if (items->size() > N) return std::nullopt;
        for (std::size_t i = 0; i < items->size(); ++i) fields[i] = &(*items)[i];
        return fields;
    }
    const auto* members = value.as_object();
    if (!members) return std::nullopt;
    for (const JsonMember& member : *members) {
        const auto it = std::find(names.begin(), names.end(), member.name);
        if (it == names.end()) continue;
        const JsonValue*& field = fields[static_cast<std::size_t>(it - names.begin())];
        // A filled slot means the name came up before. This also catches a first occurrence whose
        // value is JSON null, since the slot holds the address of the value and not its content.
        if (field) return std::nullopt;
        field = &member.value;
    }
    return fields;
}

// Accepts a null pointer so that slots from record_fields can be passed straight in; a missing
// member then fails just as one of another type does. On failure out keeps its old value.
bool take_text(const JsonValue* value, std::string& out) {
    const std::string* text = value ? value->as_string() : nullptr;
    if (!text) return false;
    out = *text;
    return true;
}

// Unlike take_text's strings, numbers come back by value in an optional, so a stored 0 is a
// success and stays distinct from a missing member.
bool take_count(const JsonValue* value, std::uint64_t& out) {
    const auto number = value ? value->as_unsigned() : std::nullopt;
    if (!number) return false;
    out = *number;
    return true;
}

// Absent and null are none.
bool take_optional_text(const JsonValue* value, std::optional<std::string>& out) {
    if (!value || value->is_null()) {
        out.reset();
        return true;
    }
    // The optional must hold a string before take_text can write into it. If the value is not
    // text, out is left holding an empty string and false is returned, so a caller must drop the
    // record and not use out.
    out.emplace();
    return take_text(value, *out);
}

// Needs exactly three whole numbers from 0 to 255. The range is tested before the narrowing cast,
// because 256 would otherwise wrap to 0 and pass as a valid channel.
std::optional<render::Rgb> read_byte_colour(const JsonValue* value) {
    const auto* items = value ? value->as_array() : nullptr;
    if (!items || items->size() != 3) return std::nullopt;
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto channel = (*items)[i].as_unsigned();
        if (!channel || *channel > 255) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(*channel);
    }
    return render::Rgb{channels[0], channels[1], channels[2]};
}

// Comment colours are stored as fractions from 0 to 1, whereas byte_colour_json stores reading
// colours as whole channel values. The two forms are not interchangeable: read_byte_colour would
// refuse a channel of 0.5.
Json rgb_json(const Rgb01& colour) { return Json::array({colour[0], colour[1], colour[2]}); }

Json byte_colour_json(const render::Rgb& colour) {
    return Json::array({colour.r, colour.g, colour.b});
}

// The one member of an externally tagged value: {"Tag": value}.
const JsonMember* single_member(const JsonValue& value) {
    // An empty object and one with two or more members both give null, so a value with a second
    // tag is refused and not read by its first.
    const auto* members = value.as_object();
    return members && members->size() == 1 ? &members->front() : nullptr;
}

}  // namespace

std::optional<RecentFile> read_recent_file(const JsonValue& value) {
    const auto fields = record_fields<4>(value, {"name", "path", "pages", "size"});
    RecentFile file;
    // The test of fields has to come first: the short-circuit keeps the later operands from
    // dereferencing an empty optional. The half-filled file is discarded when a later member
    // fails.
    if (!fields || !take_text((*fields)[0], file.name) || !take_text((*fields)[1], file.path) ||
        !take_count((*fields)[2], file.pages) || !take_count((*fields)[3], file.size)) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::vector<RecentFile>> read_recent_files(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::nullopt;
    std::vector<RecentFile> files;
    for (const JsonValue& item : *items) {
        auto file = read_recent_file(item);
        // One refused record gives up the whole list, and the files read so far go with it. An
        // empty array is still a valid, empty list, which callers can tell from none.
        if (!file) return std::nullopt;
        files.push_back(std::move(*file));
    }
    return files;
}

Json recent_file_json(const RecentFile& file) {
    return Json::object(
        {{"name", file.name}, {"path", file.path}, {"pages", file.pages}, {"size", file.size}});
}

LastSession read_last_session(const JsonValue* value) {
    LastSession session;
    if (!value) return session;
    if (const JsonValue* files = find_member(*value, "files"); files && files->as_array()) {
        for (const JsonValue& item : *files->as_array()) {
            // The limit counts files kept, not items seen, so entries skipped for a missing or
            // empty path do not use up places.
            if (session.files.size() == kMaxSessionFiles) break;
            const JsonValue* path = find_member(item, "path");
            const std::string* text = path ? path->as_string() : nullptr;
            if (!text || text->empty()) continue;
            const JsonValue* page = find_member(item, "page");
            // A page that is missing or not an unsigned number becomes 0 and does not cost the
            // file its place in the session.
            session.files.push_back({*text, page ? page->as_unsigned().value_or(0) : 0});
        }
    }
    // Read independently of the files: the path is not checked against the list, so it may name a
    // document that was skipped or cut off by the limit.
    if (const JsonValue* active = find_member(*value, "active"); active && active->as_string()) {
        session.active = *active->as_string();
    }
    return session;
}

Json last_session_json(const LastSession& session) {
    Json files = Json::array();
    for (const SessionFile& file : session.files) {
        files.push_back(Json::object({{"path", file.path}, {"page", file.page}}));
    }
    // No active document is written as null, which is not a string, so read_last_session gives
    // none for it again.
    return Json::object(
        {{"files", std::move(files)}, {"active", session.active ? Json(*session.active) : Json()}});
}

std::optional<render::ReadingParams> read_reading_params(const JsonValue& value) {
    const auto fields = record_fields<4>(value, {"text", "background", "only_black", "line_art"});
    if (!fields) return std::nullopt;
    const auto text = read_byte_colour((*fields)[0]);
    const auto background = read_byte_colour((*fields)[1]);
    // Kept as pointers so that a stored false is told apart from a missing or wrongly typed
    // member; all four members are required.
    const bool* only_black = (*fields)[2] ? (*fields)[2]->as_bool() : nullptr;
    const bool* line_art = (*fields)[3] ? (*fields)[3]->as_bool() : nullptr;
    if (!text || !background || !only_black || !line_art) return std::nullopt;
    return render::ReadingParams{*text, *background, *only_black, *line_art};
}

std::optional<std::optional<render::ReadingParams>> read_reading_colors(const JsonValue& value) {
    const auto fields = record_fields<1>(value, {"params"});
    if (!fields) return std::nullopt;
    const JsonValue* params = (*fields)[0];
    // Returns a filled outer optional around an empty inner one, meaning the record is valid and
    // the colours are off. Returning std::nullopt here would instead report the record as refused.
    // A missing "params" counts as off, just like null.
    if (!params || params->is_null()) return std::optional<render::ReadingParams>{};
    auto read = read_reading_params(*params);
    if (!read) return std::nullopt;
    return std::optional<render::ReadingParams>{*read};
}

Json reading_colors_json(const std::optional<render::ReadingParams>& params) {
    if (!params) return Json::object({{"params", nullptr}});
    return Json::object(
        {{"params", Json::object({{"text", byte_colour_json(params->text)},
                                  {"background", byte_colour_json(params->background)},
                                  {"only_black", params->only_black},
                                  {"line_art", params->line_art}})}});
}

// Works only on entries already in styles and never adds one, so an unknown tool or one without a
// held entry changes nothing. Each member is applied by itself: one that is missing or malformed
// leaves the held value as it was, while the others still take effect.
void apply_comment_style(std::vector<CommentStyleEntry>& styles, const JsonValue& value) {
    const JsonValue* tool = value.as_object() ? find_member(value, "tool") : nullptr;
    const std::string* id = tool ? tool->as_string() : nullptr;
    if (!id) return;
    const auto known = std::find(kCommentToolIds.begin(), kCommentToolIds.end(), *id);
    if (known == kCommentToolIds.end()) return;
    const auto tool_index = static_cast<std::uint8_t>(known - kCommentToolIds.begin());
    const auto entry = std::find_if(styles.begin(), styles.end(),
                                    [&](const auto& style) { return style.tool == tool_index; });
    if (entry == styles.end()) return;

    if (const JsonValue* color = find_member(value, "color")) {
        if (auto rgb = parse_rgb_triple(*color)) entry->color = *rgb;
    }
    if (const JsonValue* opacity = find_member(value, "opacity")) {
        if (const auto number = opacity->as_double()) {
            // Non-finite input gets full opacity before any clamping, because std::clamp would
            // pass a NaN through and turn negative infinity into 0.1. A finite 0.05 becomes 0.1,
            // and 3 becomes 1.0.
            entry->opacity = std::isfinite(*number) ? std::clamp(*number, 0.1, 1.0) : 1.0;
        }
    }
    if (const JsonValue* width = find_member(value, "width")) {
        // Only these two tools may have no border line at all. A stored width of 0.2 therefore
        // stays 0.2 for a callout but becomes 0.5 for an arrow; 20 becomes 12 for both.
        const bool may_be_zero = *id == "comment.freetext" || *id == "comment.callout";
        // A NaN width stays NaN, as clamping leaves it; the writer stores null.
        if (const auto number = width->as_double()) {
            entry->width = std::clamp(*number, may_be_zero ? 0.0 : 0.5, 12.0);
        }
    }
    if (const JsonValue* fill = find_member(value, "fill")) {
        // Null is a real value here and removes the fill, whereas an absent or malformed "fill"
        // leaves the held one in place.
        if (fill->is_null()) {
            entry->fill.reset();
        } else if (auto rgb = parse_rgb_triple(*fill)) {
            entry->fill = *rgb;
        }
    }
}

Json comment_style_json(const CommentStyleEntry& style) {
    // The tool is stored by its id and not by its index, and a missing fill is written as null, so
    // that apply_comment_style clears the fill when it reads the entry back. The tool must be a
    // valid index into kCommentToolIds.
    return Json::object({{"tool", enum_name(kCommentToolIds, style.tool)},
                         {"color", rgb_json(style.color)},
                         {"opacity", style.opacity},
                         {"width", style.width},
                         {"fill", style.fill ? rgb_json(*style.fill) : Json()}});
}

CombineColumns read_combine_columns(const JsonValue* value) {
    // Starts from the defaults, and order and widths then replace them separately, so a bad order
    // does not discard good widths or the other way round.
    CombineColumns columns;
    if (!value) return columns;
    if (const JsonValue* order = find_member(*value, "order"); order && order->as_array()) {
        const auto& items = *order->as_array();
        std::array<std::uint8_t, 5> read{};
        std::array<bool, 5> seen{};
        // The length is checked before the loop, which does not run when it is wrong, so i stays
        // within read and seen.
        bool valid = items.size() == read.size();
        for (std::size_t i = 0; valid && i < items.size(); ++i) {
            const auto index = parse_enum_value(items[i], kCombineColumnNames);
            // Five names with none repeated must be a permutation, so every column appears exactly
            // once. With "name", "pages", "size", "modified", "modified" the last item finds
            // seen[3] already set, and the default order stays.
            valid = index && !seen[*index];
            if (valid) {
                seen[*index] = true;
                read[i] = *index;
            }
        }
        if (valid) columns.order = read;
    }
    if (const JsonValue* widths = find_member(*value, "widths"); widths && widths->as_array()) {
        const auto& items = *widths->as_array();
        std::array<float, 5> read{};
        bool valid = items.size() == read.size();
        for (std::size_t i = 0; valid && i < items.size(); ++i) {
            // A width beyond the 32-bit range would be written as null.
            const auto number = items[i].as_double();
            valid = number && std::isfinite(static_cast<float>(*number));
            if (valid)
                read[i] = std::clamp(static_cast<float>(*number), kCombineColumnMinimumWidths[i],
                                     kCombineColumnMaximumWidth);
        }
        if (valid) columns.widths = read;
    }
    return columns;
}

Json combine_columns_json(const CombineColumns& columns) {
    Json order = Json::array();
    for (const std::uint8_t column : columns.order) {
        order.push_back(enum_name(kCombineColumnNames, column));
    }
    // A default-constructed Json is null, and this is what gets written when no widths are held;
    // read_combine_columns then leaves them unset, as null is not an array.
    Json widths;
    if (columns.widths) {
        widths = Json::array();
        for (const float width : *columns.widths) widths.push_back(static_cast<double>(width));
    }
    return Json::object({{"order", std::move(order)}, {"widths", std::move(widths)}});
}

std::optional<DigitalIdEntry> read_digital_id(const JsonValue& value) {
    const auto fields =
        record_fields<6>(value, {"path", "name", "issuer", "email", "expires", "unusable"});
    DigitalIdEntry id;
    // The first five members must be strings, though empty ones pass. Only "unusable" may be
    // absent or null; any other type there refuses the ID.
    if (!fields || !take_text((*fields)[0], id.path) || !take_text((*fields)[1], id.name) ||
        !take_text((*fields)[2], id.issuer) || !take_text((*fields)[3], id.email) ||
        !take_text((*fields)[4], id.expires) || !take_optional_text((*fields)[5], id.unusable)) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::vector<DigitalIdEntry>> read_digital_ids(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::nullopt;
    std::vector<DigitalIdEntry> ids;
    for (const JsonValue& item : *items) {
        auto id = read_digital_id(item);
        if (!id) return std::nullopt;
        ids.push_back(std::move(*id));
    }
    return ids;
}

bool is_system_store_id(const DigitalIdEntry& id) {
    // Goes by the path prefix alone, case-sensitively. digital_id_json does not make this test
    // itself, so it has to be made before an entry is handed over for writing.
    return id.path.starts_with("windows:") || id.path.starts_with("keychain:");
}

Json digital_id_json(const DigitalIdEntry& id) {
    Json out = Json::object({{"path", id.path},
                             {"name", id.name},
                             {"issuer", id.issuer},
                             {"email", id.email},
                             {"expires", id.expires}});
    // Left out altogether when there is no reason to store, unlike the optional members of the
    // other records, which are written as null. take_optional_text treats both forms alike.
    if (id.unusable) out["unusable"] = *id.unusable;
    return out;
}

std::optional<CustomStamp> read_custom_stamp(const JsonValue& value) {
    const auto fields = record_fields<5>(value, {"category", "name", "file", "page", "data"});
    CustomStamp stamp;
    if (!fields || !take_text((*fields)[0], stamp.category) ||
        !take_text((*fields)[1], stamp.name) || !take_text((*fields)[2], stamp.file)) {
        return std::nullopt;
    }
    // An absent page keeps the default 0, but one that is present must be an unsigned number, so
    // null refuses the stamp. In the array form a page cannot be left out, since the data is taken
    // from the fifth place.
    if ((*fields)[3] && !take_count((*fields)[3], stamp.page)) return std::nullopt;
    if (!(*fields)[4]) return std::nullopt;
    auto data = decode_stamp_image(*(*fields)[4]);
    if (!data) return std::nullopt;
    // The stamp takes its own copy of the decoded bytes, so copies of a CustomStamp do not share a
    // buffer as signature pictures do.
    stamp.data.assign((*data)->begin(), (*data)->end());
    return stamp;
}

std::vector<CustomStamp> read_custom_stamps(const JsonValue* value) {
    std::vector<CustomStamp> stamps;
    const auto* items = value ? value->as_array() : nullptr;
    if (!items) return stamps;
    for (const JsonValue& item : *items) {
        // Tested before the next item is read, so nothing past the limit is decoded. Refused
        // stamps do not count towards it.
        if (stamps.size() == kMaxCustomStamps) break;
        if (auto stamp = read_custom_stamp(item)) stamps.push_back(std::move(*stamp));
    }
    return stamps;
}

Json custom_stamp_json(const CustomStamp& stamp) {
    return Json::object({{"category", stamp.category},
                         {"name", stamp.name},
                         {"file", stamp.file},
                         {"page", stamp.page},
                         {"data", bytes_to_base64_setting(stamp.data)}});
}

std::optional<engine::ActionPreset> read_action(const JsonValue& value) {
    // Only the object form is accepted here, not the array form that record_fields allows. Name
    // and steps are required; a description that is missing or not a string is left at its
    // default.
    if (!value.as_object()) return std::nullopt;
    const JsonValue* name = find_member(value, "name");
    const JsonValue* steps = find_member(value, "steps");
    if (!name || !name->as_string() || !steps || !steps->as_array()) return std::nullopt;
    engine::ActionPreset action;
    action.name = *name->as_string();
    if (const JsonValue* description = find_member(value, "description");
        description && description->as_string()) {
        action.description = *description->as_string();
    }
    for (const JsonValue& step : *steps->as_array()) {
        const auto* pair = step.as_array();
        // A step is stored as [name, text]. One without a usable name is skipped, a text that is
        // missing or not a string is passed on as empty, and items after the second are ignored.
        // An action whose steps are all dropped is still returned, with an empty list.
        if (!pair || pair->empty() || !pair->front().as_string()) continue;
        const std::string* text = pair->size() > 1 ? (*pair)[1].as_string() : nullptr;
        if (auto parsed = engine::parse_action_step(*pair->front().as_string(),
                                                    text ? *text : std::string_view())) {
            action.steps.push_back(std::move(*parsed));
        }
    }
    return action;
}

std::vector<engine::ActionPreset> read_actions(const JsonValue* value) {
    std::vector<engine::ActionPreset> actions;
    const auto* items = value ? value->as_array() : nullptr;
    if (!items) return actions;
    for (const JsonValue& item : *items) {
        if (auto action = read_action(item)) actions.push_back(std::move(*action));
    }
    return actions;
}

Json action_json(const engine::ActionPreset& action) {
    Json steps = Json::array();
    for (const engine::ActionStep& step : action.steps) {
        // Both places are always written, so the pair keeps its shape; the text of a step kind
        // that takes none is stored as an empty string, even if the step holds some.
        steps.push_back(
            Json::array({std::string(engine::action_step_name(step.kind)),
                         engine::action_step_takes_text(step.kind) ? step.text : std::string()}));
    }
    return Json::object(
        {{"name", action.name}, {"description", action.description}, {"steps", std::move(steps)}});
}

std::optional<SignatureGraphicChoice> parse_signature_graphic_value(const JsonValue& value) {
    // The order must follow the enumerators of Kind, because the index found is cast directly:
    // "FillSign" is at 1, which is Kind::FillSign. Inserting a kind in one place only would
    // silently change the meaning of stored names.
    constexpr std::array<std::string_view, 2> kUnitKinds = {"Name", "FillSign"};
    if (const auto kind = parse_enum_value(value, kUnitKinds)) {
        return SignatureGraphicChoice{static_cast<SignatureGraphicChoice::Kind>(*kind), {}};
    }
    const JsonMember* member = single_member(value);
    if (!member || member->name != "Image") return std::nullopt;
    auto picture = load_signature_image(member->value);
    // The error text from load_signature_image is dropped here, so callers learn only that the
    // value was refused.
    if (!picture) return std::nullopt;
    return SignatureGraphicChoice{SignatureGraphicChoice::Kind::Image, std::move(*picture)};
}

Json sign_appearance_json(const SignatureGraphicChoice& appearance) {
    switch (appearance.kind) {
        case SignatureGraphicChoice::Kind::Name:
            return "Name";
        case SignatureGraphicChoice::Kind::FillSign:
            return "FillSign";
        case SignatureGraphicChoice::Kind::Image:
            break;
    }
    // Only the Image kind gets here, and it must hold its png buffer, which is dereferenced. Size
    // and pixels are not stored, as load_signature_image decodes them again from these bytes.
    return Json::object({{"Image", bytes_to_base64_setting(*appearance.picture.png)}});
}

std::optional<std::vector<sign::Certificate>> read_trusted_certificates(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::nullopt;
    // All items are checked before any is parsed, so a single non-string refuses the list. A
    // string that cannot be read as a certificate is merely skipped below, so the result may be
    // shorter than the array, or empty.
    if (!std::all_of(items->begin(), items->end(),
                     [](const JsonValue& item) { return item.as_string() != nullptr; })) {
        return std::nullopt;
    }
    std::vector<sign::Certificate> certificates;
    for (const JsonValue& item : *items) {
        if (auto read = sign::parse_certificate_file(sign::byte_view(*item.as_string()))) {
            // One string may hold several certificates; they are appended in the order read, so
            // positions in the result need not match those in the array.
            for (sign::Certificate& certificate : *read)
                certificates.push_back(std::move(certificate));
        }
    }
    return certificates;
}

}  // namespace ts::ui
