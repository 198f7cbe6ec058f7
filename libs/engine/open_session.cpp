/*
 * Turns the bytes of a PDF into a Session that can be shown and, where possible, edited.
 * open_session reads the bytes in two ways: through the object layer as an editable document, and
 * through the inspector as a summary of what is shown. The open can go on without the first but
 * not without the second. Form layout, opening scripts and page tree repair then work on one
 * shared OpenState; each changes a copy of the document, which takes effect only through adopt, by
 * being saved and read back. The cancel flag is looked at between stages, and the functions at the
 * end wrap open_session with an exception guard, an engine's settings and the session's
 * registration.
 */
#include "engine/open_session.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "base/cancel_scope.hpp"
#include "base/log.hpp"
#include "base/utf8.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/writer.hpp"
#include "crypt/password_forms.hpp"
#include "engine/clock.hpp"
#include "engine/deferred_views.hpp"
#include "engine/local_path.hpp"
#include "engine/page_list.hpp"
#include "engine/render_drawing.hpp"
#include "engine/xfa_open.hpp"
#include "engine/xfa_script_batches.hpp"
#include "forms/field_tree.hpp"
#include "inspect/structure_inspection.hpp"
#include "organize/page_refs.hpp"
#include "organize/rebuild_page_tree.hpp"
#include "sign/verify_signatures.hpp"
#include "xfa/form_access.hpp"
#include "xfa/form_state.hpp"
#include "xfa/packets.hpp"
#include "xfa/script_tree.hpp"
#include "xfa/template_reading.hpp"
#include "xfa/xdp_packets.hpp"

namespace ts::engine {

namespace {

using render::PdfOpenError;

// This is 2 to the power of 30. Both the first load and the re-read of an adopted save pass it on,
// so they work under the same limit.
constexpr std::uint64_t kDecodeLimit = 1'073'741'824;

// The password may be absent. Callers pass it in the form the user gave, not in the form the
// inspector ended up with.
cos::PdfResult<cos::Document> load_editable(const cos::SharedBytes& bytes,
                                            const std::optional<std::string>& password) {
    return cos::load_document(bytes, cos::OpenCredentials::password(password), kDecodeLimit);
}

// The open's working state between the steps.
struct OpenState {
    // adopt replaces the summary, `bytes` and `document` together, so that the three go on
    // describing one and the same file.
    inspect::StructureSummary summary;
    std::vector<std::string> xfa_notes;  // the summary's XFA note list
    cos::SharedBytes bytes;
    // Empty when the object layer could not load the file or when check_page_list withdrew the
    // document; `edit_error` then holds the reason.
    std::optional<cos::Document> document;
    std::optional<std::string> edit_error;
    // Stays empty when laying out a dynamic form fails, which also keeps run_opening_scripts from
    // running anything.
    std::optional<XfaLayout> xfa_layout;
    std::optional<std::string> xfa_banner_note;
    // Kept when the open adopts its own first layout of the form.
    std::optional<FileAsRead> as_read;
    // Set for a laid-out form whose template has scripts, even when the context disables scripts
    // and none of them is run.
    std::shared_ptr<const XfaTemplate> script_session;
    ScriptEffects requests;
    // Set only after a script ran too long. Scripts disabled by the context are recorded
    // separately, in the session's scripts_allowed.
    bool scripts_off = false;
    // The summary's fields were read through the object layer from `document`.
    bool fields_through_object_layer = false;
};

// Continues from the adopted document; the failing step's text otherwise.
std::optional<std::string> adopt(OpenState& state, const SaveContext& save,
                                 const cos::Document& changed) {
    // The state is left untouched until the save and both re-reads have succeeded, so after a
    // failure the caller still holds the earlier document, bytes and summary.
    std::expected<AdoptedDocument, std::string> adopted = adopt_changed_document(save, changed);
    if (!adopted) return adopted.error();
    state.summary = std::move(adopted->summary);
    // The new summary was made from the saved bytes alone. Were the flag left set, open_session
    // would record fields_read_from for a reading that did not go through this document.
    state.fields_through_object_layer = false;
    state.bytes = std::move(adopted->bytes);
    state.document = std::move(adopted->document);
    return std::nullopt;
}

// Names at most five fields. Seven names a to g give "a, b, c, d, e and 2 more"; with exactly
// five, the tail is empty.
std::string filled_fields_note(const std::vector<std::string>& names) {
    const std::size_t shown = std::min<std::size_t>(names.size(), 5);
    std::string joined;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) joined += ", ";
        joined += names[i];
    }
    const std::string tail =
        names.size() > 5 ? fmt::format(" and {} more", names.size() - 5) : std::string();
    return fmt::format(
        "{} form field value{} were taken from this form's XFA data (filled in by another "
        "viewer): {}{}",
        names.size(), names.size() == 1 ? "" : "s", joined, tail);
}

