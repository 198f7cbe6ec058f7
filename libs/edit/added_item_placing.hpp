#pragma once
// Writing one added text box or picture into a page: the request's checks,
// its content stream with the private description beside it, and the fonts
// or picture it needs in the page's resources.
#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// A new item goes on top of the page's content; a replaced one is written
// under its old reference and keeps its place. Answers the stream's
// reference. Every check comes before anything is stored.
EditResult<cos::Reference> place_added_item(cos::Document& document, std::uint64_t page,
                                            const AddedContent& content,
                                            std::optional<cos::Reference> replaced);

}  // namespace ts::edit
