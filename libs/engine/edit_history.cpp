/*
 * Runs edits, undo, redo and signing for a session's document. An edit or a history move passes
 * three stages in order: prepare reads the session and takes copies, run works on what prepare
 * gathered, and finish installs the result and refreshes the views. The edit count, noted in
 * prepare and compared in finish, ties the stages together, so a result made from an outdated
 * document is refused. Undo and redo are two lists of whole earlier documents, and a move shifts a
 * step from one to the other. Signing hands back new bytes and leaves both lists alone.
 */
#include "engine/edit_history.hpp"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <exception>
#include <unordered_map>

#include "annot/comment_model.hpp"
#include "base/cancel_scope.hpp"
#include "cos/page_tree.hpp"
#include "cos/writer.hpp"
#include "cos/xref.hpp"
#include "engine/clock.hpp"
#include "engine/edit_context.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_permission.hpp"
#include "engine/history_label.hpp"
#include "engine/object_difference.hpp"
#include "engine/open_session.hpp"
#include "engine/protection_passwords.hpp"
#include "engine/read_annotation_views.hpp"
#include "engine/read_views.hpp"
#include "engine/redaction_check.hpp"
#include "engine/removal_log.hpp"
#include "engine/session_refresh.hpp"
#include "engine/text_colour_sampling.hpp"
#include "engine/xfa_open.hpp"
#include "engine/xfa_script_edits.hpp"
#include "fonts/undrawn_marker.hpp"
#include "forms/field_tree.hpp"
#include "forms/need_appearances.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {
namespace {

using Result = std::expected<void, EngineError>;
using Kind = EngineError::Kind;

constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kRenamedPairsShown = 5;
// The erase in record_xfa_notes recognises removal notes by this prefix, so it must stay identical
// to the start of the text formatted there.
constexpr std::string_view kRemovedNotePrefix = "XFA removed: ";

std::unexpected<EngineError> not_editable(const Session& session) {
    return std::unexpected(
        EngineError::with_text(Kind::NotEditable, session.edit_error.value_or("")));
}

// A fresh reading of the nanoseconds within the current second; 0 before 1970.
std::uint32_t clock_nanoseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) return 0;
    return static_cast<std::uint32_t>(now.tv_nsec);
}

EditContext make_edit_context(const Session& session, std::optional<std::int64_t> now,
                              const LocalDate& today) {
    EditContext context;
    if (now) context.now_pdf_date = cos::pdf_date(*now);
    context.page_count = session.structure.inspected.pages.size();
    context.file_name = session.file_name;
    // A finished edit whose scripts were abandoned sets scripts_off, which then overrules the
    // session's permission for later edits.
    context.scripts_allowed = session.scripts_allowed && !session.scripts_off;
    context.today = CalendarDate{today.year, today.month, today.day};
    // Without a clock time the nanoseconds are 0 as well, so the seed then depends on the document
    // id and the edit count alone.
    context.seed = edit_seed(session.id, session.edit_count, now, now ? clock_nanoseconds() : 0);
    context.script_session = session.script_session;
    context.data_write_memo = session.xfa_data_memo;
    return context;
}

// Walks nested batches depth first, in list order. The pointers lead into the edit itself, so it
// must stay alive and unmoved while they are used.
void collect_redactions(const DocumentEdit& edit, std::vector<const edits::ApplyRedactions*>& out) {
    if (const auto* redaction = edit.as<edits::ApplyRedactions>()) out.push_back(redaction);
    if (const auto* batch = edit.as<edits::Batch>()) {
        for (const DocumentEdit& inner : batch->edits) collect_redactions(inner, out);
    }
}

// Turns an exception of the executor into an error message. The copy may be half edited by then,
// but it never reaches the session, because the finish returns on a failed outcome before
// installing anything.
Result execute_guarded(cos::Document& copy, const DocumentEdit& edit, EditContext& context) {
    try {
        return execute_edit(copy, edit, context);
    } catch (...) {
        return std::unexpected(EngineError::with_text(
            Kind::Message, fmt::format("{} failed unexpectedly ({}); the document was not changed",
                                       history_label(edit).text,
                                       render::panic_message(std::current_exception()))));
    }
}