// The failure's text, in `pattern` when an exception escaped the step.
std::string guarded_failure_text(const GuardedFailure& failure, std::string_view pattern) {
    // The pattern is a run-time value, so fmt cannot check it while compiling. It gets a single
    // argument, and a pattern that asks for more would throw here.
    return failure.internal ? fmt::format(fmt::runtime(pattern), failure.text) : failure.text;
}

// Handles the forms that keep the pages they have: values from the XFA data are copied into the
// form fields. It dereferences state.document, so the caller must have checked that there is one.
void apply_stored_xfa(OpenState& state, const SaveContext& save) {
    // Read before the values are tried and kept even if they fail, so the opening scripts can
    // still run on the form.
    state.xfa_layout = xfa::read_xfa_layout_warnings(*state.document);
    cos::Document copy = cos::copy_document(*state.document);
    const Guarded<std::vector<std::string>> filled = load_xfa_data_into_fields(copy);
    std::optional<std::string> failure;
    if (!filled) {
        failure = guarded_failure_text(filled.error(), "reading its data failed unexpectedly ({})");
    } else if (filled->empty()) {
        // No value differed enough to be filled in, so nothing is saved or noted and the document
        // remains the one that was loaded.
        return;
    } else {
        failure = adopt(state, save, copy);
    }
    // Covers both a failed read of the data and a failed adopt. In either case the copy is
    // discarded and the form opens with the values it had.
    if (failure) {
        add_notes(
            state.xfa_notes,
            {fmt::format("The values in this form's XFA data could not be applied: {}", *failure)});
        return;
    }
    add_notes(state.xfa_notes, {filled_fields_note(*filled)});
}

// A damaged data packet leaves the form laid out with the data that could
// be read; the user is told which packet, in the banner and the log.
void note_unreadable_data(OpenState& state) {
    const auto packets = xfa::read_xfa_packets(*state.document);
    // The first test is for packets that could not be read, the second for a read that found none.
    // Neither adds a note here.
    if (!packets || !*packets) return;
    std::optional<std::string> note = xfa::unreadable_data_note((*packets)->xdp_text);
    if (!note) return;
    base::log(base::LogLevel::warn, "tessolan_engine", *note);
    add_notes(state.xfa_notes, {*note});
    state.xfa_banner_note = std::move(note);
}

// Why the form shows no pages of its own, and what the user can still do.
std::string unlaid_form_banner_note(const OpenState& state, std::string_view failure) {
    // Push buttons and signatures hold nothing the user could type, so a form made up of these
    // alone is offered only the export.
    const bool has_fields = std::ranges::any_of(state.summary.form_fields, [](const auto& field) {
        return field.kind != inspect::InspectFieldKind::PushButton &&
               field.kind != inspect::InspectFieldKind::Signature;
    });
    return fmt::format("it could not be laid out ({}). {}", failure,
                       has_fields ? "You can still fill in its AcroForm fields and export its data"
                                  : "You can still export its data");
}

