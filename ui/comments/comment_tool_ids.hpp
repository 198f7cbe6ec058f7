#pragma once
// The comment tools and measurement kinds behind their command ids and names.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/comments/measure_kind.hpp"

namespace ts::ui {

// The comment tool of a command id (its CommentKind's value), compared byte
// for byte; none for the comment commands that choose no tool
// and for every other id.
std::optional<std::uint8_t> comment_tool_for_command(std::string_view id);

// The names of the measurement kinds, by their MeasureKind value.
inline constexpr std::array<std::string_view, 4> kMeasureKindNames = {"distance", "perimeter",
                                                                      "area", "calibrate"};

// One of kMeasureKindNames; none for any other text.
std::optional<MeasureKind> measure_kind_from_name(std::string_view name);

}  // namespace ts::ui