// Names at most five pairs and counts the rest: with 7 renamed fields it shows 5 and adds "and 2
// more", while the leading count still says 7.
std::string renamed_fields_warning(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string shown;
    for (std::size_t i = 0; i < std::min(pairs.size(), kRenamedPairsShown); ++i) {
        if (i > 0) shown += ", ";
        shown += fmt::format("{} → {}", pairs[i].first, pairs[i].second);
    }
    const std::string more = pairs.size() > kRenamedPairsShown
                                 ? fmt::format(", and {} more", pairs.size() - kRenamedPairsShown)
                                 : std::string();
    return fmt::format(
        "inserted pages renamed {} form field{} to keep their names separate ({}{}); scripts "
        "that refer to the old names were not rewritten",
        pairs.size(), pairs.size() == 1 ? "" : "s", shown, more);
}

// The plain label stands unless an insertion renamed fields. Then the template changes, and the
// text has to be filled again from it so that the two keep saying the same.
HistoryLabel step_label(const DocumentEdit& edit, std::size_t renamed) {
    HistoryLabel label = history_label(edit);
    if (renamed == 0 || !edit.as<edits::InsertPagesFrom>()) return label;
    label.template_text = renamed == 1 ? "Insert pages from {name} - 1 field renamed"
                                       : "Insert pages from {name} - fields renamed";
    label.text = fill_history_placeholders(label.template_text, label.value);
    return label;
}

// The notes of the XFA data write, or WriteFailed.
std::expected<std::vector<std::string>, EngineError> write_xfa(cos::Document& copy,
                                                               EditContext& context) {
    Guarded<xfa::StoreOutcome> written =
        sync_fields_to_xfa_data(copy, context.script_session.get(), context.data_write_memo);
    if (!written) {
        const GuardedFailure& failure = written.error();
        return std::unexpected(EngineError::with_text(
            Kind::WriteFailed,
            failure.internal
                ? fmt::format("writing the XFA data failed unexpectedly ({})", failure.text)
                : failure.text));
    }
    return std::move(written->warnings);
}

bool any_signed(const std::vector<sign::SignatureInfo>& signatures) {
    return std::any_of(signatures.begin(), signatures.end(),
                       [](const sign::SignatureInfo& info) { return info.is_signed; });
}

// Whether saving the copy could no longer append an update to the file.
bool forces_rewrite(const cos::Document& before, const cos::Document& copy) {
    // A flag already set before the edit does not count, as this edit is then not what rules out
    // appending. The last test is separate: a changed copy whose cross-reference index has no
    // entries counts whatever the flags were before.
    const bool flagged_now = copy.security_changed || copy.rewrite_required;
    const bool flagged_before = before.security_changed || before.rewrite_required;
    if (flagged_now && !flagged_before) return true;
    return (!copy.changed_objects.empty() || copy.security_changed) &&
           !cos::xref_index_has_entries(*copy.xref_index);
}

const cos::Object* appearance(const cos::Dictionary& dict) { return cos::dict_get(dict, "AP"); }

// Two missing appearances count as equal, a single missing one as a difference.
bool same_appearance(const cos::Dictionary& a, const cos::Dictionary& b) {
    const cos::Object* left = appearance(a);
    const cos::Object* right = appearance(b);
    if (!left || !right) return !left && !right;
    return cos::objects_equal(*left, *right);
}

// The undrawn-character marker of widget `number` when the edit set or
// changed it.
std::optional<char32_t> new_undrawn_marker(const cos::Document& before, cos::Document& copy,
                                           std::uint32_t number) {
    const std::optional<cos::Dictionary> widget =
        cos::resolve_dict(copy, *cos::get_object(copy, number));
    if (!widget) return std::nullopt;
    const std::optional<char32_t> undrawn = fonts::read_undrawn_marker(*widget);
    if (!undrawn) return std::nullopt;
    const std::optional<cos::Dictionary> old =
        cos::resolve_dict(before, *cos::get_object(before, number));
    // A marker is old only when both the appearance and the character are unchanged; an appearance
    // drawn anew with the same undrawn character is reported again. With no earlier dictionary to
    // compare, the marker counts as new.
    if (old && same_appearance(*old, *widget) && fonts::read_undrawn_marker(*old) == undrawn)
        return std::nullopt;
    if (cos::dict_get_name(*widget, "Subtype") != "Widget") return std::nullopt;
    return undrawn;
}