// xfa_needs_rendering has three states. Empty ends the step at once; false takes the stored
// values; true lays the form out, unless layout warnings can already be read from the document, in
// which case the stored values are taken too.
void open_xfa_form(OpenState& state, const SaveContext& save) {
    if (!state.summary.xfa_needs_rendering || !state.document) return;
    note_unreadable_data(state);
    const bool dynamic = *state.summary.xfa_needs_rendering;
    if (!dynamic || xfa::read_xfa_layout_warnings(*state.document))
        return apply_stored_xfa(state, save);

    // The layout changes this copy, while as_read below keeps the document and bytes as they were
    // loaded. Both must be taken before adopt replaces them in the state.
    cos::Document copy = cos::copy_document(*state.document);
    // What the open made of the file is known once the open ends.
    FileAsRead as_read{state.bytes,
                       std::make_shared<const cos::Document>(cos::copy_document(*state.document)),
                       nullptr};
    Guarded<XfaLayout> laid_out = lay_out_xfa_on_open(copy);
    // Laying out and adopting share one failure text. When it is empty, the state already holds
    // the laid-out document, read back from its saved bytes.
    const std::optional<std::string> failure =
        laid_out ? adopt(state, save, copy)
                 : guarded_failure_text(laid_out.error(), "laying it out failed unexpectedly ({})");
    if (failure) {
        base::logf(base::LogLevel::warn, "tessolan_engine",
                   "This dynamic XFA form could not be laid out: {}", *failure);
        add_notes(state.xfa_notes,
                  {fmt::format("This dynamic XFA form could not be laid out: {}", *failure)});
        // Takes the place of any banner text from note_unreadable_data; that text remains in the
        // notes.
        state.xfa_banner_note = unlaid_form_banner_note(state, *failure);
        return;
    }
    state.xfa_layout = std::move(*laid_out);
    // Stored only after the layout was adopted, so its presence tells open_session that the
    // document shown is no longer the one the file held.
    state.as_read = std::move(as_read);
}

void run_opening_scripts(OpenState& state, const OpenContext& context, const SaveContext& save,
                         const std::string& file_name) {
    if (!state.xfa_layout || !state.document) return;
    state.script_session = xfa_template_with_scripts(*state.document);
    if (!state.script_session || context.scripts_disabled) return;
    // Scripts work on a copy, so a run that fails halfway leaves no partial changes in the
    // document that is opened.
    cos::Document copy = cos::copy_document(*state.document);
    FormScriptState scripts;
    scripts.host.title = file_name;
    // This is the count after layout: if the form was laid out in this open, adopt has already
    // replaced the summary.
    scripts.host.page_count = state.summary.pages.size();
    const Guarded<ScriptChangeCounts> counts =
        run_open_scripts(copy, *state.script_session, scripts);
    // Collected before the outcome is examined, so messages and requests made by scripts before a
    // failure still reach the session.
    append_script_requests(state.requests, scripts.output);
    if (!counts) {
        state.requests.errors.push_back(fmt::format(
            "The form's scripts could not run: {}",
            guarded_failure_text(counts.error(), "its scripts failed unexpectedly ({})")));
    } else if (!copy.changed_objects.empty()) {
        // Reached only if some object changed, which spares other forms a save and re-read. If
        // adopting fails, the changes are lost but the collected requests stay.
        if (std::optional<std::string> failure = adopt(state, save, copy)) {
            state.requests.errors.push_back(
                fmt::format("The form's scripts could not be applied: {}", *failure));
        } else if (const std::string summary = change_summary(*counts); !summary.empty()) {
            add_notes(state.xfa_notes,
                      {fmt::format("This form's scripts changed it on opening ({}); saving keeps "
                                   "those changes",
                                   summary)});
        }
    }
    // Tested whatever the run returned. Changes adopted above therefore remain in the document
    // even when its scripts are now turned off.
    if (scripts.stopped) {
        state.scripts_off = true;
        state.requests.errors.push_back(
            "A script of this form ran too long and was abandoned; the form's scripts are off for "
            "this document (reopen it to run them again)");
    }
}

