#pragma once
// Comparing two open documents, the old version first: their text
// differences, a report of them, comments marking them in the new
// document, and where their page pictures differ.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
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

// The words of a source's pages once read in full, kept so that the
// comparison's later passes over the same bytes don't read them again.
struct ReadWords {
    std::optional<std::vector<compare::DiffToken>> tokens;
};

// What a comparison reads of one document, taken from its session on the
// interface thread, so that its pages are read and drawn on a worker while
// the session goes on changing. Copies share the words read, so a source
// and its copies are used by one thread at a time.
struct CompareSource {
    cos::SharedBytes file_bytes;
    std::optional<std::string> password;
    std::vector<inspect::SummaryPage> pages;
    std::string file_name;
    std::shared_ptr<ReadWords> words = std::make_shared<ReadWords>();
};

// "no such document" when the id names no open document.
std::expected<CompareSource, EngineError> compare_source(Engine& engine, DocumentId id);

// Called after each page read or drawn with the pages done and the total of
// that pass; false stops the comparison ("The comparison was stopped").
using ComparePageProgress = std::function<bool(std::size_t done, std::size_t total)>;

// A renderer of its own over the document's bytes, comments shown.
render::PageRenderer compare_renderer(const CompareSource& source);

// Every word of the document in reading order, page by page; a page whose
// text can't be read has none. None when the progress stopped it. Words
// read before for the source are taken again, each page still reported.
std::optional<std::vector<compare::DiffToken>> document_text_lines(
    const CompareSource& source, const ComparePageProgress& progress = {});

// The old document's pages are read first, then the new one's, each pass
// reporting its own pages.
std::expected<compare::TextDiff, EngineError> diff_documents(
    const CompareSource& old_source, const CompareSource& new_source,
    const ComparePageProgress& progress = {});

// A "Compare Report" document listing the changes between the documents
// named `old_name` and `new_name`, dated by `now_hook` (else the system
// clock); on any thread.
std::expected<cos::SharedBytes, EngineError> compare_report_document(
    const std::function<std::int64_t()>& now_hook, std::span<const compare::TextChange> changes,
    const std::string& old_name, const std::string& new_name);

// One "Mark differences" step on the new document: a highlight per change
// with words there, a note where deleted words were; the comments added.
std::expected<std::uint64_t, EngineError> mark_differences(
    Engine& engine, DocumentId new_id, std::span<const compare::TextChange> changes);

// The pages of the two documents that stand for each other (old, new), in
// order: those the alignment of their words keeps, and those changed in
// place between them; an inserted or removed page has no partner.
std::vector<std::pair<std::size_t, std::size_t>> paired_pages(
    std::span<const compare::DiffToken> old_words, std::size_t old_pages,
    std::span<const compare::DiffToken> new_words, std::size_t new_pages);

// The picture differences of the pages paired by their text, rendered at
// `dpi` (held to 18 to 150); a page without a partner yields none.
std::expected<std::vector<DifferenceBox>, EngineError> compare_documents(
    const CompareSource& old_source, const CompareSource& new_source, float dpi,
    const ComparePageProgress& progress = {});

}  // namespace ts::engine
