#pragma once
// The engine owns every open document: one Session each, found by its id.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/links.hpp"
#include "annot/redraw.hpp"
#include "cos/document.hpp"
#include "edit/added_items.hpp"
#include "engine/adapters/xfa.hpp"
#include "engine/deferred.hpp"
#include "engine/session_records.hpp"
#include "forms/field_model.hpp"
#include "inspect/summary.hpp"
#include "renderpool/render_pool.hpp"
#include "sign/signature_info.hpp"
#include "sign/validation_cache.hpp"

namespace ts::engine {

// The certificates the user trusts.
using SharedCertificates = std::shared_ptr<const std::vector<sign::Certificate>>;

using DocumentId = std::uint64_t;

struct RenderDrawing;

// The engine's summary of a document: the inspector's record, the notes
// about its XFA form, which the inspector does not keep, and the font
// report once it was asked for (document_fonts.hpp).
struct DocumentSummary {
    inspect::StructureSummary inspected;
    std::vector<std::string> xfa_notes;
    std::optional<std::vector<inspect::FontReportEntry>> fonts;
};

// A file as it was read, beside the document the open made of it.
struct FileAsRead {
    cos::SharedBytes bytes;
    std::shared_ptr<const cos::Document> document;
    // What the open made of it: the session's document is unedited while it
    // is read from these bytes and not changed.
    cos::SharedBytes laid_out_bytes;
};

struct Session {
    // Identity and source.
    DocumentId id = 0;
    std::string file_name;
    std::optional<std::string> file_path;
    cos::SharedBytes file_bytes = std::make_shared<const cos::Bytes>();
    std::optional<std::string> password;

    // Editable state.
    std::optional<cos::Document> document;  // absent: view-only
    std::optional<std::string> edit_error;
    std::vector<HistoryStep> undo;
    std::vector<HistoryStep> redo;
    ProtectionPasswords protection_passwords;
    ProtectionPasswords saved_protection_passwords;
    cos::SharedBytes saved_bytes = std::make_shared<const cos::Bytes>();
    annot::SharedAppearanceCache appearance_cache =
        std::make_shared<const annot::AppearanceCache>();
    bool dirty = false;
    std::uint64_t edit_count = 0;
    std::uint64_t recovery_count = 0;

    // Derived views.
    DocumentSummary structure;
    std::shared_ptr<const std::vector<forms::FormField>> form_fields =
        cos::shared_empty<std::vector<forms::FormField>>();
    // Read after the open hands the session over (deferred_views.hpp).
    Deferred<std::vector<sign::SignatureInfo>> signatures{
        cos::shared_empty<std::vector<sign::SignatureInfo>>()};
    // The document state the form fields of the views were read from, when
    // the inspection read them through the object layer: a refresh whose
    // document differs from it in nothing a field reader looks at keeps them.
    std::optional<cos::Document> fields_read_from;
    SharedCertificates trusted_certificates = cos::shared_empty<std::vector<sign::Certificate>>();
    std::shared_ptr<sign::SignatureValidationCache> signature_cache =
        std::make_shared<sign::SignatureValidationCache>();
    std::optional<XfaLayout> xfa_layout;
    std::vector<std::string> xfa_notes;
    // What the XFA banner adds to its message: why the form could not be
    // laid out, or which of its data could not be read.
    std::optional<std::string> xfa_banner_note;
    // The file as read, when the open adopted its own first layout of an
    // XFA form over it (session_as_read.hpp).
    std::optional<FileAsRead> as_read;
    ScriptEffects script_requests;
    std::vector<UndrawnWidget> undrawn_widgets;
    // Full names of the fields whose imported values the last edit's import
    // refused.
    std::vector<std::string> refused_imports;
    // What the last edit's redaction removed whole though its marks covered
    // it only in part, one line each.
    std::vector<std::string> removed_whole;
    // What the last text edit said about how it wrote the text.
    std::optional<std::string> edit_note;
    // The document's added items and decorations, listed after the open
    // hands the session over (deferred_views.hpp) and when it is refreshed,
    // so that per-frame queries never read content; none without an
    // editable document.
    Deferred<edit::AddedItems> added_items_cache;
    std::optional<std::vector<annot::LinkInfo>> cached_links;
    std::shared_ptr<TextRegionCache> text_region_cache = std::make_shared<TextRegionCache>();
    std::shared_ptr<const XfaTemplate> script_session;
    // The datasets stream an earlier edit's XFA data write made, which later
    // writes replace rather than add another.
    std::optional<cos::Reference> xfa_data_memo;
    bool scripts_off = false;
    // The form's scripts may run for this document (the opening allowed it).
    bool scripts_allowed = false;

    // Rendering; the generation steps whenever hidden comments or reading
    // colours change what the pages look like.
    std::uint64_t render_generation = 0;
    cos::SharedBytes render_source = cos::shared_empty<cos::Bytes>();
    std::shared_ptr<const RenderDrawing> render_drawing;  // how render_source was made
    render::RenderOptions render_options;
    std::optional<renderpool::RenderPool> render_pool;
};

struct Engine {
    std::vector<Session> sessions;
    std::optional<std::string> date_format;
    std::optional<std::string> date_language;
    SharedCertificates trusted_certificates = cos::shared_empty<std::vector<sign::Certificate>>();
    std::uint64_t last_id = 0;
    std::function<std::int64_t()> now_hook;
    std::function<std::int64_t()> local_offset_hook;
    // Called on the edit's own thread before each edit runs: tests hold an
    // edit there to see what the window does meanwhile.
    std::function<void()> edit_run_hook;
    bool javascript_enabled = false;
};

// The first session with the id, or null.
Session* find_session(Engine& engine, DocumentId id);

// Gives the session the next id and appends it.
DocumentId add_session(Engine& engine, Session session);

// What the document's form scripts asked the interface to do since it was
// last taken; the session keeps empty lists. Empty lists when no session has
// the id.
ScriptEffects take_script_requests(Engine& engine, DocumentId id);

// Removes and drops the session; its render pool stops without being joined.
// False when no session has the id.
bool close_session(Engine& engine, DocumentId id);

// Render workers for a system reporting `processors` (0: not known).
std::uint64_t render_worker_count(unsigned processors);
std::uint64_t render_worker_count();

// Makes threads for that many render workers wait for the first pool's
// work, so that the first page of the first file opened does not wait for
// a thread to be made; unused, they end after a while.
void start_idle_render_workers();

// Replaces the session's pool by a new one over its render source and
// options; the old pool is shut down afterwards without waiting.
void restart_render_pool(Session& session);

}  // namespace ts::engine
