#pragma once
// The two comment-carrying routes of the import and the reply linking they
// share; only comment_import.cpp and its routes include this.
#include <map>
#include <optional>
#include <string>

#include "cos/page_tree.hpp"
#include "xfdf/comment_placement.hpp"
#include "xfdf/field_import.hpp"

namespace ts::xfdf::detail {

// How to find the comment a stored reply answers.
struct PendingReply {
    std::optional<cos::Reference> parent;  // already known (from the file's own comments)
    std::optional<std::string> parent_name;
};

// Links every reply to its parent; the pages must have been written.
FormDataResult<void> link_replies(cos::Document& document, CommentPlacement& placement,
                                  const std::map<cos::Reference, PendingReply>& replies);

std::vector<cos::Reference> page_references(const cos::Document& document);
// The page at `index` of `pages` to store a comment under: a page written
// into /Kids is given an object of its own first, and `pages` is read again.
cos::Reference page_for_comment(cos::Document& document, std::vector<cos::Reference>& pages,
                                std::size_t index);

FormDataResult<ImportSummary> import_fdf(cos::Document& document,
                                         std::span<const std::uint8_t> bytes);
FormDataResult<ImportSummary> import_xfdf(cos::Document& document, const pugi::xml_node& root);

}  // namespace ts::xfdf::detail
