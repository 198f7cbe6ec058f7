/*
 * Brings a session's summary, fields, signatures and rendering back in line with its document
 * after an edit, undo or redo. refresh_after_edit chooses how much to redo, from a few Info texts
 * to a full rebuild. A refresh of an editable session gets the document's bytes first, from the
 * run that made the edit or by writing them here, then reads the affected parts and checks
 * signatures where there may be some. Except for Info, it parks the render pool before it starts
 * and starts a new one as its last use of those bytes. Results read ahead by the run are moved out
 * of it, so they serve one refresh.
 */
#include "engine/session_refresh.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/white_space.hpp"
#include "cos/incremental_save.hpp"
#include "engine/added_items_cache.hpp"
#include "engine/deferred_views.hpp"
#include "engine/field_carry.hpp"
#include "engine/open_session.hpp"
#include "engine/picture_sources.hpp"
#include "engine/read_annotation_views.hpp"
#include "engine/render_drawing.hpp"
#include "engine/session_as_read.hpp"
#include "engine/silent_links.hpp"
#include "forms/field_tree.hpp"
#include "inspect/structure_inspection.hpp"
#include "organize/document_info.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::engine {
namespace {

using Result = std::expected<void, EngineError>;

// For bytes that were written but can't be opened again; write_failed_error covers the step
// before, when no bytes came about.
EngineError refresh_reopen_failed(const render::PdfOpenError& error) {
    return EngineError::with_text(EngineError::Kind::ReopenFailed, error.message());
}

// The standard library has no hash for pairs, so the map of layer ids needs its own.
struct LayerIdHash {
    std::size_t operator()(const std::pair<std::uint32_t, std::uint16_t>& id) const {
        // The number is widened before the shift so that no high bits are lost. The 16-bit
        // generation fills the low bits, so different ids give different keys: object 12,
        // generation 0 becomes 786432.
        return std::hash<std::uint64_t>{}(std::uint64_t{id.first} << 16 | id.second);
    }
};

// Each new layer keeps the visibility of the old layer with its object id.
void keep_layer_visibility(std::vector<inspect::LayerEntry>& layers,
                           const std::vector<inspect::LayerEntry>& old_layers) {
    std::unordered_map<std::pair<std::uint32_t, std::uint16_t>, bool, LayerIdHash> visible;
    visible.reserve(old_layers.size());
    // If an id is listed twice, try_emplace keeps the first entry.
    for (const inspect::LayerEntry& old : old_layers)
        visible.try_emplace({old.object_number, old.generation}, old.visible);
    for (inspect::LayerEntry& layer : layers) {
        const auto found = visible.find({layer.object_number, layer.generation});
        // A layer with no earlier counterpart keeps the visibility just read from the file.
        if (found != visible.end()) layer.visible = found->second;
    }
}

// Without signature fields nothing is signed (but for a document timestamp
// no field refers to) and the check is quick once an earlier one has
// searched the file for those timestamps: it stays in the call, so that the
// steps after it find the verdicts. While the earlier one is pending, that
// search may not have run.
bool check_stays_in_call(const Session& session) {
    if (!session.signatures.ready()) return false;
    // A session without a field list counts as one without signature fields.
    return !session.form_fields ||
           std::ranges::none_of(*session.form_fields, [](const forms::FormField& field) {
               return field.kind == forms::FieldKind::Signature;
           });
}

// Tries the cheapest way first: verdicts the run already has, then leaving the check for later if
// the caller allows it, then checking now. The list is replaced whole and not changed in place, so
// a holder of the earlier shared list keeps a consistent one.
void revalidate_signatures(Session& session, const cos::SharedBytes& bytes, SignatureRefresh how) {
    if (how.written && how.written->signatures) {
        session.signatures = how.written->signatures;
    } else if (how.leave_for_later && !check_stays_in_call(session)) {
        leave_signature_check(session, bytes);
    } else {
        const SignatureSource source = signature_source(session, bytes);
        session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(
            sign::verify_signatures(source.document, source.bytes, *session.trusted_certificates,
                                    *session.signature_cache));
    }
}

// The bytes the edit's run wrote are those of the document as it is now:
// writing them again would give the same.
std::expected<cos::SharedBytes, EngineError> refreshed_bytes(const Session& session,
                                                             SignatureRefresh how) {
    if (how.written) return how.written->bytes;
    // Needs an editable document, which the callers test for before they get here.
    return current_document_bytes(*session.document);
}

// A rebuild's drawing read ahead is taken when it follows the session's
// last drawing.
bool take_drawing(Session& session, ReadViews& views) {
    // The two are compared as the same drawing, not as equal contents. If the session has moved on
    // to another drawing since the run, this one is refused and restart_views draws afresh.
    if (!views.drawing || views.drawn_after != session.render_drawing) return false;
    session.render_drawing = std::move(views.drawing);
    // Without appearances in the views the session keeps the cache it has.
    if (views.appearances) session.appearance_cache = std::move(views.appearances);
    return true;
}

// A comment or form refresh's drawing read ahead extended the session's
// appearance cache as well: it is taken while the session's drawing and
// cache are both those it started from.
bool take_drawing(Session& session, AnnotationViews& views) {
    // Nothing is moved before all conditions hold, so a refusal leaves both the session and the
    // views as they were.
    if (!views.drawing || views.drawn_after != session.render_drawing ||
        views.drawn_with != session.appearance_cache) {
        return false;
    }
    session.render_drawing = std::move(views.drawing);
    session.appearance_cache = std::move(views.appearances);
    return true;
}

// The last part of every refresh that replaces the pool; the render source
// is drawn here unless the refresh took a drawing read ahead.
void restart_views(Session& session, cos::SharedBytes bytes, bool drawn_ahead = false) {
    // With drawn_ahead set, take_drawing must already have put its drawing into the session, as
    // the source is read from there. The source is what gets rendered and may differ from
    // file_bytes, which holds the document's own bytes.
    session.render_source =
        drawn_ahead ? session.render_drawing->bytes : session_render_source(session, bytes);
    // Worked out from the new source and before the pool restarts, so that the pool starts with
    // options that fit what it draws.
    session.render_options.silent_annotations = silent_links(session, session.render_source);
    restart_render_pool(session);
    session.file_bytes = std::move(bytes);
}

// The one refresh that leaves the render pool running. It rewrites the summary's Info texts and
// takes over the new bytes, but reads no pages, fields or comments.
void refresh_info(Session& session, const cos::SharedBytes& bytes, SignatureRefresh how) {
    const cos::Document& document = *session.document;
    inspect::StructureSummary& summary = session.structure.inspected;
    summary.title = document_info_text(document, "Title");
    summary.author = document_info_text(document, "Author");
    summary.subject = document_info_text(document, "Subject");
    summary.keywords = document_info_text(document, "Keywords");
    summary.creator = document_info_text(document, "Creator");
    summary.producer = document_info_text(document, "Producer");
    // The loop below appends, so without this each refresh would list the custom properties once
    // more.
    summary.custom_info.clear();
    for (organize::CustomProperty& property : organize::custom_properties(document)) {
        summary.custom_info.emplace_back(std::move(property.name), std::move(property.value));
    }
    summary.file_size = bytes->size();
    // A change of Info alone still gives new file bytes, and the signatures are checked against
    // those.
    if (may_have_signatures(session)) revalidate_signatures(session, bytes, how);
    session.file_bytes = bytes;
}

// What the run read ahead, else read here.
std::optional<AnnotationViews> annotation_views_read_ahead(SignatureRefresh how) {
    if (!how.written) return std::nullopt;
    // The exchange empties the run's own record, since `how` only points to it. A second call
    // finds nothing and the caller reads for itself.
    return std::exchange(how.written->annotation_views, std::nullopt);
}

// Handles form and comment refreshes. The fields are read again for both kinds, and only the
// summary's part differs.
void refresh_fields_or_comments(Session& session, RefreshKind kind, const cos::SharedBytes& bytes,
                                SignatureRefresh how) {
    std::optional<AnnotationViews> ahead = annotation_views_read_ahead(how);
    // The new fields go in before the signature step below, where check_stays_in_call looks
    // through session.form_fields for signature fields.
    session.form_fields = ahead ? std::move(ahead->fields)
                                : std::make_shared<const std::vector<forms::FormField>>(
                                      read_marked_fields(*session.document));
    inspect::StructureSummary& summary = session.structure.inspected;
    if (kind == RefreshKind::Forms) update_field_values(summary.form_fields, *session.form_fields);
    if (kind == RefreshKind::Comments) {
        // The list stays as it was when the new bytes cannot be inspected.
        std::optional<std::vector<inspect::InspectComment>> comments =
            ahead ? std::move(ahead->comments)
                  : listed_comments(*session.document, bytes, session.password);
        if (comments) summary.comments = std::move(*comments);
    }
    summary.file_size = bytes->size();
    if (may_have_signatures(session)) revalidate_signatures(session, bytes, how);
    // take_drawing runs while the arguments are worked out, so the session already holds the
    // drawing when restart_views reads it. Without views read ahead it is not called and the
    // source is drawn there.
    restart_views(session, bytes, ahead && take_drawing(session, *ahead));
}

// Content edits after which the cache may list added items that moved or
// are gone. A move's selection does not say whether it holds an added item,
// so every move empties the cache.
bool drops_added_items(const DocumentEdit* edit) {
    // No edit given means the change is unknown, as when refresh_after_edit handles the Content
    // kind, so the cache is emptied to be sure.
    if (!edit) return true;
    // A new kind of edit that adds, moves or removes added items has to be listed here, or the
    // cache would go on listing them as they were.
    return edit->as<edits::AddText>() || edit->as<edits::AddImage>() ||
           edit->as<edits::EditAddedItem>() || edit->as<edits::DeleteAddedItem>() ||
           edit->as<edits::ReplaceAddedImage>() || edit->as<edits::AddHeaderFooter>() ||
           edit->as<edits::AddWatermark>() || edit->as<edits::AddBackground>() ||
           edit->as<edits::RemoveDecoration>() || edit->as<edits::MoveObjects>();
}

}  // namespace

