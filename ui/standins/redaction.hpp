#pragma once
// Stand-in for the redaction tool until it lands: its mark preferences
// (the stored object, settings member "redact_prefs", kept as read and
// written back unchanged) and the marks made of marked page areas (plain
// redaction marks, without the tool's look).
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/document_edit.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

struct RedactPrefs {
    std::optional<JsonValue> stored;  // none: the tool's defaults
};

// Any object is kept; the real reader checks each member.
std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value);
// The stored object, or {} for the defaults.
nlohmann::json write_redact_prefs(const RedactPrefs& prefs);

// The fill a hovered mark shows: r, g, b from the stored `hover_fill` (three
// numbers in 0..1, else (0.89, 0.13, 0.13)) and alpha from `opacity` (a
// number in 0..1, else 1).
std::array<double, 4> redact_hover_colour(const RedactPrefs& prefs);

// The edit that adds one redaction mark over the quadrilaterals of the page.
engine::DocumentEdit redaction_marks_edit(std::uint64_t page, std::vector<annot::Quad> quads,
                                          std::string_view author);

}  // namespace ts::ui