// Acts when the inspector shows pages but the object layer counts none or cannot count them. For
// example, a summary of 3 pages with a count of 0 leads to a rebuild, while a count of 2 is left
// for check_page_list to judge.
void check_page_tree(OpenState& state, const SaveContext& save) {
    if (!state.document || state.summary.pages.empty()) return;
    const organize::OrganizeResult<std::uint64_t> counted = organize::count_pages(*state.document);
    if (counted && *counted > 0) return;
    cos::Document rebuilt = cos::copy_document(*state.document);
    const organize::OrganizeResult<std::uint64_t> found = organize::rebuild_page_tree(rebuilt);
    // A scan that fails or finds no page changes nothing; check_page_list then decides whether the
    // document stays editable.
    if (!found || *found == 0) return;
    // Done only once there is a repair to apply, because the check digests the whole file. If any
    // signature is filled in, the repair is dropped, so the open adds no update to a signed
    // document.
    const std::vector<sign::SignatureInfo> signatures =
        sign::verify_signatures_uncached(*state.document, *state.bytes, {});
    if (std::any_of(signatures.begin(), signatures.end(),
                    [](const sign::SignatureInfo& info) { return info.is_signed; })) {
        return;
    }
    // Holds on to the list itself, because adopt is about to replace the document that refers to
    // it.
    const std::shared_ptr<const std::vector<std::string>> earlier = state.document->warnings;
    // adopt returns text on failure, so a value here means the repair could not be saved or read
    // back and the state is unchanged.
    if (adopt(state, save, rebuilt)) return;
    // The document read back has only its own warnings. The earlier ones go in front, so the user
    // still learns what was wrong with the file as loaded.
    std::vector<std::string> warnings = *earlier;
    warnings.insert(warnings.end(), state.document->warnings->begin(),
                    state.document->warnings->end());
    state.document->warnings =
        std::make_shared<const std::vector<std::string>>(std::move(warnings));
    // The count comes from the summary adopt has just replaced, so it is the number of pages seen
    // after the repair.
    cos::push_warning(*state.document,
                      fmt::format("the page tree is missing; its {} pages were found by scanning "
                                  "the file",
                                  state.summary.pages.size()));
}

// Edits name pages through the object layer's page list; a document whose
// list differs from the pages shown is opened view-only rather than let an
// edit change, or a save drop, a page the user sees.
void check_page_list(OpenState& state) {
    if (!state.document) return;
    if (std::optional<std::string> reason =
            page_list_mismatch(*state.document, state.summary.pages)) {
        // Dropping the document is what makes the session view-only, since the later steps test
        // for it. The summary and bytes stay, so the pages can still be shown.
        state.document.reset();
        state.edit_error = std::move(reason);
    }
}

// Changes the document as well as reading it: marked buttons may gain an action, and unlisted
// fields add a warning.
std::vector<forms::FormField> read_fields_with_warnings(cos::Document& document) {
    forms::FormFields read = forms::read_form_fields(document);
    mark_xfa_click_buttons(document, read.fields);
    if (read.unlisted_count == 1) {
        cos::push_warning(document,
                          "the form's /Fields list omits 1 field; it was read from the page "
                          "annotations");
    } else if (read.unlisted_count > 1) {
        cos::push_warning(document,
                          fmt::format("the form's /Fields list omits {} fields; they were "
                                      "read from the page annotations",
                                      read.unlisted_count));
    }
    // Without the move the vector would be copied, as a member of a local variable is not moved
    // out implicitly on return.
    return std::move(read.fields);
}

// An object that does not resolve to a dictionary counts as unmarked.
bool carries_xfa_click(const cos::Document& document, std::uint32_t number) {
    const std::optional<cos::Dictionary> dict =
        cos::resolve_dict(document, *cos::get_object(document, number));
    return dict && cos::dict_contains(*dict, "TSXfaClick");
}

}  // namespace

// Valid UTF-8, plain ASCII included, passes through unchanged. A lone byte E9 is not valid UTF-8
// and is read as é. Decoding the whole string at once could let a leading byte order mark select
// another encoding, which going byte by byte rules out.
std::string decode_pdf_text(std::string_view bytes) {
    if (base::is_valid_utf8(bytes)) return std::string(bytes);
    std::string text;
    // One byte at a time, a text string is always read as PDFDocEncoding.
    for (char byte : bytes) text += cos::decode_text_string(std::string_view(&byte, 1));
    return text;
}

