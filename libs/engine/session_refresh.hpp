#pragma once
// Bringing a session's derived views (bytes, summary, form fields, signature
// verdicts, render source and pool) up to date with its editable document.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_trailer.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/read_annotation_views.hpp"
#include "engine/read_views.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/summary.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::engine {

// The options of every update the refresh paths write.
cos::SaveOptions refresh_save_options();

// WriteFailed carrying the object layer's text.
EngineError write_failed_error(const cos::PdfError& error);

// The document's current bytes: its own file bytes, or those with its
// changes appended when it has any.
std::expected<cos::SharedBytes, EngineError> current_document_bytes(const cos::Document& document);

// Every listed field named as one of `fields` gets that field's value text:
// a check box's or radio button's first value ("Off" without one), else all
// values joined by ", ".
void update_field_values(std::vector<inspect::InspectField>& listed,
                         const std::vector<forms::FormField>& fields);

// The inspection of `bytes`, the session's current bytes, read through its
// loaded document as the open does instead of parsing the bytes once more;
// `carry` brings kept form fields in and says how the document was read.
std::expected<inspect::StructureSummary, render::PdfOpenError> inspect_session_bytes(
    const Session& session, const cos::SharedBytes& bytes, inspect::FieldCarry* carry = nullptr);

// The information entry under `key`, decoded and trimmed; none when absent
// or blank.
std::optional<std::string> document_info_text(const cos::Document& document, std::string_view key);

// An information entry's value, decoded and trimmed; none when it is not a
// string, is blank, or is longer than `text_left`, which it is charged to.
std::optional<std::string> info_value_text(const cos::Document& document, const cos::Object& entry,
                                           std::uint64_t& text_left);

// The document counts as encrypted when it will be written with protection.
bool document_encrypted(const cos::Document& document);

// An edited document's bytes as an edit's run wrote them off the interface
// thread, with its signatures' verdicts over them (none when the run left
// the check: the session's earlier one was still pending, or found none)
// and, for a refresh that rebuilds the views, the views it read from them;
// for a comment or form refresh, the fields, comments and drawing.
struct EditedBytes {
    cos::SharedBytes bytes;
    std::shared_ptr<const std::vector<sign::SignatureInfo>> signatures;
    std::optional<ReadViews> views;
    std::optional<AnnotationViews> annotation_views;
};
std::expected<EditedBytes, EngineError> write_edited_bytes(const cos::Document& document);
std::expected<EditedBytes, EngineError> check_edited_signatures(
    const cos::Document& document, const SharedCertificates& trusted,
    sign::SignatureValidationCache& cache);

// How a refresh brings the signatures' verdicts up to date with the new
// bytes: taken as the edit's run checked them (the bytes it wrote, and the
// views it read, are taken whether or not it checked), left for a worker to
// check (pending until it has), or checked in the call.
struct SignatureRefresh {
    EditedBytes* written = nullptr;
    bool leave_for_later = false;
};

// A step's check of a signed document's signatures runs in the call, or is
// left pending for the caller to hand to a worker.
enum class SignatureRecheck { InCall, Later };
inline SignatureRefresh refresh_for(SignatureRecheck recheck) {
    return {.leave_for_later = recheck == SignatureRecheck::Later};
}

std::expected<void, EngineError> refresh_after_edit(Session& session, RefreshKind kind,
                                                    SignatureRefresh signatures = {});
// `edit` is none after undo and redo.
std::expected<void, EngineError> refresh_content(Session& session, const DocumentEdit* edit,
                                                 SignatureRefresh signatures = {});
std::expected<void, EngineError> rebuild_session_views(Session& session, bool reset_caches,
                                                       SignatureRefresh signatures = {});

// Stops the workers before the views change: the pool becomes one without
// threads, and the render source and file bytes the document's own bytes.
void park_render_pool(Session& session);

// The open password the edits left becomes the session's and the renderers'.
void sync_render_password(Session& session);

}  // namespace ts::engine
