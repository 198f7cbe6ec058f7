#pragma once
// New PDFs made from an open document or from chosen files: split parts,
// extracted pages, combined files, conversions and the comment summary.
// Each is handed back as a prepared source: the bytes of a full rewrite
// that reopened with the same page count.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "create/images_to_pdf.hpp"
#include "create/input_kind.hpp"
#include "engine/clock.hpp"
#include "engine/comment_summary.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "organize/derived_document.hpp"
#include "organize/field_names.hpp"

namespace ts::engine {

using organize::SplitSpec;

struct SplitPart {
    std::uint64_t first_page = 0;  // 1-based
    std::uint64_t last_page = 0;   // 1-based, inclusive
    cos::SharedBytes bytes;
};

struct CombineInput {
    std::string name;
    cos::SharedBytes bytes;
    std::optional<std::string> pages;  // page-range text; absent or blank: all pages
};

std::expected<cos::SharedBytes, EngineError> prepare_source_document(Engine& engine,
                                                                     const cos::Document& document);
// The same dated by `now_hook` (else the system clock), for a worker, which
// has no engine.
std::expected<cos::SharedBytes, EngineError> prepare_with_clock(
    const std::function<std::int64_t()>& now_hook, const cos::Document& document);

// A copy of a session's document to cut parts from on any thread; it shares
// the file's bytes and caches with the session's.
struct SplitSource {
    cos::Document document;
    std::function<std::int64_t()> now_hook;
};
// Fails when the document cannot be cut (not editable, or its permissions
// refuse it).
std::expected<SplitSource, EngineError> split_source(Engine& engine, DocumentId id);

// Told (steps done, of how many) as the parts are cut; false stops the cut
// with a Cancelled error.
using SplitProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

std::expected<std::vector<SplitPart>, EngineError> split_by_rule(
    const SplitSource& source, const SplitSpec& spec, const SplitProgress& progress = {});
// Every page is written alone once to learn its size, then the parts are
// cut: twice the page count of steps.
std::expected<std::vector<SplitPart>, EngineError> split_by_size(
    const SplitSource& source, std::uint64_t max_bytes, const SplitProgress& progress = {});
// `pages` are zero-based, in the order wanted.
std::expected<cos::SharedBytes, EngineError> extract_pages_as_document(
    Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages);
// The same in two halves: the copy to extract from, taken on the session's
// thread, then the extracting on any thread.
std::expected<SplitSource, EngineError> extract_source(Engine& engine, DocumentId id);
std::expected<cos::SharedBytes, EngineError> extract_pages_as_document(
    const SplitSource& source, const std::vector<std::uint64_t>& pages);

std::expected<std::pair<create::InputKind, cos::SharedBytes>, EngineError> load_file_as_pdf(
    Engine& engine, std::string_view name, const cos::SharedBytes& bytes);
std::expected<cos::SharedBytes, EngineError> load_combine_input(Engine& engine,
                                                                std::string_view name,
                                                                const cos::SharedBytes& bytes);

// The field renames combining would make, one list per input (empty for an
// input that does not open).
std::vector<std::vector<organize::FieldNamePair>> open_combine_sources(
    const std::vector<CombineInput>& inputs,
    const std::vector<std::optional<std::string>>& passwords);

// Inputs with the same source id share one opened document.
std::expected<cos::SharedBytes, EngineError> combine_documents(
    Engine& engine, const std::vector<CombineInput>& inputs,
    const std::vector<std::uint64_t>& source_ids,
    const std::vector<std::optional<std::string>>& passwords);

// One page per image; `fixed_dpi` takes every image at `dpi`, else each at
// its own resolution.
std::expected<cos::SharedBytes, EngineError> create_source_document(
    Engine& engine, std::span<const create::ImageInput> images, bool fixed_dpi, double dpi);

std::expected<cos::SharedBytes, EngineError> comment_summary_document(Engine& engine, DocumentId id,
                                                                      CommentSummaryOrder order);
// The same in two halves: what the summary lists, copied on the session's
// thread, then the making on any thread.
struct CommentSummarySource {
    std::string file_name;
    std::vector<annot::CommentRecord> comments;
    std::function<std::int64_t()> now_hook;
};
std::expected<CommentSummarySource, EngineError> comment_summary_source(Engine& engine,
                                                                        DocumentId id);
std::expected<cos::SharedBytes, EngineError> comment_summary_document(
    const CommentSummarySource& source, CommentSummaryOrder order);

// (zero-based page, title) of the top-level bookmarks, by page, the first
// bookmark of each page only.
std::vector<std::pair<std::uint64_t, std::string>> outline_entries(Engine& engine, DocumentId id);

// The date line of stamps: "By {name} at 3:07 pm, Mar 05, 2026".
std::string format_local_datetime(const Engine& engine, std::string_view name,
                                  const SystemClock& system = system_clock());

}  // namespace ts::engine
