#pragma once
// Small readers that turn single PDF values into the inspector's values.
// None of them fails: unusable input gives none, zeros, Other, R or the
// unchanged text.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "inspect/inspect_source.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// The view of a destination from its name and up to four parameters.
DestinationView destination_view(std::optional<std::string_view> name,
                                 std::span<const std::optional<float>> parameters);

// An Array of exactly four numbers (neither it nor its elements followed),
// normalised; anything else gives zeros.
Rect array_rect(fz_context* ctx, ObjectView object);

// "D:20240102030405+01'00'" gives "2024-01-02 03:04"; other texts come back
// unchanged.
std::string format_pdf_date(std::string_view text);

// The bytes as a PDF text string.
std::string decode_text_bytes(std::string_view bytes);

// A Name's bytes, else the kind mismatch with expected "Name".
SourceResult<std::string> object_name_bytes(fz_context* ctx, ObjectView object);

TransitionStyle transition_style(std::string_view name);

// A rectangle on the displayed page (origin top left, y down, in the units
// of the page's size) as the four corners in default user space: top left,
// top right, bottom left, bottom right as seen on screen. Computed in single
// precision, then widened.
Quad view_rect_to_quad(const SummaryPage& page, const Rect& rect);

}  // namespace ts::inspect
