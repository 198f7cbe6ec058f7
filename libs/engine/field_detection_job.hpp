#pragma once
// "Detect form fields": per page, the content pass, or the picture pass on
// a scanned page, then named candidates; all of them created as one edit,
// which runs on the edit's copy of the document and so off the interface
// thread.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "forms/field_candidates.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

using DetectionResult = std::expected<std::vector<std::string>, EngineError>;

// The full names of the document's fields and of their parents: a new
// field may take none of them.
std::vector<std::string> field_names_taken(const cos::Document& document);

// The candidates of one page in its user space, from `document`, named
// apart from `taken`; the renderer draws the page (and reads its text)
// from the same state.
std::vector<forms::FieldCandidate> recognize_page_worker(const cos::Document& document,
                                                         const inspect::SummaryPage& page,
                                                         std::uint64_t index,
                                                         render::PageRenderer& renderer,
                                                         const std::vector<std::string>& taken);

// The detection edit for the pages (empty: every page) of the session as it
// stands.
edits::DetectFormFields detect_form_fields_edit(const Session& session,
                                                std::vector<std::uint64_t> pages);

// Runs the edit on `document`: the candidates of its pages created as
// fields, their names left in context.detected_fields. A cancel request
// (base::CancelScope) stops it between pages, creating nothing.
std::expected<void, EngineError> detect_form_fields(cos::Document& document,
                                                    const edits::DetectFormFields& detect,
                                                    EditContext& context);

// Detection on the pages (empty: every page), applied as one history step
// "Detect form fields" on the calling thread; the names of the new fields.
// Nothing changes when no page has a candidate.
DetectionResult run_page_job(Engine& engine, DocumentId id,
                             const std::vector<std::uint64_t>& pages);

}  // namespace ts::engine