// The earliest texts win: once the list holds kMaxNotes entries, further ones are dropped
// silently. Repeats within a single call are caught too, because each accepted text is in the list
// before the next is compared.
void add_notes(std::vector<std::string>& notes, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (notes.size() >= kMaxNotes) continue;
        if (std::find(notes.begin(), notes.end(), text) != notes.end()) continue;
        notes.push_back(text);
    }
}

// Used in two stages, from a script run into the open's state and from there into the session.
// Each list keeps its order, with the new entries after those already present.
void append_script_requests(ScriptEffects& into, const ScriptEffects& from) {
    const auto append = [](auto& to, const auto& more) {
        to.insert(to.end(), more.begin(), more.end());
    };
    append(into.messages, from.messages);
    append(into.console_lines, from.console_lines);
    append(into.requests, from.requests);
    append(into.errors, from.errors);
}

// Gives a push button an empty JavaScript action when TSXfaClick stands on the field or on one of
// its widgets, so the button counts as having an action. Buttons that already have one are
// skipped, which also means a second pass over the same list changes nothing.
void mark_xfa_click_buttons(cos::Document& document, std::vector<forms::FormField>& fields) {
    for (forms::FormField& field : fields) {
        if (field.kind != forms::FieldKind::PushButton || field.button_action) continue;
        const bool marked =
            carries_xfa_click(document, field.object.number) ||
            std::any_of(field.widgets.begin(), field.widgets.end(),
                        [&](const forms::FieldWidget& widget) {
                            return carries_xfa_click(document, widget.object.number);
                        });
        if (!marked) continue;
        // The mark may have been found on a widget, but the action is always written to the
        // field's own object.
        std::optional<cos::Dictionary> dict =
            cos::resolve_dict(document, *cos::get_object(document, field.object.number));
        // Skipped before button_action is set, so the field list never claims an action that the
        // document lacks.
        if (!dict) continue;
        cos::Dictionary action;
        cos::dict_set(action, "S", cos::Object::name("JavaScript"));
        cos::dict_set(action, "JS", cos::Object::string(""));
        cos::dict_set(*dict, "A", cos::Object(std::move(action)));
        // Number and generation are kept, so existing references still lead to the field.
        cos::set_object(document, field.object.number, field.object.generation, std::move(*dict));
        // What reading the field again would give for the empty script.
        field.button_action = forms::ButtonAction{forms::ButtonAction::JavaScript{}};
    }
}

// Saves the changed document as an update and then reads the written bytes back in both ways, so
// the result describes what was really written rather than the objects in memory. The first
// failing step ends it, and only that step's text is returned.
std::expected<AdoptedDocument, std::string> adopt_changed_document(const SaveContext& context,
                                                                   const cos::Document& changed) {
    cos::PdfResult<cos::Bytes> written = cos::save_update(changed, context.options);
    if (!written) return std::unexpected(written.error().message());
    cos::SharedBytes bytes = cos::share_bytes(std::move(*written));
    std::expected<inspect::StructureSummary, PdfOpenError> summary =
        inspect::inspect_structure(bytes, context.password);
    if (!summary) return std::unexpected(summary.error().message());
    // The object layer gets the password as the user gave it, whereas the inspector above gets the
    // form the session settled on; the two can differ.
    cos::PdfResult<cos::Document> document = load_editable(bytes, context.given_password);
    if (!document) return std::unexpected(document.error().message());
    return AdoptedDocument{std::move(*summary), std::move(bytes), std::move(*document)};
}

