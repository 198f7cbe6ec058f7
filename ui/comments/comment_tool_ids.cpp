/*
 * Turns command ids and measurement names into enum values, and any other text into nothing.
 */
#include "ui/comments/comment_tool_ids.hpp"

#include "ui/canvas/comment_kind.hpp"

namespace ts::ui {

namespace {

// The index is later cast to the enum, so the names must keep the enum's order: "area" stands at 2
// and becomes MeasureKind 2.
template <typename Names>
std::optional<std::uint8_t> position_of(const Names& names, std::string_view text) {
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (names[at] == text) return static_cast<std::uint8_t>(at);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> comment_tool_for_command(std::string_view id) {
    const auto kind = comment_kind_for_command(id);
    return kind ? std::optional(static_cast<std::uint8_t>(*kind)) : std::nullopt;
}

std::optional<MeasureKind> measure_kind_from_name(std::string_view name) {
    const auto kind = position_of(kMeasureKindNames, name);
    return kind ? std::optional(static_cast<MeasureKind>(*kind)) : std::nullopt;
}

}  // namespace ts::ui
