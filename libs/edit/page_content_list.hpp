#pragma once
// A page's /Contents as a list of elements, the form every layer writer
// changes and stores back as a direct array.
#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// The elements of a direct array or of the array a reference points to (as
// copies); a reference to anything else as a one-element list; a direct
// stream (or other direct value) is first stored as an object of its own and
// listed by reference. No /Contents, or a page object that is neither a
// dictionary nor a stream, gives an empty list. No case fails today; the
// result admits an error for the writers that call it.
// The /Contents elements of a page dictionary as they stand, without storing
// anything: a direct value other than an array is listed as it is.
std::vector<cos::Object> page_contents_elements(const cos::Document& document,
                                                const cos::Dictionary& page);

EditResult<std::vector<cos::Object>> page_content_list(cos::Document& document,
                                                       cos::Reference page);

}  // namespace ts::edit
