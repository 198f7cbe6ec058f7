#pragma once
// Applying one edit to an open document, and the undo history it keeps.
// Every edit runs on a copy of the session's document; the copy replaces it
// only when the edit and every check after it succeeded.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/session_refresh.hpp"
#include "engine/text_colour_sampling.hpp"
#include "sign/sign_pdf.hpp"

namespace ts::engine {

inline constexpr std::size_t kMaxUndoSteps = 100;

// Prepares, runs and finishes one edit in a row, in the call; with Later the
// edited document's signatures are not checked here but left pending.
std::expected<void, EngineError> apply_to_document(
    Engine& engine, DocumentId id, DocumentEdit edit,
    SignatureRecheck recheck = SignatureRecheck::InCall);

// One edit in three steps, so that the long middle one can leave the
// interface thread. prepare_edit checks the edit and takes a copy of the
// session's document; run_prepared_edit works only on that copy and on the
// document as it was, never on the session, so it may run on any thread
// while the session is read; finish_prepared_edit makes the copy the
// session's document, unless the session changed since it was prepared.
struct PreparedEdit {
    explicit PreparedEdit(DocumentEdit e) : edit(std::move(e)) {}
    DocumentId id = 0;
    std::uint64_t edit_count = 0;
    DocumentEdit edit;
    EditContext context;
    cos::Document before;
    cos::Document copy;
    bool nothing_to_do = false;
    bool xfa_form = false;
    // The session's verdicts. The run reads them only for an edit that
    // would rewrite a signed document, off the interface thread, and waits
    // there while they are pending; any other run does not wait for them.
    Deferred<std::vector<sign::SignatureInfo>> signatures;
    // What the run checks the edited document's signatures with, so that
    // finishing only installs the verdicts.
    SharedCertificates trusted;
    std::shared_ptr<sign::SignatureValidationCache> signature_cache;
    // False for a run on the interface thread whose finish leaves the
    // check pending instead.
    bool run_checks_signatures = true;
    std::function<void()> run_hook;
    // What the run reads the views from when the finish rebuilds them, or
    // the fields, comments and drawing when it refreshes those; none for
    // another refresh.
    std::optional<ViewsInputs> views_inputs;
    std::optional<AnnotationViewsInputs> annotation_inputs;
    // A paragraph edit without colours takes them from its drawn block,
    // measured by the run before the edit applies.
    std::optional<TextColourSource> colour_source;
    // What the run leaves for the finish.
    std::expected<void, EngineError> outcome;
    HistoryLabel label;
    std::vector<std::string> xfa_write_notes;
    std::vector<UndrawnWidget> undrawn;
    std::optional<EditedBytes> written;
};

std::expected<PreparedEdit, EngineError> prepare_edit(Engine& engine, DocumentId id,
                                                      DocumentEdit edit);
// cancel, when set before the run ends, makes it stop where it can; the
// outcome is then a refusal and the session is left alone.
void run_prepared_edit(PreparedEdit& prepared, const std::atomic<bool>* cancel = nullptr);
// The checks it cannot take from the run (an XFA form's, one the run left
// while the session's earlier check was pending or because the session had
// no signatures, one for a trusted list changed since, a rolled back
// step's) follow `recheck`.
std::expected<void, EngineError> finish_prepared_edit(
    Engine& engine, PreparedEdit prepared, SignatureRecheck recheck = SignatureRecheck::InCall);
// An undo or redo in the same three steps: prepare_step takes a copy of the
// document the step brings back, run_prepared_step writes its bytes and
// reads its views on any thread, and finish_prepared_step moves the step
// and installs them, unless the session changed since it was prepared.
struct PreparedStep {
    DocumentId id = 0;
    std::uint64_t edit_count = 0;
    bool undo = true;
    HistoryLabel label;
    RefreshKind refresh = RefreshKind::Full;
    cos::Document copy;
    // None when the refresh keeps the summary, or for an XFA form, whose
    // refresh reads the session's form state first; the annotation inputs
    // likewise for a comment or form refresh.
    std::optional<ViewsInputs> views_inputs;
    std::optional<AnnotationViewsInputs> annotation_inputs;
    std::optional<EditedBytes> written;
    std::function<void()> run_hook;
};
std::expected<PreparedStep, EngineError> prepare_step(Engine& engine, DocumentId id, bool undo);
void run_prepared_step(PreparedStep& prepared);
std::expected<HistoryLabel, EngineError> finish_prepared_step(
    Engine& engine, PreparedStep prepared, SignatureRecheck recheck = SignatureRecheck::InCall);

std::expected<HistoryLabel, EngineError> undo_edit(
    Engine& engine, DocumentId id, SignatureRecheck recheck = SignatureRecheck::InCall);
std::expected<HistoryLabel, EngineError> redo_edit(
    Engine& engine, DocumentId id, SignatureRecheck recheck = SignatureRecheck::InCall);

// Signs the current document (an empty signing date is filled from the
// engine's clock); the session does not change: callers reload it from the
// bytes with reload_after_signing.
std::expected<cos::SharedBytes, EngineError> sign_document(Engine& engine, DocumentId id,
                                                           const sign::DigitalId& identity,
                                                           sign::SignOptions options);

// sign_document in two steps, so that the signing can leave the interface
// thread: a copy of the session's document with the options (the date
// filled), then the signing of that copy, on any thread.
struct SigningCopy {
    cos::Document document;
    sign::SignOptions options;
};
std::expected<SigningCopy, EngineError> prepare_signing(Engine& engine, DocumentId id,
                                                        sign::SignOptions options);
std::expected<cos::SharedBytes, EngineError> sign_prepared(const SigningCopy& copy,
                                                           const sign::DigitalId& identity);

// Whether the session's document differs from what was last saved.
bool document_differs_from_saved(const Session& session);

// The apply's seed for identifiers and random bytes.
std::uint64_t edit_seed(DocumentId id, std::uint64_t edit_count, std::optional<std::int64_t> now,
                        std::uint32_t nanoseconds);

}  // namespace ts::engine
