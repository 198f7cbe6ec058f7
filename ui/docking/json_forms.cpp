/*
 * Converts parsed JSON values to docking values and back, with failed reads returned as error text
 * in std::expected. The composite readers build on the small ones: names go through read_enum or
 * read_variant, which give a table index that is then cast to an enum, and an inner error is
 * handed outward unchanged. The size and zone writers index the same tables, so the table order
 * binds both directions to the enums' numeric values. No state is kept between calls, but
 * VariantMember and JsonRecord point into the parsed tree, which must outlive them.
 */
#include "ui/docking/json_forms.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "ui/docking/panel_table.hpp"
#include "ui/settings/json_describe.hpp"
#include "ui/settings/json_elements.hpp"

namespace ts::ui {

namespace {

// Positions are cast straight to and from SplitSizeKind, so an entry may move only together with
// its enumerator; a mismatch would still compile and swap meanings.
constexpr std::array<std::string_view, 3> kSizeNames = {"Ratio", "FixedFirst", "FixedSecond"};
constexpr std::array<std::string_view, 5> kZoneNames = {"Center", "Left", "Right", "Top", "Bottom"};
constexpr std::array<std::string_view, 2> kAxisNames = {"Horizontal", "Vertical"};
// read_placement tests for index 1 to recognise Split, so the order matters here too.
constexpr std::array<std::string_view, 2> kPlacementNames = {"Tab", "Split"};
constexpr std::array<std::string_view, 1> kTabMembers = {"before"};

// Two names come out as `Horizontal`, `Vertical`, each in backquotes; an empty list gives an empty
// text.
std::string one_of(std::span<const std::string_view> names) {
    std::string text;
    for (std::string_view name : names) {
        if (!text.empty()) text += ", ";
        text += fmt::format("`{}`", name);
    }
    return text;
}

std::string unknown_name_text(std::string_view kind, std::string_view name,
                              std::span<const std::string_view> names) {
    return fmt::format("unknown {} `{}`, expected one of {}", kind, name, one_of(names));
}

// The count is of stored entries, repeats included: two entries named A and one named B are
// reported as length 3.
std::string one_member_text(std::size_t count, std::string_view what) {
    return fmt::format("invalid length {}, expected {} as a map of one member", count, what);
}

// The object's only member. A name the stored text repeats is one member
// holding its last value, as everywhere in the docking form; null when the
// object is empty or holds two names.
const JsonMember* sole_member(const JsonValue::Object& members) {
    // Must come first, since back() on an empty container is undefined.
    if (members.empty()) return nullptr;
    const JsonMember& last = members.back();
    for (const JsonMember& member : members) {
        // Comparing with the last name suffices: entries A, A pass and yield the second value,
        // while A, B fail at the first entry.
        if (member.name != last.name) return nullptr;
    }
    return &last;
}

}  // namespace

// Shows the offending value through describe_json_value, next to what the caller wanted.
std::string invalid_type_text(const JsonValue& value, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe_json_value(value), expected);
}

std::string missing_field_text(std::string_view name) {
    return fmt::format("missing field `{}`", name);
}

// Accepts "Left" and {"Left": null} alike and returns the name's position in the table. The match
// is exact, so "left" is refused with the list of valid names.
JsonRead<std::size_t> read_enum(const JsonValue& value, std::span<const std::string_view> names,
                                std::string_view what) {
    const std::string* name = value.as_string();
    if (const auto* members = value.as_object()) {
        const JsonMember* member = sole_member(*members);
        if (!member) return std::unexpected(one_member_text(members->size(), what));
        // The value is checked before the name, so {"Nowhere": 5} is reported as a wrong type and
        // not as an unknown variant.
        if (!member->value.is_null()) {
            return std::unexpected(invalid_type_text(member->value, "unit variant"));
        }
        name = &member->name;
    }
    if (!name) return std::unexpected(invalid_type_text(value, what));
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (names[at] == *name) return at;
    }
    return std::unexpected(unknown_name_text("variant", *name, names));
}

// Unlike read_enum, a bare string is refused, because a variant here carries a value. The body is
// returned unchecked, as a pointer into the given tree; the caller reads it and reports its
// errors.
JsonRead<VariantMember> read_variant(const JsonValue& value,
                                     std::span<const std::string_view> names,
                                     std::string_view what) {
    const auto* members = value.as_object();
    if (!members) return std::unexpected(invalid_type_text(value, what));
    const JsonMember* member = sole_member(*members);
    if (!member) return std::unexpected(one_member_text(members->size(), what));
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (names[at] == member->name) return VariantMember{at, &member->value};
    }
    return std::unexpected(unknown_name_text("variant", member->name, names));
}