// The seed is a constant so that the same document written twice gives the same bytes.
// refreshed_bytes relies on that when it takes the run's bytes instead of writing again.
cos::SaveOptions refresh_save_options() {
    cos::SaveOptions options;
    options.id_seed = kWriterIdSeed;
    options.compress = true;
    return options;
}

EngineError write_failed_error(const cos::PdfError& error) {
    return EngineError::with_text(EngineError::Kind::WriteFailed, error.message());
}

std::expected<cos::SharedBytes, EngineError> current_document_bytes(const cos::Document& document) {
    // An untouched document shares the bytes it was opened from and nothing is written. The
    // security flag is tested by itself because protection can change without any object being
    // listed as changed.
    if (document.changed_objects.empty() && !document.security_changed) return document.file_bytes;
    cos::PdfResult<cos::Bytes> written = cos::save_update(document, refresh_save_options());
    if (!written) return std::unexpected(write_failed_error(written.error()));
    return cos::share_bytes(std::move(*written));
}

std::expected<EditedBytes, EngineError> write_edited_bytes(const cos::Document& document) {
    std::expected<cos::SharedBytes, EngineError> bytes = current_document_bytes(document);
    if (!bytes) return std::unexpected(bytes.error());
    // Only the bytes are filled in. The empty signatures and views tell the refresh to check and
    // read for itself.
    return EditedBytes{std::move(*bytes), nullptr, std::nullopt, std::nullopt};
}

