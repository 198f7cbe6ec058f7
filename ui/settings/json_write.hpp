#pragma once
// Compact JSON text of a nlohmann value, byte for byte what its dump() gives
// (members in name order, invalid UTF-8 replaced), with long plain texts such
// as Base64 pictures copied whole instead of escaped one character at a time.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ts::ui {

std::string compact_json(const nlohmann::json& value);

}  // namespace ts::ui
