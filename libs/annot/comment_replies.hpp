#pragma once
// Replies to a comment and review statuses: note annotations that point to
// their parent through /IRT and show only in the comments panel.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// 0-4 are review states written as /State; Plain is a reply without one.
enum class ReviewState : std::uint8_t { None = 0, Accepted, Rejected, Cancelled, Completed, Plain };

std::string_view review_state_text(ReviewState state);

// The new reply's index in the page's /Annots. Pop-ups are refused; the
// lock of the parent does not matter.
AnnotResult<std::size_t> add_reply(cos::Document& document, std::size_t page, std::size_t index,
                                   std::string_view text, std::string_view author,
                                   const EditContext& context, ReviewState state);
// A reply "{state} set by {author}" carrying the state, one of 0-4.
AnnotResult<std::size_t> set_review_status(cos::Document& document, std::size_t page,
                                           std::size_t index, ReviewState state,
                                           std::string_view author, const EditContext& context);

}  // namespace ts::annot