// With three members and min_elements 2, arrays of length 2 and 3 open, while 1 and 4 fail. An
// object opens whatever its names are: a missing member shows up only when required() asks for it,
// and an extra one is not reported here.
JsonRead<JsonRecord> JsonRecord::open(const JsonValue& value,
                                      std::span<const std::string_view> members,
                                      std::size_t min_elements, std::string_view what) {
    if (const auto* items = value.as_array()) {
        if (items->size() < min_elements || items->size() > members.size()) {
            return std::unexpected(fmt::format("invalid length {}, expected {} with {} elements",
                                               items->size(), what, members.size()));
        }
    } else if (!value.as_object()) {
        return std::unexpected(invalid_type_text(value, what));
    }
    JsonRecord record;
    record.value_ = &value;
    // Only the span is kept, so the name table must live as long as the record; a static table
    // does.
    record.members_ = members;
    return record;
}

// The index is the position in the declared member list, which serves as the array position or
// selects the name to look up. For an object it must be below the number of declared members, as
// the span access isn't checked. A member holding JSON null counts as present.
const JsonValue* JsonRecord::find(std::size_t member) const {
    if (const auto* items = value_->as_array()) {
        return member < items->size() ? &(*items)[member] : nullptr;
    }
    return find_member(*value_, members_[member]);
}

// The error names the member even when the record was given as an array, where the text itself
// holds no names.
JsonRead<const JsonValue*> JsonRecord::required(std::size_t member) const {
    if (const JsonValue* found = find(member)) return found;
    return std::unexpected(missing_field_text(members_[member]));
}

JsonRead<float> read_f32(const JsonValue& value) {
    const auto number = value.as_double();
    if (!number) return std::unexpected(invalid_type_text(value, "f32"));
    // Narrowing picks a neighbouring float, so 0.1 is not kept exactly as a double would hold it.
    return static_cast<float>(*number);
}

// Null is a successful read of an empty optional, so callers must test the outer result for
// failure and the inner one for absence.
JsonRead<std::optional<float>> read_optional_f32(const JsonValue& value) {
    if (value.is_null()) return std::optional<float>();
    auto number = read_f32(value);
    if (!number) return std::unexpected(std::move(number.error()));
    return std::optional<float>(*number);
}

JsonRead<std::uint64_t> read_index(const JsonValue& value) {
    if (const auto index = value.as_unsigned()) return *index;
    return std::unexpected(invalid_type_text(value, "an unsigned integer index"));
}

JsonRead<bool> read_bool(const JsonValue& value) {
    if (const bool* flag = value.as_bool()) return *flag;
    return std::unexpected(invalid_type_text(value, "a boolean"));
}

JsonRead<dock::DockRect> read_rect(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items)
        return std::unexpected(invalid_type_text(value, "a rectangle [x, y, width, height]"));
    // The length is checked before the loop, which then indexes four elements without further
    // tests.
    if (items->size() != 4) {
        return std::unexpected(
            fmt::format("invalid length {}, expected a rectangle of 4 numbers", items->size()));
    }
    dock::DockRect rect{};
    for (std::size_t at = 0; at < 4; ++at) {
        auto number = read_f32((*items)[at]);
        if (!number) return std::unexpected(std::move(number.error()));
        rect[at] = *number;
    }
    return rect;
}

// For example, {"Ratio": 0.25} gives index 0 and the number 0.25, which become the kind and the
// value.
JsonRead<dock::SplitSize> read_split_size(const JsonValue& value) {
    auto variant = read_variant(value, kSizeNames, "a split size");
    if (!variant) return std::unexpected(std::move(variant.error()));
    auto number = read_f32(*variant->body);
    if (!number) return std::unexpected(std::move(number.error()));
    return dock::SplitSize{static_cast<dock::SplitSizeKind>(variant->index), *number};
}

JsonRead<dock::DockZone> read_zone(const JsonValue& value) {
    auto index = read_enum(value, kZoneNames, "a dock zone");
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<dock::DockZone>(*index);
}

JsonRead<dock::SplitAxis> read_axis(const JsonValue& value) {
    auto index = read_enum(value, kAxisNames, "a split axis");
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<dock::SplitAxis>(*index);
}

// Split takes a zone, as in {"Split": "Left"}; Tab takes an object, as in {"Tab": {}}, and {"Tab":
// null} is refused.
JsonRead<dock::DockPlacement> read_placement(const JsonValue& value) {
    auto variant = read_variant(value, kPlacementNames, "a dock placement");
    if (!variant) return std::unexpected(std::move(variant.error()));
    if (variant->index == 1) {
        auto zone = read_zone(*variant->body);
        if (!zone) return std::unexpected(std::move(zone.error()));
        return dock::DockPlacement{dock::DockPlacement::Split{*zone}};
    }
    if (!variant->body->as_object()) {
        return std::unexpected(invalid_type_text(*variant->body, "struct variant Tab"));
    }
    const JsonValue* before = find_member(*variant->body, kTabMembers[0]);
    // A missing "before" and one set to null end in the same placement, a Tab without a panel to
    // stand in front of.
    if (!before) return dock::DockPlacement{dock::DockPlacement::Tab{}};
    auto panel = read_optional_panel(*before);
    if (!panel) return std::unexpected(std::move(panel.error()));
    return dock::DockPlacement{dock::DockPlacement::Tab{*panel}};
}

