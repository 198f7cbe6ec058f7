#pragma once
// The annotation subtypes that form data files carry as comments, with their
// XFDF element names, in their fixed order.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace ts::xfdf {

struct CommentSubtype {
    std::string_view pdf;
    std::string_view element;
};

inline constexpr std::array<CommentSubtype, 17> kCommentSubtypes = {{
    {"Text", "text"},
    {"FreeText", "freetext"},
    {"Line", "line"},
    {"Square", "square"},
    {"Circle", "circle"},
    {"Polygon", "polygon"},
    {"PolyLine", "polyline"},
    {"Highlight", "highlight"},
    {"Underline", "underline"},
    {"Squiggly", "squiggly"},
    {"StrikeOut", "strikeout"},
    {"Stamp", "stamp"},
    {"Caret", "caret"},
    {"Ink", "ink"},
    {"FileAttachment", "fileattachment"},
    {"Sound", "sound"},
    {"Redact", "redact"},
}};

// The XFDF element of a PDF subtype; none for subtypes that are not comments.
inline std::optional<std::string_view> comment_element(std::string_view subtype) {
    const auto found = std::ranges::find(kCommentSubtypes, subtype, &CommentSubtype::pdf);
    if (found == kCommentSubtypes.end()) return std::nullopt;
    return found->element;
}

}  // namespace ts::xfdf
