#pragma once
// The JSON forms the docking state and the docking requests share: readers
// of the member values over the settings' parsed tree, with the JSON
// reader's usual error wording, and the member writers.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dock/layout.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

template <typename T>
using JsonRead = std::expected<T, std::string>;

std::string invalid_type_text(const JsonValue& value, std::string_view expected);
std::string missing_field_text(std::string_view name);

// An exact name given as a string, or as a one-member object naming it with
// the value null.
JsonRead<std::size_t> read_enum(const JsonValue& value, std::span<const std::string_view> names,
                                std::string_view what);
// A one-member object naming one of the variants: the variant's index and
// its value.
struct VariantMember {
    std::size_t index = 0;
    const JsonValue* body = nullptr;
};
JsonRead<VariantMember> read_variant(const JsonValue& value,
                                     std::span<const std::string_view> names,
                                     std::string_view what);

// A record read from an object by member name (the last of a name counts)
// or from an array of its members in declared order. An array may leave
// out trailing members from `min_elements` on, never hold more.
class JsonRecord {
  public:
    static JsonRead<JsonRecord> open(const JsonValue& value,
                                     std::span<const std::string_view> members,
                                     std::size_t min_elements, std::string_view what);
    // The member, or null when it is missing.
    const JsonValue* find(std::size_t member) const;
    JsonRead<const JsonValue*> required(std::size_t member) const;

  private:
    const JsonValue* value_ = nullptr;
    std::span<const std::string_view> members_;
};

// Any JSON number rounded to the nearest 32-bit float.
JsonRead<float> read_f32(const JsonValue& value);
// null or a number.
JsonRead<std::optional<float>> read_optional_f32(const JsonValue& value);
// A JSON integer from 0 up, written without fraction or exponent.
JsonRead<std::uint64_t> read_index(const JsonValue& value);
JsonRead<bool> read_bool(const JsonValue& value);
// An array of exactly four numbers.
JsonRead<dock::DockRect> read_rect(const JsonValue& value);
JsonRead<dock::SplitSize> read_split_size(const JsonValue& value);
JsonRead<dock::DockZone> read_zone(const JsonValue& value);
JsonRead<dock::SplitAxis> read_axis(const JsonValue& value);
JsonRead<dock::DockPlacement> read_placement(const JsonValue& value);
JsonRead<dock::PanelId> read_panel(const JsonValue& value);
JsonRead<std::optional<dock::PanelId>> read_optional_panel(const JsonValue& value);
JsonRead<std::vector<dock::PanelId>> read_panel_list(const JsonValue& value);
JsonRead<std::vector<bool>> read_path(const JsonValue& value);

// A 32-bit float as its exact double value; null when not finite.
nlohmann::json f32_json(float value);
nlohmann::json optional_f32_json(const std::optional<float>& value);
nlohmann::json rect_json(const dock::DockRect& rect);
nlohmann::json split_size_json(dock::SplitSize size);
nlohmann::json panel_list_json(const std::vector<dock::PanelId>& panels);
// {"Split": zone} or {"Tab": {"before": panel or null}}.
nlohmann::json dock_placement_to_json(const dock::DockPlacement& placement);

// Member writers: each adds one member to an object under construction.
void json_object_put_panel(nlohmann::json& object, std::string_view name, dock::PanelId panel);
void json_object_put_optional_panel(nlohmann::json& object, std::string_view name,
                                    const std::optional<dock::PanelId>& panel);
void json_object_put_placement(nlohmann::json& object, const dock::DockPlacement& placement);
void json_object_put_size(nlohmann::json& object, dock::SplitSize size);
void json_object_put_rect(nlohmann::json& object, const dock::DockRect& rect);

}  // namespace ts::ui
