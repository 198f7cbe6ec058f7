#pragma once
// The picture of a custom stamp as the settings record keeps it: standard
// Base64 text of at most 4 MiB of bytes.
#include <expected>
#include <string>

#include "cos/object.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// The bytes of a stored "data" value: a string of canonical Base64 (the
// padding as the encoder writes it, no other character); otherwise the
// reason it is refused ("invalid type" for a value that is no string).
std::expected<cos::SharedBytes, std::string> decode_stamp_image(const JsonValue& value);

}  // namespace ts::ui