std::vector<UndrawnWidget> undrawn_widgets(const cos::Document& before, cos::Document& copy) {
    std::vector<UndrawnWidget> found;
    // Only an object the edit wrote can carry a new marker; the pages are
    // walked, in order, only when one does.
    std::unordered_map<std::uint32_t, char32_t> new_markers;
    for (const std::uint32_t number : differing_object_numbers(before, copy)) {
        if (const std::optional<char32_t> undrawn = new_undrawn_marker(before, copy, number))
            new_markers.emplace(number, *undrawn);
    }
    if (new_markers.empty()) return found;
    // The fields are read once, at the first marked widget met on a page, and reused for the rest.
    std::optional<std::vector<forms::FormField>> fields;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(copy);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const cos::Object* annots_value = cos::dict_get(pages[page].dict, "Annots");
        if (!annots_value) continue;
        const cos::SharedObject annots = cos::resolve_object(copy, *annots_value);
        const cos::Array* list = annots->as_array();
        if (!list) continue;
        for (const cos::Object& element : *list) {
            const cos::Reference* reference = element.as_ref();
            // The markers are keyed by object number, so only an annotation listed by reference
            // can match; a direct dictionary is passed over.
            if (!reference) continue;
            const auto marked = new_markers.find(reference->number);
            if (marked == new_markers.end()) continue;
            const std::optional<char32_t> undrawn = marked->second;
            if (!fields) fields = forms::read_form_fields(copy).fields;
            std::optional<std::string> name;
            for (const forms::FormField& field : *fields) {
                // A field matches through one of its widgets or as the object itself, since a
                // field and its only widget may share one dictionary.
                if (std::any_of(field.widgets.begin(), field.widgets.end(),
                                [&](const forms::FieldWidget& widget) {
                                    return widget.object.number == reference->number;
                                }) ||
                    field.object.number == reference->number) {
                    name = field.name;
                    break;
                }
            }
            // A named field gets one entry, with the page of its first marked widget: marked
            // widgets on pages 0, 2 and 3 give a single entry for page 0. Widgets that no field
            // claims are listed one by one.
            if (name && std::any_of(found.begin(), found.end(),
                                    [&](const UndrawnWidget& w) { return w.field_name == name; })) {
                continue;
            }
            const bool needs_appearance = name.has_value() && forms::need_appearances(copy);
            found.push_back(UndrawnWidget{std::move(name), page, *undrawn, needs_appearance});
        }
    }
    return found;
}

void record_xfa_notes(Session& session, const EditContext& context,
                      const std::vector<std::string>& write_notes) {
    if (!context.xfa_removed.empty()) {
        // Once an edit removes XFA, the session's other notes are dropped and only those of
        // earlier removals stay.
        std::erase_if(session.xfa_notes, [](const std::string& note) {
            return !note.starts_with(kRemovedNotePrefix);
        });
        std::vector<std::string> removed;
        for (const std::string& name : context.xfa_removed) {
            removed.push_back(fmt::format("XFA removed: {}", name));
        }
        add_notes(session.xfa_notes, removed);
        add_notes(session.structure.xfa_notes, removed);
    }
    add_notes(session.xfa_notes, write_notes);
    // Comes last so that the structure's list also receives the write notes just added to the
    // session's.
    add_notes(session.structure.xfa_notes, session.xfa_notes);
}

// The other refreshes read links again or change none; after a comment edit
// the links are read again only when the edit may have moved or changed one.
void drop_changed_links(Session& session, RefreshKind kind, bool keeps_links) {
    if (kind == RefreshKind::Comments && !keeps_links) session.cached_links.reset();
}

// Puts the step's state back after a failed refresh.
void roll_back(Session& session, SignatureRecheck recheck) {
    // Expects the last undo step to be the one finish_prepared_edit has just pushed. Document and
    // passwords return together, and the render password follows before the views are rebuilt.
    HistoryStep step = std::move(session.undo.back());
    session.undo.pop_back();
    session.document = std::move(step.previous_document);
    session.protection_passwords = std::move(step.previous_protection);
    sync_render_password(session);
    // The refresh options are made anew, without the failed edit's written bytes, as those
    // describe the document just discarded.
    if (!rebuild_session_views(session, true, refresh_for(recheck))) restart_render_pool(session);
}

// The refreshes that read the views anew (a change of the protection
// aside, which the finish finds and rebuilds for itself).
bool rebuilds_views(RefreshKind kind) {
    return kind == RefreshKind::Full || kind == RefreshKind::Links;
}