// Works from a document, certificates and a cache, without a session, so the verdicts can be ready
// before the refresh. revalidate_signatures then installs them without checking again.
std::expected<EditedBytes, EngineError> check_edited_signatures(
    const cos::Document& document, const SharedCertificates& trusted,
    sign::SignatureValidationCache& cache) {
    std::expected<EditedBytes, EngineError> written = write_edited_bytes(document);
    if (!written) return written;
    // The signatures are checked against the bytes written just above, so the verdicts belong to
    // exactly the bytes they are returned with.
    written->signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(
        sign::verify_signatures(document, *written->bytes, *trusted, cache));
    return written;
}

void update_field_values(std::vector<inspect::InspectField>& listed,
                         const std::vector<forms::FormField>& fields) {
    // The keys are views of the names inside `fields`, so that list must stay unchanged while the
    // map is in use.
    std::unordered_map<std::string_view, const forms::FormField*> by_name;
    by_name.reserve(fields.size());
    // With two fields of the same name the first one supplies the value.
    for (const forms::FormField& field : fields) by_name.try_emplace(field.name, &field);
    for (inspect::InspectField& entry : listed) {
        const auto found = by_name.find(entry.full_name);
        // An entry with no matching field keeps the value it had.
        if (found == by_name.end()) continue;
        const forms::FormField& field = *found->second;
        if (field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio) {
            // Buttons show one state, so only the first value is used, and a button with no value
            // shows as "Off".
            entry.value = field.value.empty() ? std::string("Off") : field.value.front();
        } else {
            std::string joined;
            // Several choices are joined for display: "Red" and "Blue" become "Red, Blue". A field
            // without values ends up with an empty text.
            for (std::size_t i = 0; i < field.value.size(); ++i) {
                if (i > 0) joined += ", ";
                joined += field.value[i];
            }
            entry.value = std::move(joined);
        }
    }
}

// With an editable document the inspection is given that document along with the bytes. The carry
// is used only in that case; without a document it is ignored.
std::expected<inspect::StructureSummary, render::PdfOpenError> inspect_session_bytes(
    const Session& session, const cos::SharedBytes& bytes, inspect::FieldCarry* carry) {
    if (session.document && carry)
        return inspect::inspect_structure(bytes, session.password, *session.document, *carry);
    if (session.document)
        return inspect::inspect_structure(bytes, session.password, *session.document);
    return inspect::inspect_structure(bytes, session.password);
}