namespace {

bool form_has_scripts(const xfa::XfaTemplate& form_template) {
    const xfa::XfaSubform& root = form_template.root;
    // A script of nothing but whitespace counts as no script, so it does not cause a template to
    // be kept for running.
    const auto blank = [](const xfa::XfaScript& script) {
        return xfa::trimmed(script.source).empty();
    };
    // all_of is true for an empty list, so a root without events falls through to the checks of
    // its children.
    if (!std::ranges::all_of(root.events, blank)) return true;
    const auto scripted = [](const xfa::XfaNode& node) {
        return xfa::template_has_scripts(1, node);
    };
    if (std::ranges::any_of(root.children, scripted)) return true;
    if (!root.page_set) return false;
    // Page areas are held apart from the root's children, so scripts inside them would be missed
    // without this separate pass.
    return std::ranges::any_of(*root.page_set, [&](const xfa::XfaPageArea& area) {
        return std::ranges::any_of(area.children, scripted);
    });
}

}  // namespace

// Null stands both for a template that could not be read and for one without scripts;
// run_opening_scripts has nothing to run in either case.
std::shared_ptr<const XfaTemplate> xfa_template_with_scripts(const cos::Document& document) {
    std::expected<xfa::XfaTemplate, xfa::XfaError> form_template = xfa::read_xfa_template(document);
    if (!form_template || !form_has_scripts(*form_template)) return nullptr;
    return std::make_shared<const xfa::XfaTemplate>(std::move(*form_template));
}

// The result is meant for the renderers only. The drawn copy is not put back into `document`, so
// filling in appearances does not turn into an edit of the file; at most a warning is added to it.
cos::SharedBytes make_render_source(std::optional<cos::Document>& document,
                                    annot::AppearanceCache& cache,
                                    const cos::SharedBytes& file_bytes) {
    if (!document) return file_bytes;
    std::optional<cos::Document> drawn = annot::draw_missing_appearances(*document, cache);
    if (!drawn) return file_bytes;
    cos::SaveOptions options;
    options.id_seed = kWriterIdSeed;
    options.compress = true;
    cos::PdfResult<cos::Bytes> written = cos::save_update(*drawn, options);
    if (!written) {
        // A failed save does not fail the open: the pages are drawn from the file's own bytes,
        // without the missing appearances.
        cos::push_warning(*document,
                          fmt::format("missing comment appearances could not be drawn ({})",
                                      written.error().message()));
        return file_bytes;
    }
    return cos::share_bytes(std::move(*written));
}

