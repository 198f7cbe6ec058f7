#pragma once
// Importing a data file into the open document: comments with their replies
// and pop-ups, and field values, from FDF and XFDF; every other file goes to
// the field value import.
#include <cstdint>
#include <optional>
#include <span>

#include "cos/document.hpp"
#include "xfdf/field_import.hpp"

namespace ts::xfdf {

// Each comment may copy at most this many values out of an FDF file.
inline constexpr std::uint64_t kInlineValueBudget = 100'000;
inline constexpr int kInlineDepthLimit = 16;

// Changes `document` in place; on an error what was stored before it stays,
// so callers work on a copy they can drop.
FormDataResult<ImportSummary> import_comment_and_form_data(cos::Document& document,
                                                           std::span<const std::uint8_t> bytes);

// A copy of `object` with every reference replaced by a copy of its target
// in `fdf`. Streams and what lies deeper than the limit become null; /Popup
// and /Parent are left out, since they point at other annotations, not at
// parts of this one. Every copied value is charged to `budget`; none when it
// runs out.
std::optional<cos::Object> inline_fdf_object(const cos::Document& fdf, const cos::Object& object,
                                             int depth, std::uint64_t& budget);

}  // namespace ts::xfdf