// What the finish's refresh reads, read from the run's copy: the views of a
// rebuild, or the fields, comments and drawing. A reading that fails leaves
// the finish to meet the failure itself.
void read_ahead(cos::Document& document, EditedBytes& written,
                const std::optional<ViewsInputs>& views,
                const std::optional<AnnotationViewsInputs>& annotations) {
    if (views) {
        std::expected<ReadViews, render::PdfOpenError> read =
            read_views(document, written.bytes, *views);
        if (read) written.views = std::move(*read);
    }
    if (annotations)
        written.annotation_views = read_annotation_views(document, written.bytes, *annotations);
}

std::unexpected<EngineError> nothing_to_move(bool undo) {
    return std::unexpected(EngineError::of(undo ? Kind::NothingToUndo : Kind::NothingToRedo));
}

std::unexpected<EngineError> changed_meanwhile() {
    return std::unexpected(EngineError::with_text(
        Kind::Message, "the document changed while the edit ran; nothing was changed"));
}

}  // namespace

// Puts the id from bit 48 up and the edit count at the bottom: id 3 and count 5 place 3 in the top
// sixteen bits and 5 in the lowest, before the constant is mixed in. The same id and count without
// a clock give the same seed, so results drawn from it can be repeated.
std::uint64_t edit_seed(DocumentId id, std::uint64_t edit_count, std::optional<std::int64_t> now,
                        std::uint32_t nanoseconds) {
    std::uint64_t seed = (id << 48) ^ edit_count ^ kGoldenRatio;
    if (now) {
        // The nanoseconds go into the upper half. The seconds are rotated by 17 so that their
        // fast-changing low bits do not fall on those of a small edit count.
        seed ^= static_cast<std::uint64_t>(nanoseconds) << 32;
        seed ^= std::rotl(static_cast<std::uint64_t>(*now), 17);
    }
    return seed;
}

// Compares the state itself instead of relying on the dirty mark, so that undoing back to the
// saved state can clear it. Pending object changes, a changed protection and file bytes other than
// the saved ones each count as a difference.
bool document_differs_from_saved(const Session& session) {
    if (!session.document) return false;
    const cos::Document& document = *session.document;
    return !document.changed_objects.empty() || document.security_changed ||
           document.file_bytes != session.saved_bytes;
}

// Refuses, in this order, an unknown document, one that cannot be edited, and an edit the file's
// permissions forbid. The result holds what the run uses, so run_prepared_edit needs neither the
// engine nor a session lookup.
std::expected<PreparedEdit, EngineError> prepare_edit(Engine& engine, DocumentId id,
                                                      DocumentEdit edit) {
    const std::optional<std::int64_t> now =
        engine.now_hook ? std::optional<std::int64_t>(engine.now_hook()) : system_clock().seconds();
    const LocalDate today = today_local_date(engine);
    Session* found = find_session(engine, id);
    if (!found) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    Session& session = *found;
    // The previous edit's results are cleared ahead of the checks, so a refused edit does not
    // leave them standing as if they were its own.
    session.undrawn_widgets.clear();
    session.refused_imports.clear();
    session.removed_whole.clear();
    session.edit_note.reset();
    PreparedEdit prepared(std::move(edit));
    prepared.context = make_edit_context(session, now, today);
    if (!session.document) return not_editable(session);
    const cos::Document& current = *session.document;
    if (current.security) {
        // Only an encrypted document has permission bits to check. Doing it here refuses a
        // forbidden edit before the copies are made.
        if (Result allowed =
                check_edit_permission(prepared.edit, crypt::permission_bits(*current.security));
            !allowed) {
            return std::unexpected(allowed.error());
        }
    }
    prepared.id = id;
    prepared.edit_count = session.edit_count;
    // Flattening without visible items succeeds but leaves no history step: the run and the finish
    // both return early on this mark.
    prepared.nothing_to_do =
        prepared.edit.as<edits::FlattenFillSign>() && !annot::has_visible_fill_sign_items(current);
    // One copy stays as it was, and the run compares the edited one with it to find changed
    // fields, new markers and a forced rewrite. The session keeps its own document until the
    // finish, since the edit may still fail or be cancelled.
    prepared.before = cos::copy_document(current);
    prepared.copy = cos::copy_document(current);
    prepared.xfa_form = session.structure.inspected.xfa_needs_rendering.has_value();
    prepared.signatures = session.signatures;
    prepared.trusted = session.trusted_certificates;
    prepared.signature_cache = session.signature_cache;
    prepared.run_hook = engine.edit_run_hook;
    prepared.colour_source = text_colour_source(session, prepared.edit);
    const RefreshKind kind = edit_refresh_kind(prepared.edit);
    // Inputs for reading ahead are taken only when the refresh will read views or annotations. An
    // XFA form needs none, because its run ends before any bytes are written.
    if (!prepared.xfa_form && (rebuilds_views(kind) || refreshes_annotations(kind))) {
        // With the open password the finish gives the session.
        const std::optional<ProtectionPasswords> passwords = passwords_after_edit(prepared.edit);
        // An edit that changes the protection brings its own open password; otherwise the
        // session's present one holds.
        std::optional<std::string> password =
            passwords ? passwords->open : session.protection_passwords.open;
        if (rebuilds_views(kind)) {
            prepared.views_inputs = views_inputs(session, std::move(password));
        } else {
            prepared.annotation_inputs =
                annotation_views_inputs(session, kind, std::move(password));
        }
    }
    return prepared;
}