// Gives none when any step fails: no Info entry, one that is not a dictionary, no such key, or a
// value that is not text or is blank. Info may be a reference or a direct dictionary, as both are
// resolved.
std::optional<std::string> document_info_text(const cos::Document& document, std::string_view key) {
    const cos::Object* info_value = cos::dict_get(document.trailer, "Info");
    if (!info_value) return std::nullopt;
    const std::optional<cos::Dictionary> info = cos::resolve_dict(document, *info_value);
    if (!info) return std::nullopt;
    const cos::Object* entry = cos::dict_get(*info, key);
    if (!entry) return std::nullopt;
    // info_value_text counts this down through a reference, so it has to be a variable; the
    // largest value means no limit in practice.
    std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
    return info_value_text(document, *entry, unbounded);
}

// text_left is a budget in undecoded bytes that a caller can share between several values, so that
// their total stays bounded.
std::optional<std::string> info_value_text(const cos::Document& document, const cos::Object& entry,
                                           std::uint64_t& text_left) {
    const cos::SharedObject value = cos::resolve_object(document, entry);
    const cos::PdfString* text = value->as_string();
    // Testing the size first keeps the unsigned subtraction from wrapping. With 10 bytes left, a
    // 12-byte value gives none and uses up nothing, so an 8-byte value after it still fits.
    if (!text || text->bytes.size() > text_left) return std::nullopt;
    text_left -= text->bytes.size();
    std::string decoded = cos::decode_text_string(text->bytes);
    // Long values are mostly kept whole; then no second copy is made.
    const std::string_view kept = base::trim_white_space(decoded);
    // A value of blanks counts as none, although its bytes have already been taken from the
    // budget.
    if (kept.empty()) return std::nullopt;
    if (kept.size() == decoded.size()) return decoded;
    // `kept` only views `decoded`, which ends with this function, so the trimmed part has to be
    // copied.
    return std::string(kept);
}

bool document_encrypted(const cos::Document& document) {
    // After a change only new_security counts, and null there means the protection was removed.
    // The handler the file was opened with no longer decides.
    if (document.security_changed) return document.new_security != nullptr;
    return document.security != nullptr;
}

// Puts an idle pool over empty bytes in place of the running one while the session is being
// changed. A session without an editable document keeps its pool.
void park_render_pool(Session& session) {
    if (!session.document) return;
    std::optional<renderpool::RenderPool> old = std::move(session.render_pool);
    // The replacement is in place before the old pool is released, so session.render_pool is not
    // left holding a moved-from pool.
    session.render_pool = renderpool::start_render_pool(std::make_shared<const cos::Bytes>(), 0,
                                                        session.render_options, true);
    if (old) renderpool::release_render_pool(std::move(*old));
    // Both go back to the bytes the document was opened from, not those of the last refresh.
    // restart_views sets the new ones, so a refresh that fails before it leaves these in place.
    session.render_source = session.document->file_bytes;
    session.file_bytes = session.document->file_bytes;
}

// The protection passwords are the source, and the session's password and the render options
// follow them. Bytes are reopened with session.password, so after a change of protection this has
// to come before the refresh.
void sync_render_password(Session& session) {
    if (!session.document) return;
    session.password = session.protection_passwords.open;
    // A new string is made each time and the old one is not changed, so whoever still shares the
    // old one keeps its value.
    session.render_options.password =
        session.password ? std::make_shared<const std::string>(*session.password) : nullptr;
}

namespace {

// What the rebuild reads: what the run read ahead, else read here.
std::expected<ReadViews, render::PdfOpenError> views_to_install(Session& session,
                                                                const cos::SharedBytes& bytes,
                                                                SignatureRefresh how) {
    // Without a document only the summary can be read. The fields stay null, which
    // rebuild_session_views takes to mean that they were not read again.
    if (!session.document) {
        std::expected<inspect::StructureSummary, render::PdfOpenError> inspected =
            inspect_session_bytes(session, bytes);
        if (!inspected) return std::unexpected(inspected.error());
        ReadViews views;
        views.summary = std::move(*inspected);
        return views;
    }
    // The exchange leaves the run's views empty, so they can't be installed twice.
    if (how.written && how.written->views) return std::move(*std::exchange(how.written->views, {}));
    return read_views(*session.document, bytes, views_inputs(session, session.password));
}

}  // namespace