std::expected<Session, PdfOpenError> open_session(const OpenContext& context, std::string file_name,
                                                  std::optional<std::string> file_path,
                                                  cos::SharedBytes bytes,
                                                  std::optional<std::string> password) {
    // `bytes` must not be null. A file of exactly the limit is accepted, and this check and the
    // path check come before any parsing.
    if (bytes->size() > context.size_limit) {
        return std::unexpected(PdfOpenError::other("Tessolan Local opens files up to 128 MiB"));
    }
    if (file_path) {
        if (std::optional<std::string> refusal = check_local_path(*file_path)) {
            return std::unexpected(PdfOpenError::other(std::move(*refusal)));
        }
    }

    // Every loop of the open below this point may look at the flag.
    const base::CancelScope cancel_scope(context.cancel.get());
    const auto cancelled = [] { return std::unexpected(PdfOpenError::cancelled()); };
    OpenState state;
    state.bytes = bytes;
    bool load_panicked = false;
    // Stays in place if the load throws, which makes `loaded` count as failed. Its message is not
    // shown then, because load_panicked selects a different text for edit_error.
    cos::PdfResult<cos::Document> loaded = std::unexpected(cos::PdfError::not_pdf());
    try {
        loaded = load_editable(bytes, password);
    } catch (...) {
        load_panicked = true;
    }
    // Looked at before the result is used, so a load ended by the flag answers cancelled instead
    // of passing for a damaged file.
    if (base::cancel_requested()) return cancelled();

    std::optional<std::string> session_password = password;
    if (password && loaded && loaded->security) {
        // The object layer accepted the SASLprep form of the text; the
        // renderers take the bytes as given, so the session uses that form.
        std::string accepted = decode_pdf_text(loaded->security->accepted_password);
        // SASLprep drops a soft hyphen, for example, so "I", soft hyphen, "X" may be accepted as
        // "IX", and the session then continues with "IX". If the accepted form is neither the
        // given text nor its SASLprep form, the given text is tried first and the retry below
        // covers the rest.
        if (accepted != *password && accepted == crypt::saslprep_password(*password))
            session_password = std::move(accepted);
    }
    inspect::FieldCarry carry;
    // The inspection's MuPDF document, for the render pool when it draws
    // these very bytes.
    render::OpenedDocument opened;
    // With a loaded document, the inspector can use it and fill in `carry` and `opened`. Otherwise
    // it works from the bytes alone and both keep their initial values.
    std::expected<inspect::StructureSummary, PdfOpenError> summary =
        loaded ? inspect::inspect_structure(bytes, session_password, *loaded, carry, &opened)
               : inspect::inspect_structure(bytes, session_password);
    if (!summary && summary.error().kind() == PdfOpenError::Kind::WrongPassword && loaded &&
        loaded->security) {
        // The object layer read the password in another form than the
        // inspector did; the form it accepted is tried once more.
        session_password = decode_pdf_text(loaded->security->accepted_password);
        summary = inspect::inspect_structure(bytes, session_password);
        // The retry is not given the loaded document, so its fields did not come through the
        // object layer.
        carry.through_object_layer = false;
    }
    // A walk the flag cut short reads as a smaller document: never use it.
    if (base::cancel_requested()) return cancelled();
    // Without a summary there is nothing to show, so this ends the open. A failed `loaded` only
    // costs the ability to edit.
    if (!summary) return std::unexpected(std::move(summary.error()));
    state.summary = std::move(*summary);
    state.fields_through_object_layer = carry.through_object_layer;

    Session session;
    session.password = session_password;
    // Keeps the form the session uses first and the one the user gave second; they are equal
    // unless the password was converted above.
    session.protection_passwords = {session_password, password};
    session.saved_protection_passwords = session.protection_passwords;

    SaveContext save;
    save.options.id_seed = kWriterIdSeed;
    save.options.compress = true;
    if (context.now) save.options.mod_date = cos::pdf_date(*context.now);
    save.password = session.password;
    save.given_password = password;

    if (loaded) {
        state.document = std::move(*loaded);
    } else {
        state.edit_error = load_panicked ? "the document structure could not be read for editing"
                                         : loaded.error().message();
    }

    // The order matters. Scripts need the layout from the first step, the repair must see the
    // document they leave, and the page list check goes last because it may drop the document the
    // others work on.
    open_xfa_form(state, save);
    run_opening_scripts(state, context, save, file_name);
    check_page_tree(state, save);
    check_page_list(state);
    if (base::cancel_requested()) return cancelled();
    // Copies the notes, so it must come before state.xfa_notes is moved into the session's
    // structure further down.
    if (state.summary.xfa_needs_rendering) add_notes(session.xfa_notes, state.xfa_notes);

    if (session.password) {
        session.render_options.password = std::make_shared<const std::string>(*session.password);
    }
    session.render_options.reading_params = context.reading_params;

    // A moved-from std::optional still reports a value, so from here on the code must test
    // session.document and not state.document.
    session.document = std::move(state.document);
    session.edit_error = std::move(state.edit_error);
    // Before the signatures are left for checking: they are the file's.
    if (session.document && state.as_read) {
        session.as_read = std::move(state.as_read);
        // These are the bytes after the last adopted step, so they include changes made by opening
        // scripts or a page tree repair.
        session.as_read->laid_out_bytes = session.document->file_bytes;
    }
    session.xfa_banner_note = std::move(state.xfa_banner_note);
    if (base::cancel_requested()) return cancelled();
    // Neither is drawn in the first frame, and the signatures' check digests
    // the whole file: the worker that opened the file reads both after
    // handing the session over (deferred_views.hpp).
    leave_opening_views(session, state.bytes, context.trusted_certificates);
    session.trusted_certificates = context.trusted_certificates;

    session.render_drawing = context.last_drawing;
    session.render_source = session_render_source(session, state.bytes);
    // The last look at the flag before the render pool starts, so a cancel noticed by now starts
    // no renderers.
    if (base::cancel_requested()) return cancelled();
    session.render_pool = renderpool::start_render_pool(
        session.render_source, render_worker_count(), session.render_options, false);
    renderpool::hand_opened_document(*session.render_pool, std::move(opened));

    if (session.document && state.fields_through_object_layer) {
        // Before the field reader marks buttons, so a refresh sees the marks
        // as changes.
        session.fields_read_from = cos::copy_document(*session.document);
    }
    if (session.document) {
        // Must follow the render source and the fields_read_from copy, because reading the fields
        // can write button actions and warnings into this document.
        session.form_fields = std::make_shared<const std::vector<forms::FormField>>(
            read_fields_with_warnings(*session.document));
    }
    if (base::cancel_requested()) return cancelled();

    session.file_name = std::move(file_name);
    session.file_path = std::move(file_path);
    // If a step was adopted, these are the rewritten bytes rather than the ones passed in, so
    // file_bytes and saved_bytes both match the document shown.
    session.file_bytes = state.bytes;
    session.saved_bytes = state.bytes;
    // The font report is read when first asked for (document_fonts.hpp).
    session.structure.inspected = std::move(state.summary);
    session.structure.xfa_notes = std::move(state.xfa_notes);
    session.xfa_layout = std::move(state.xfa_layout);
    session.script_session = std::move(state.script_session);
    session.scripts_off = state.scripts_off;
    session.scripts_allowed = !context.scripts_disabled;
    append_script_requests(session.script_requests, state.requests);
    return session;
}

