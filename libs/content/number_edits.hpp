#pragma once
// The parse of content after edits that only rewrite the numbers of some of
// its operations, taken from the parse before them instead of made anew:
// moving a group of images rewrites one "cm" each, and parsing the whole
// page again would cost as much as the rest of the move.
#include <span>

#include "content/operation.hpp"
#include "content/splice.hpp"

namespace ts::content {

// `parsed` is parse_content of `before`. Each edit (ascending, apart) must
// replace exactly one parsed operation whose operands are all numbers, in
// one stream and after nothing but white space and comments since the
// operation before, by the text of one operation with the same operator and
// as many operands, all numbers. Then the parse of the edited content lists the
// same operations with the new operands and with offsets (and stream ends)
// shifted by the edits before them, and the same damage and stream flags;
// its budget is charged alike, as numbers own nothing, so it refuses what
// `parsed` refused. On true `parsed` has become that parse; on false (an
// edit of another kind) it is as it was, and the content must be parsed.
bool reparse_number_edits(ParsedContent& parsed, const JoinedContent& before,
                          std::span<const ContentEdit> edits);

}  // namespace ts::content