Result rebuild_session_views(Session& session, bool reset_caches, SignatureRefresh signatures) {
    park_render_pool(session);
    update_xfa_state(session);
    // Stands for a session without a document, where the bytes are those it already has; otherwise
    // it is replaced below.
    cos::SharedBytes bytes = session.file_bytes;
    if (session.document) {
        std::expected<cos::SharedBytes, EngineError> written = refreshed_bytes(session, signatures);
        if (!written) return std::unexpected(written.error());
        bytes = std::move(*written);
    }
    std::expected<ReadViews, render::PdfOpenError> views =
        views_to_install(session, bytes, signatures);
    if (!views) return std::unexpected(refresh_reopen_failed(views.error()));
    // Has to come before session.structure is replaced, since the old layers are read from there.
    keep_layer_visibility(views->summary.layers, session.structure.inspected.layers);
    // The new summary has no font report: it is read when asked for.
    DocumentSummary summary{std::move(views->summary), {}, std::nullopt};
    add_notes(summary.xfa_notes, session.xfa_notes);
    session.structure = std::move(summary);
    session.fields_read_from = std::move(views->fields_read_from);
    // Noted before the move in the next line empties views->fields, because the signature step
    // further down still needs to know.
    const bool fields_read = views->fields != nullptr;
    if (fields_read) session.form_fields = std::move(views->fields);
    if (reset_caches) refresh_added_items(session);
    session.cached_links.reset();
    if (session.document) {
        // Signatures live in fields: unchanged fields without one still have none.
        if (fields_read || may_have_signatures(session))
            revalidate_signatures(session, bytes, signatures);
    } else {
        // An empty list and not null, so that readers find a finished check with no signatures.
        session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>();
    }
    // The drawing is taken before restart_views, which then reads its bytes from the session.
    const bool drawn_ahead = take_drawing(session, *views);
    restart_views(session, std::move(bytes), drawn_ahead);
    return {};
}

// The lighter path for page content: it makes sure the new bytes open but leaves comments, fields
// and most of the summary as they are.
Result refresh_content(Session& session, const DocumentEdit* edit, SignatureRefresh signatures) {
    park_render_pool(session);
    update_xfa_state(session);
    if (!session.document) return {};
    std::expected<cos::SharedBytes, EngineError> bytes = refreshed_bytes(session, signatures);
    if (!bytes) return std::unexpected(bytes.error());
    // The present page count is passed along for the check, so this path is only for edits that
    // keep the number of pages.
    if (std::expected<void, render::PdfOpenError> opened = inspect::open_pdf_guarded(
            *bytes, session.password, session.structure.inspected.pages.size());
        !opened) {
        return std::unexpected(refresh_reopen_failed(opened.error()));
    }
    if (drops_added_items(edit)) refresh_added_items(session);
    session.structure.inspected.file_size = (*bytes)->size();
    if (may_have_signatures(session)) revalidate_signatures(session, *bytes, signatures);
    restart_views(session, std::move(*bytes));
    // Content edits change which fonts the pages use; the rest of the
    // summary follows the other refreshes.
    session.structure.fonts.reset();
    return {};
}

Result refresh_after_edit(Session& session, RefreshKind kind, SignatureRefresh signatures) {
    // Full, links and content rebuilds end the refresh: each starts a new
    // pool over the new bytes, which a park after it would stop again.
    if (kind == RefreshKind::Full) return rebuild_session_views(session, true, signatures);
    const bool encrypted = session.document && document_encrypted(*session.document);
    // When protection is added or removed, whatever the kind, the session is rebuilt in full. An
    // Info step that also removes encryption, for example, does not take the short path. A session
    // without a document counts as unencrypted here.
    if (session.structure.inspected.encrypted != encrypted) {
        return rebuild_session_views(session, true, signatures);
    }
    // Unlike the full rebuild, this one keeps the cache of added items, as changed links don't
    // move them.
    if (kind == RefreshKind::Links) return rebuild_session_views(session, false, signatures);
    if (kind == RefreshKind::Content) return refresh_content(session, nullptr, signatures);

    // Info leaves the pool running because its refresh does not end in restart_views, and a parked
    // pool would stay parked.
    if (kind != RefreshKind::Info) park_render_pool(session);
    if (!session.document) return {};
    std::expected<cos::SharedBytes, EngineError> bytes = refreshed_bytes(session, signatures);
    if (!bytes) return std::unexpected(bytes.error());
    if (kind == RefreshKind::Info) {
        refresh_info(session, *bytes, signatures);
    } else {
        refresh_fields_or_comments(session, kind, *bytes, signatures);
    }
    return {};
}

}  // namespace ts::engine
