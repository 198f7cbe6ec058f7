#pragma once
// The saved signature and initials in the settings record: a graphic is
// written as a one-member object, {"Drawn": strokes}, {"Typed": text} or
// {"Image": Base64 PNG}, and read back with every picture decoded again
// under the signature picture limits.
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/signature_image.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// The Base64 length of 4 MiB: longer text is refused before decoding.
inline constexpr std::size_t kMaxSignatureImageText = 5'592'408;

nlohmann::json write_signature_graphic(const SignGraphic& graphic);
nlohmann::json bytes_to_base64_setting(std::span<const std::uint8_t> bytes);

std::expected<SignGraphic, std::string> read_signature_graphic(const JsonValue& value);
// The variant named `name` ("Drawn", "Typed" or "Image", byte for byte)
// with its content.
std::expected<SignGraphic, std::string> parse_sign_graphic_value(std::string_view name,
                                                                 const JsonValue* content);
std::expected<engine::SignatureImage, std::string> load_signature_image(const JsonValue& value);

// Strokes whose coordinates are all finite as 32-bit floats.
std::optional<Strokes> read_finite_strokes(const JsonValue& value);
nlohmann::json strokes_json(const Strokes& strokes);

}  // namespace ts::ui