// Reports through the prepared edit: an error goes into outcome, an edit without effect sets
// nothing_to_do, and in both cases the finish leaves the session's document alone. With a null
// cancel pointer the edit cannot be cancelled.
void run_prepared_edit(PreparedEdit& prepared, const std::atomic<bool>* cancel) {
    if (prepared.run_hook) prepared.run_hook();
    if (prepared.nothing_to_do) return;
    const auto cancelled = [&] {
        // Relaxed order is enough because the flag only asks to stop; no other data is read on the
        // strength of it.
        if (!cancel || !cancel->load(std::memory_order_relaxed)) return false;
        prepared.outcome = std::unexpected(
            EngineError::with_text(Kind::Message, "the edit was cancelled; nothing was changed"));
        return true;
    };
    if (cancelled()) return;
    if (prepared.colour_source) {
        // This changes the edit itself, so it has to come before the executor reads it. The
        // colours are sampled with the document as it was before the edit.
        add_sampled_text_colours(*prepared.colour_source, prepared.before, prepared.edit);
    }
    const DocumentEdit& edit = prepared.edit;
    cos::Document& copy = prepared.copy;
    EditContext& context = prepared.context;
    if (cancelled()) return;
    {
        // Long edits (detection, with its text recognition) stop early on it.
        const base::CancelScope scope(cancel);
        if (Result done = execute_guarded(copy, edit, context); !done) {
            prepared.outcome = std::move(done);
            return;
        }
    }
    if (cancelled()) return;
    // Detection that found nothing leaves no step behind.
    if (edit.as<edits::DetectFormFields>() && context.detected_fields.empty()) {
        prepared.nothing_to_do = true;
        return;
    }
    if (!context.renamed_fields.empty()) {
        // The warning belongs to the copy, so it reaches the session only if the edit does.
        cos::push_warning(copy, renamed_fields_warning(context.renamed_fields));
    }
    // Needs the executed context for the number of renamed fields, and has to be set before the
    // signed refusal further down, which names the edit by this label.
    prepared.label = step_label(edit, context.renamed_fields.size());
    const RefreshKind kind = edit_refresh_kind(edit);
    if (prepared.xfa_form &&
        (kind == RefreshKind::Full || kind == RefreshKind::Forms || kind == RefreshKind::Content)) {
        std::expected<std::vector<std::string>, EngineError> notes = write_xfa(copy, context);
        if (!notes) {
            prepared.outcome = std::unexpected(notes.error());
            return;
        }
        prepared.xfa_write_notes = std::move(*notes);
        // A script's own changes start no further scripts.
        if (context.scripts_allowed && context.script_session && context.xfa_removed.empty() &&
            !edit.as<edits::RunFormScript>()) {
            // Scripts start from the fields that differ between the two documents. They may set
            // further values, so the XFA data is written a second time and the notes of both
            // writes are kept.
            run_field_scripts_after_edit(copy, changed_field_names(prepared.before, copy), context);
            notes = write_xfa(copy, context);
            if (!notes) {
                prepared.outcome = std::unexpected(notes.error());
                return;
            }
            prepared.xfa_write_notes.insert(prepared.xfa_write_notes.end(), notes->begin(),
                                            notes->end());
        }
    }
    // The verdicts are read only for an edit that would rewrite: a pending
    // check is not waited for otherwise.
    if (forces_rewrite(prepared.before, copy) && any_signed(*prepared.signatures)) {
        prepared.outcome =
            std::unexpected(EngineError::with_text(Kind::SignedRefusal, prepared.label.text));
        return;
    }
    if (cancelled()) return;
    if (kind == RefreshKind::Full || kind == RefreshKind::Comments || kind == RefreshKind::Forms) {
        prepared.undrawn = undrawn_widgets(prepared.before, copy);
    }
    // An XFA form's refresh marks buttons in the document before its check,
    // so its signatures are checked there.
    if (!prepared.run_checks_signatures || prepared.xfa_form) return;
    // The run writes the bytes of every edit, so that the finish only
    // installs them. It checks the signatures only when the session's are
    // known and some: while the earlier check is pending it is not waited
    // for, and a document without signatures keeps its check in the finish.
    const bool check_here = prepared.signatures.ready() && !prepared.signatures->empty();
    {
        const base::CancelScope scope(cancel);
        std::expected<EditedBytes, EngineError> written =
            check_here ? check_edited_signatures(copy, prepared.trusted, *prepared.signature_cache)
                       : write_edited_bytes(copy);
        // Written in vain, the refresh meets the same failure and rolls back.
        if (written) prepared.written = std::move(*written);
        // Follows the write because the views are read from the written bytes as well as from the
        // copy.
        if (prepared.written)
            read_ahead(copy, *prepared.written, prepared.views_inputs, prepared.annotation_inputs);
    }
    // A stopped check may have left signatures out.
    cancelled();
}

