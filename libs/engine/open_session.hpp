#pragma once
// Opening turns the bytes of a PDF file into a complete session. Only a file
// that is too large, a refused path or bytes the inspector cannot read stop
// it; what the object layer cannot read still opens, view-only.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_trailer.hpp"
#include "engine/engine.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::engine {

// Mixed into the identifier of every file the engine writes that has none.
using cos::kWriterIdSeed;
// Opened files, and the bytes handed in, are at most 128 MiB.
inline constexpr std::uint64_t kOpenSizeLimit = 134'217'728;
// Notes beyond this many are dropped.
inline constexpr std::size_t kMaxNotes = 50;

struct OpenContext {
    std::optional<std::int64_t> now;  // absent before 1970
    SharedCertificates trusted_certificates = cos::shared_empty<std::vector<sign::Certificate>>();
    bool scripts_disabled = true;
    // The reading colours the render pool starts with; none for a new open.
    // A reload keeps the reader's choice without starting the pool twice.
    std::optional<render::ReadingParams> reading_params;
    // How the render source of the session a reload replaces was made: a
    // document read from the same bytes renders from it without drawing its
    // comments again.
    std::shared_ptr<const RenderDrawing> last_drawing;
    // Set by whoever no longer wants the open: its walks stop early and it
    // answers PdfOpenError::cancelled() without starting the renderers.
    std::shared_ptr<const std::atomic<bool>> cancel;
    // Files the user names stop at 128 MiB; the program's own recovery
    // snapshots of a document that grew may be larger.
    std::uint64_t size_limit = kOpenSizeLimit;
};

// The session's signatures and added items are left for later
// (deferred_views.hpp): the caller reads them, on a worker when it has an
// interface to keep drawing; any reader of them that waits reads them then.
std::expected<Session, render::PdfOpenError> open_session(const OpenContext& context,
                                                          std::string file_name,
                                                          std::optional<std::string> file_path,
                                                          cos::SharedBytes bytes,
                                                          std::optional<std::string> password);

// The engine's clock (none before 1970) and trust list, scripts off.
OpenContext engine_open_context(const Engine& engine);

// open_session under a guard: a fault inside it comes back as a not-readable
// error.
std::expected<Session, render::PdfOpenError> open_session_under_guard(
    const OpenContext& context, std::string file_name, std::optional<std::string> file_path,
    cos::SharedBytes bytes, std::optional<std::string> password);

// Opens under a guard with the engine's clock and trust list; the session
// is not added to the engine.
std::expected<Session, render::PdfOpenError> open_session_for_engine(
    const Engine& engine, std::string file_name, std::optional<std::string> file_path,
    cos::SharedBytes bytes, std::optional<std::string> password);

// Opens under a guard, reads what the open left for later (signatures and
// added items) and adds the session to the engine.
std::expected<DocumentId, render::PdfOpenError> open_session_guarded(
    Engine& engine, std::string file_name, std::optional<std::string> file_path,
    cos::SharedBytes bytes, std::optional<std::string> password);

// UTF-8 when the bytes are valid UTF-8, else PDFDocEncoding byte by byte.
std::string decode_pdf_text(std::string_view bytes);

// What the pool renders: the file bytes, or an update of them in which
// missing comment appearances were drawn.
cos::SharedBytes make_render_source(std::optional<cos::Document>& document,
                                    annot::AppearanceCache& cache,
                                    const cos::SharedBytes& file_bytes);

// Push buttons without an action whose field or widget carries TSXfaClick get
// an empty script action, so the form scripts handle their clicks.
void mark_xfa_click_buttons(cos::Document& document, std::vector<forms::FormField>& fields);

// Appends each text not yet present while the list holds fewer than 50.
void add_notes(std::vector<std::string>& notes, const std::vector<std::string>& texts);

void append_script_requests(ScriptEffects& into, const ScriptEffects& from);

// What adopting a changed document needs: the save options and the session's
// passwords.
struct SaveContext {
    cos::SaveOptions options;
    std::optional<std::string> password;        // the session's, for the inspector
    std::optional<std::string> given_password;  // as given to open, for the object layer
};

struct AdoptedDocument {
    inspect::StructureSummary summary;
    cos::SharedBytes bytes;
    cos::Document document;
};

// Writes the changed document as an update and reads the result back; the
// error is the failing step's text.
std::expected<AdoptedDocument, std::string> adopt_changed_document(const SaveContext& context,
                                                                   const cos::Document& changed);

// The form's XFA template when it carries scripts.
std::shared_ptr<const XfaTemplate> xfa_template_with_scripts(const cos::Document& document);

}  // namespace ts::engine
