#pragma once
// Writing edited page content back: operations removed and new ones written
// as byte-range edits of the page's own streams, changed streams stored
// anew, and the page's /Contents (and /Resources) set.
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

// The page's parts joined, each followed by one space; operation offsets
// point into it.
using PageContent = content::JoinedContent;

PageContent page_content_of(std::span<const ContentPart> parts);

// The text of new operations written at offset `at`, on a line of their own.
EditResult<cos::Bytes> operations_text(const PageContent& content, std::size_t at,
                                       std::span<const content::Operation> operations);

struct ContentSplice {
    std::size_t anchor = 0;
    // Written once, at the anchor; moved out when it is reached.
    std::vector<content::Operation>& new_operations;
    const std::unordered_set<std::size_t>& remove;
};

// New operations go in place of the anchor when it is removed, else just
// before it. Fails only for a new operation that holds a stream.
EditResult<std::vector<cos::Bytes>> splice_operations(
    const PageContent& content, std::span<const content::Operation> operations,
    const ContentSplice& splice);
// The anchor is always replaced by the new operations (removed when none).
EditResult<std::vector<cos::Bytes>> splice_operations_replacing(
    const PageContent& content, std::span<const content::Operation> operations,
    const ContentSplice& splice);

// The new /Contents: unchanged parts as they stood, changed ones as new
// Flate streams. One entry is written alone, others as an array.
cos::Object write_page_contents(cos::Document& document, std::span<const ContentPart> parts,
                                std::span<const cos::Bytes> buffers);

// Sets /Contents, and /Resources when given, on the page of that index. A
// page written directly into its parent's /Kids first gets an object of
// its own.
EditResult<void> store_page_contents(cos::Document& document, std::size_t page,
                                     cos::Object contents,
                                     std::optional<cos::Dictionary> resources = std::nullopt);

// Refuses an edit that touches text drawn as a clipping path.
EditResult<void> check_clip_text(std::span<const Paragraph> paragraphs,
                                 const std::unordered_set<std::size_t>& edited_ops);
EditError singular_transform_error();

}  // namespace ts::edit