// Checks come first, then the swap, then the refresh. The dirty mark, the edit count and the
// edit's results are recorded only after a refresh that worked; a failed one is rolled back and
// leaves the count as it was.
std::expected<void, EngineError> finish_prepared_edit(Engine& engine, PreparedEdit prepared,
                                                      SignatureRecheck recheck) {
    if (!prepared.outcome) return std::unexpected(prepared.outcome.error());
    if (prepared.nothing_to_do) return {};
    Session* found = find_session(engine, prepared.id);
    if (!found) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    Session& session = *found;
    // An edit prepared at count 4 is refused when another finished meanwhile and made it 5.
    // Otherwise this copy, taken from the older document, would overwrite that other edit.
    if (!session.document || session.edit_count != prepared.edit_count) return changed_meanwhile();
    const DocumentEdit& edit = prepared.edit;
    // The check reads the session's own views, so it runs here.
    std::vector<const edits::ApplyRedactions*> redactions;
    collect_redactions(edit, redactions);
    for (const edits::ApplyRedactions* redaction : redactions) {
        // Has to run before the swap, as it takes both the session's old document and the copy. A
        // redaction that fails the check is logged and refused with nothing changed.
        if (Result verified =
                verify_applied_redactions(*session.document, prepared.copy, *redaction, session);
            !verified) {
            log_refusal(session.file_name, "Apply redactions", verified.error().message());
            return verified;
        }
    }

    const RefreshKind kind = edit_refresh_kind(edit);
    // Asked here because the next statement moves the old document out of the session.
    const bool keeps_links = edit_keeps_links(*session.document, edit);
    // The step owns the whole old document. The passwords are copied, not moved, since the session
    // keeps them unless the edit brings its own.
    HistoryStep step{std::move(prepared.label), std::move(*session.document),
                     session.protection_passwords, kind, keeps_links};
    session.document = std::move(prepared.copy);
    if (std::optional<ProtectionPasswords> passwords = passwords_after_edit(edit)) {
        session.protection_passwords = std::move(*passwords);
    }
    // Makes room by dropping the oldest step, which can then no longer be undone.
    if (session.undo.size() >= kMaxUndoSteps) session.undo.erase(session.undo.begin());
    session.undo.push_back(std::move(step));
    // The redo steps hold documents that do not contain this edit, so moving to one would silently
    // lose it.
    session.redo.clear();
    sync_render_password(session);
    // The run's bytes do not depend on the trusted list; its verdicts for
    // another list than the session's are checked again.
    SignatureRefresh signatures = refresh_for(recheck);
    if (prepared.written) {
        if (prepared.trusted != session.trusted_certificates) prepared.written->signatures.reset();
        // Points into prepared, which lives until this function returns, so the pointer holds for
        // the refresh but not beyond it.
        signatures.written = &*prepared.written;
    }
    drop_changed_links(session, kind, keeps_links);
    const Result refreshed = kind == RefreshKind::Content
                                 ? refresh_content(session, &edit, signatures)
                                 : refresh_after_edit(session, kind, signatures);
    if (!refreshed) {
        roll_back(session, recheck);
        return refreshed;
    }

    session.dirty = true;
    // Puts any edit or history move prepared earlier out of date.
    session.edit_count += 1;
    session.undrawn_widgets = std::move(prepared.undrawn);
    session.refused_imports = std::move(prepared.context.refused_imports);
    session.removed_whole = std::move(prepared.context.removed_whole);
    session.edit_note = std::move(prepared.context.edit_note);
    // The session takes over the memo only here, so a failed edit does not hand its memo to the
    // next one.
    session.xfa_data_memo = prepared.context.data_write_memo;
    if (prepared.context.scripts_abandoned) session.scripts_off = true;
    record_xfa_notes(session, prepared.context, prepared.xfa_write_notes);
    append_script_requests(session.script_requests, prepared.context.script_requests);
    return {};
}