OpenContext engine_open_context(const Engine& engine) {
    OpenContext context;
    // A hook, when set, replaces the system clock, which makes the modification date of the open's
    // saves predictable.
    if (engine.now_hook) {
        context.now = engine.now_hook();
    } else {
        context.now = system_clock().seconds();
    }
    context.trusted_certificates = engine.trusted_certificates;
    // Opens through an engine run no form scripts. A laid-out form's script template is still read
    // and kept, with scripts_allowed false in the session.
    context.scripts_disabled = true;
    return context;
}

// Turns any exception that escapes the open into a not_readable error, so callers have only the
// returned value to handle. Errors that open_session returns itself, cancelled among them, pass
// through unchanged.
std::expected<Session, PdfOpenError> open_session_under_guard(const OpenContext& context,
                                                              std::string file_name,
                                                              std::optional<std::string> file_path,
                                                              cos::SharedBytes bytes,
                                                              std::optional<std::string> password) {
    try {
        return open_session(context, std::move(file_name), std::move(file_path), std::move(bytes),
                            std::move(password));
    } catch (...) {
        return std::unexpected(PdfOpenError::not_readable(
            fmt::format("reading it failed unexpectedly ({})",
                        guarded_exception_text(std::current_exception()))));
    }
}

// Only reads the engine's settings; the session is returned to the caller and not registered.
std::expected<Session, PdfOpenError> open_session_for_engine(const Engine& engine,
                                                             std::string file_name,
                                                             std::optional<std::string> file_path,
                                                             cos::SharedBytes bytes,
                                                             std::optional<std::string> password) {
    return open_session_under_guard(engine_open_context(engine), std::move(file_name),
                                    std::move(file_path), std::move(bytes), std::move(password));
}

std::expected<DocumentId, PdfOpenError> open_session_guarded(Engine& engine, std::string file_name,
                                                             std::optional<std::string> file_path,
                                                             cos::SharedBytes bytes,
                                                             std::optional<std::string> password) {
    std::expected<Session, PdfOpenError> session = open_session_for_engine(
        engine, std::move(file_name), std::move(file_path), std::move(bytes), std::move(password));
    // A failed open leaves no session behind in the engine.
    if (!session) return std::unexpected(std::move(session.error()));
    // No worker reads them later for this caller.
    read_opening_views(opening_views(*session));
    // The engine takes over the session here, after its views were read, and the caller refers to
    // it by the returned id.
    return add_session(engine, std::move(*session));
}

}  // namespace ts::engine
