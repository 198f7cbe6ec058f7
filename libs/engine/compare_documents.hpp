#pragma once
// Comparing two open documents, the old version first: their text
// differences, a report of them, comments marking them in the new
// document, and where their page pictures differ.
#include <cstdint>
#include <expected>
#include <vector>

#include "compare/text_diff.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

// A place where the pages' pictures differ, in the new document's user
// space.
struct DifferenceBox {
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // x0, y0, x1, y1
    friend bool operator==(const DifferenceBox&, const DifferenceBox&) = default;
};

// A renderer of its own over the session's bytes, comments shown.
render::PageRenderer compare_renderer(const Session& session);

// Every word of the document in reading order, page by page; a page whose
// text can't be read has none.
std::vector<compare::DiffToken> document_text_lines(const Session& session);

std::expected<compare::TextDiff, EngineError> diff_documents(Engine& engine, DocumentId old_id,
                                                             DocumentId new_id);

// A "Compare Report" document listing the changes.
std::expected<cos::SharedBytes, EngineError> compare_report_document(Engine& engine,
                                                                     DocumentId old_id,
                                                                     DocumentId new_id);

// One "Mark differences" step on the new document: a highlight per change
// with words there, a note where deleted words were; the comments added.
std::expected<std::uint64_t, EngineError> mark_differences(Engine& engine, DocumentId old_id,
                                                           DocumentId new_id);

// The picture differences of the pages both documents have, rendered at
// `dpi` (held to 18 to 150).
std::expected<std::vector<DifferenceBox>, EngineError> compare_documents(Engine& engine,
                                                                         DocumentId old_id,
                                                                         DocumentId new_id,
                                                                         float dpi);

}  // namespace ts::engine
