#pragma once
// Flattening: the normal appearances of chosen annotations drawn into the
// page content, the annotations (with their pop-ups and replies) taken off
// the page, and the form fields left without widgets pruned from the form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

// Which annotations besides widgets are flattened.
enum class CommentScope : std::uint8_t {
    NoComments = 0,
    AllComments = 1,
    // Only the items placed with the Fill & Sign tools, and never widgets.
    FillSignItems = 2,
};

// Flattens the chosen annotations of the pages (0-based, each listed once)
// and returns how many were drawn. A request that would bake in a "?" for a
// character its font cannot draw is refused before anything is written.
EditResult<std::size_t> flatten_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                      CommentScope comments, bool form_fields);

// Whether the annotation is one the request flattens (hidden or not).
bool should_flatten_annotation(const cos::Document& document, const cos::Dictionary& annot,
                               CommentScope comments, bool form_fields);

// The numbers of an array (the value resolved one level, each element
// resolved); nothing when the value is not such an array.
std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Object* value);

}  // namespace ts::edit
