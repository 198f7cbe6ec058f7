#pragma once
// Reading a control request's parameters: the accepted JSON forms, the
// defaults and the texts a client sees. Pure functions of the params.
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ui/automation/control_channel.hpp"

namespace ts::ui {

using ParamError = std::string;

std::expected<void, ParamError> check_param_names(const nlohmann::json& params,
                                                  std::string_view method,
                                                  std::initializer_list<std::string_view> allowed);
std::expected<std::string, ParamError> string_param(const nlohmann::json& params,
                                                    std::string_view method, std::string_view name);
std::expected<float, ParamError> coordinate_param(const nlohmann::json& params,
                                                  std::string_view name);
std::expected<ImVec2, ParamError> point_param(const nlohmann::json& params, std::string_view name);
std::expected<ScreenRegion, ParamError> region_param(const nlohmann::json& value);
std::expected<PointerButton, ParamError> button_param(const nlohmann::json& params,
                                                      std::string_view method);
std::expected<Modifiers, ParamError> parse_modifier_list(const nlohmann::json* value);
std::expected<float, ParamError> window_size_param(const nlohmann::json& params,
                                                   std::string_view name);
std::expected<std::uint64_t, ParamError> widget_id_param(const nlohmann::json& value,
                                                         std::string_view method);

// The value as JSON text. Params are read as they came, so a text may hold
// bytes that are not UTF-8: those are written as U+FFFD.
std::string param_json_text(const nlohmann::json& value);

// The key's value, or nullptr when params is not an object or lacks it.
const nlohmann::json* param(const nlohmann::json& params, std::string_view name);

// The GLFW key code of a key name; none for a name that names no key.
std::optional<int> control_key_code(std::string_view name);

}  // namespace ts::ui
