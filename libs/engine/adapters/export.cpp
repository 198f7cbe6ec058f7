/*
 * Refuses every export, naming the requested format in the message so that the user sees what was
 * asked for.
 */
#include "engine/adapters/export.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace ts::engine {

std::expected<cos::SharedBytes, EngineError> export_document(const Session&, std::uint8_t format) {
    constexpr std::array<std::string_view, 4> kNames = {"Word", "PowerPoint", "HTML", "RTF"};
    // The array order must follow the format codes: 0 gives "Word", 3 gives "RTF", and 4 or above
    // falls back to "this format".
    const std::string_view name = format < kNames.size() ? kNames[format] : "this format";
    return std::unexpected(EngineError::with_text(
        EngineError::Kind::Message, fmt::format("Exporting to {} is not available yet", name)));
}

}  // namespace ts::engine