JsonRead<dock::PanelId> read_panel(const JsonValue& value) { return parse_panel_id(value); }

JsonRead<std::optional<dock::PanelId>> read_optional_panel(const JsonValue& value) {
    if (value.is_null()) return std::optional<dock::PanelId>();
    auto panel = parse_panel_id(value);
    if (!panel) return std::unexpected(std::move(panel.error()));
    return std::optional<dock::PanelId>(*panel);
}

// One unreadable item fails the whole list with that item's error. An empty array gives an empty
// list, and order and repeats are kept as written.
JsonRead<std::vector<dock::PanelId>> read_panel_list(const JsonValue& value) {
    const auto* items = value.as_array();
    if (!items) return std::unexpected(invalid_type_text(value, "a sequence of panel ids"));
    std::vector<dock::PanelId> panels;
    panels.reserve(items->size());
    for (const JsonValue& item : *items) {
        auto panel = parse_panel_id(item);
        if (!panel) return std::unexpected(std::move(panel.error()));
        panels.push_back(*panel);
    }
    return panels;
}

// The error describes the whole value, so a wrong element isn't singled out.
JsonRead<std::vector<bool>> read_path(const JsonValue& value) {
    if (auto path = parse_rect_array(value)) return std::move(*path);
    return std::unexpected(invalid_type_text(value, "a sequence of booleans"));
}

nlohmann::json f32_json(float value) {
    // JSON has no notation for NaN or infinity. Null is what read_optional_f32 takes as an empty
    // value, so such a number comes back as absent.
    if (!std::isfinite(value)) return nullptr;
    return static_cast<double>(value);
}

// An empty optional and a non-finite number both become null and can't be told apart afterwards.
nlohmann::json optional_f32_json(const std::optional<float>& value) {
    return value ? f32_json(*value) : nlohmann::json(nullptr);
}

nlohmann::json rect_json(const dock::DockRect& rect) {
    nlohmann::json out = nlohmann::json::array();
    for (float v : rect) out.push_back(f32_json(v));
    return out;
}

nlohmann::json split_size_json(dock::SplitSize size) {
    const auto index = static_cast<std::size_t>(size.kind);
    // An index beyond the table falls back to entry 0, so an invalid enum value never reads past
    // the array. The nested braces make a one-member object such as {"Ratio": 0.5}, the shape
    // read_split_size expects.
    return {{std::string(kSizeNames[index < kSizeNames.size() ? index : 0]), f32_json(size.value)}};
}

nlohmann::json panel_list_json(const std::vector<dock::PanelId>& panels) {
    nlohmann::json out = nlohmann::json::array();
    for (dock::PanelId panel : panels) out.push_back(std::string(panel_id_name(panel)));
    return out;
}

nlohmann::json dock_placement_to_json(const dock::DockPlacement& placement) {
    if (const auto* split = std::get_if<dock::DockPlacement::Split>(&placement.value)) {
        const auto zone = static_cast<std::size_t>(split->zone);
        // The same fallback writes an out-of-range zone as Center.
        return {{"Split", std::string(kZoneNames[zone < kZoneNames.size() ? zone : 0])}};
    }
    nlohmann::json body = nlohmann::json::object();
    // "before" is written even when empty, as null, which read_placement accepts.
    json_object_put_optional_panel(body, "before",
                                   std::get<dock::DockPlacement::Tab>(placement.value).before);
    return {{"Tab", std::move(body)}};
}

// Assigns by key, so an existing member of that name is replaced. The target must be an object or
// null; nlohmann::json throws for other types.
void json_object_put_panel(nlohmann::json& object, std::string_view name, dock::PanelId panel) {
    object[std::string(name)] = std::string(panel_id_name(panel));
}

void json_object_put_optional_panel(nlohmann::json& object, std::string_view name,
                                    const std::optional<dock::PanelId>& panel) {
    if (panel) {
        json_object_put_panel(object, name, *panel);
    } else {
        // Written as null instead of being left out, so the object has the same members either
        // way.
        object[std::string(name)] = nullptr;
    }
}

// This writer and the two below fix the member name themselves, so an object can hold one of each.
void json_object_put_placement(nlohmann::json& object, const dock::DockPlacement& placement) {
    object["placement"] = dock_placement_to_json(placement);
}

void json_object_put_size(nlohmann::json& object, dock::SplitSize size) {
    object["size"] = split_size_json(size);
}

void json_object_put_rect(nlohmann::json& object, const dock::DockRect& rect) {
    object["rect"] = rect_json(rect);
}

}  // namespace ts::ui