std::expected<void, EngineError> apply_to_document(Engine& engine, DocumentId id, DocumentEdit edit,
                                                   SignatureRecheck recheck) {
    std::expected<PreparedEdit, EngineError> prepared = prepare_edit(engine, id, std::move(edit));
    if (!prepared) return std::unexpected(prepared.error());
    // Set between the two stages because the run reads it. With a check outside this call the run
    // stops before writing any bytes, and the refresh has to work without them.
    prepared->run_checks_signatures = recheck == SignatureRecheck::InCall;
    run_prepared_edit(*prepared);
    return finish_prepared_edit(engine, std::move(*prepared), recheck);
}

// Moves nothing yet: the step stays in its list and only its document is copied, so one that is
// never finished costs no history. One function serves both directions because a step's
// previous_document is the document to return to in either list.
std::expected<PreparedStep, EngineError> prepare_step(Engine& engine, DocumentId id, bool undo) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    session->undrawn_widgets.clear();
    const std::vector<HistoryStep>& from = undo ? session->undo : session->redo;
    if (!session->document || from.empty()) return nothing_to_move(undo);
    const HistoryStep& step = from.back();
    PreparedStep prepared;
    prepared.id = id;
    prepared.edit_count = session->edit_count;
    prepared.undo = undo;
    prepared.label = step.label;
    prepared.refresh = step.refresh;
    prepared.copy = cos::copy_document(step.previous_document);
    prepared.run_hook = engine.edit_run_hook;
    // A step that crosses a change of encryption makes the finish rebuild the views whatever
    // refresh kind it recorded, so the inputs for a rebuild are gathered then too.
    const bool encryption_changes =
        session->structure.inspected.encrypted != document_encrypted(step.previous_document);
    const bool xfa_form = session->structure.inspected.xfa_needs_rendering.has_value();
    if (!xfa_form && (rebuilds_views(step.refresh) || encryption_changes)) {
        // Uses the password the step brings back, since that is the one the session has when the
        // finish reads the views.
        prepared.views_inputs = views_inputs(*session, step.previous_protection.open);
    } else if (!xfa_form && refreshes_annotations(step.refresh)) {
        prepared.annotation_inputs =
            annotation_views_inputs(*session, step.refresh, step.previous_protection.open);
    }
    return prepared;
}

// Writes the bytes of the step's document and reads the views ahead from them. No signatures are
// checked here; that is left to the refresh in the finish.
void run_prepared_step(PreparedStep& prepared) {
    if (prepared.run_hook) prepared.run_hook();
    std::expected<EditedBytes, EngineError> written = write_edited_bytes(prepared.copy);
    // Written in vain, the refresh meets the same failure.
    if (!written) return;
    prepared.written = std::move(*written);
    read_ahead(prepared.copy, *prepared.written, prepared.views_inputs, prepared.annotation_inputs);
}

std::expected<HistoryLabel, EngineError> finish_prepared_step(Engine& engine, PreparedStep prepared,
                                                              SignatureRecheck recheck) {
    Session* session = find_session(engine, prepared.id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    session->undrawn_widgets.clear();
    std::vector<HistoryStep>& from = prepared.undo ? session->undo : session->redo;
    std::vector<HistoryStep>& to = prepared.undo ? session->redo : session->undo;
    if (!session->document || from.empty()) return nothing_to_move(prepared.undo);
    // Equal counts also mean that the last step is still the one prepared, because each edit or
    // move that finishes raises the count.
    if (session->edit_count != prepared.edit_count) return changed_meanwhile();
    // The copy is the step's document, with what reading its views marked.
    HistoryStep step = std::move(from.back());
    from.pop_back();
    // The entry for the opposite list carries the document being left. With undo steps A and B, an
    // undo takes B and puts an entry labelled B on the redo list, holding the document as it was
    // after B. The label is copied because the step's own is returned at the end.
    to.push_back(HistoryStep{step.label, std::move(*session->document),
                             std::move(session->protection_passwords), step.refresh,
                             step.keeps_links});
    session->document = std::move(prepared.copy);
    session->protection_passwords = std::move(step.previous_protection);
    sync_render_password(*session);
    SignatureRefresh how = refresh_for(recheck);
    if (prepared.written) how.written = &*prepared.written;
    drop_changed_links(*session, step.refresh, step.keeps_links);
    const Result refreshed = refresh_after_edit(*session, step.refresh, how);
    // The document was swapped either way: the mark and the count follow it,
    // so a changed document never closes without the save prompt.
    session->dirty = document_differs_from_saved(*session);
    // Rises on an undo as well: going back from count 5 gives 6, not 4, so an edit prepared at 4
    // cannot pass for current.
    session->edit_count += 1;
    if (!refreshed) {
        restart_render_pool(*session);
        return std::unexpected(refreshed.error());
    }
    return std::move(step.label);
}

namespace {

std::expected<HistoryLabel, EngineError> move_step(Engine& engine, DocumentId id, bool undo,
                                                   SignatureRecheck recheck) {
    std::expected<PreparedStep, EngineError> prepared = prepare_step(engine, id, undo);
    if (!prepared) return std::unexpected(prepared.error());
    // Reports no error of its own: a failed write only leaves the bytes out, and the finish
    // decides the result.
    run_prepared_step(*prepared);
    return finish_prepared_step(engine, std::move(*prepared), recheck);
}

}  // namespace

std::expected<HistoryLabel, EngineError> undo_edit(Engine& engine, DocumentId id,
                                                   SignatureRecheck recheck) {
    return move_step(engine, id, true, recheck);
}

std::expected<HistoryLabel, EngineError> redo_edit(Engine& engine, DocumentId id,
                                                   SignatureRecheck recheck) {
    return move_step(engine, id, false, recheck);
}

// Signing starts from the session's document as it stands, unsaved edits included. A missing date
// is filled in here because sign_prepared has no engine to ask for the time.
std::expected<SigningCopy, EngineError> prepare_signing(Engine& engine, DocumentId id,
                                                        sign::SignOptions options) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    if (!session->document) return not_editable(*session);
    if (options.date.empty()) options.date = signing_time_now(engine);
    return SigningCopy{*session->document, std::move(options)};
}

// Works from the signing copy alone, without engine or session. The signed bytes go to the caller,
// who decides what becomes of them.
std::expected<cos::SharedBytes, EngineError> sign_prepared(const SigningCopy& copy,
                                                           const sign::DigitalId& identity) {
    sign::SignResult<cos::Bytes> signed_bytes =
        sign::sign_pdf(copy.document, identity, copy.options);
    if (!signed_bytes) {
        return std::unexpected(
            EngineError::with_text(Kind::Failed, signed_bytes.error().message()));
    }
    return cos::share_bytes(std::move(*signed_bytes));
}

// Both halves in one call. No step is pushed and the edit count stays, so an edit prepared earlier
// can still finish afterwards.
std::expected<cos::SharedBytes, EngineError> sign_document(Engine& engine, DocumentId id,
                                                           const sign::DigitalId& identity,
                                                           sign::SignOptions options) {
    auto copy = prepare_signing(engine, id, std::move(options));
    if (!copy) return std::unexpected(copy.error());
    return sign_prepared(*copy, identity);
}

}  // namespace ts::engine
