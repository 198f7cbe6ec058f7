/*
 * Applies one DocumentEdit to a parsed document by visiting its variant and handing the
 * alternative to the module that does the work. Small adapters such as organized and formed turn
 * each module's error into an EngineError whose Kind names the area, so callers see a single
 * result type. The EditContext travels alongside: it supplies the script runner, the date and the
 * XFA template, and takes back what a bare success can't carry, such as renamed fields or a note.
 * Undo is not kept here, and a batch runs its parts through the same entry point.
 */
#include "engine/edit_executor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <type_traits>
#include <variant>

#include "a11y/marked_text.hpp"
#include "base/overloaded.hpp"
#include "cos/page_tree.hpp"
#include "cos/protection.hpp"
#include "create/images_to_pdf.hpp"
#include "edit/flatten.hpp"
#include "edit/header_footer.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/object_moves.hpp"
#include "edit/page_fonts.hpp"
#include "edit/page_layers.hpp"
#include "edit/stamp.hpp"
#include "edit/watermarks.hpp"
#include "engine/added_item_edit.hpp"
#include "engine/comment_edits.hpp"
#include "engine/data_file.hpp"
#include "engine/edit_geometry.hpp"
#include "engine/edit_random.hpp"
#include "engine/field_detection_job.hpp"
#include "engine/history_label.hpp"
#include "engine/image_edit.hpp"
#include "engine/link_measure_edits.hpp"
#include "engine/picture_sources.hpp"
#include "engine/protection_passwords.hpp"
#include "engine/removal_log.hpp"
#include "engine/source_documents.hpp"
#include "engine/tag_edits.hpp"
#include "engine/xfa_data_merge.hpp"
#include "engine/xfa_edits.hpp"
#include "engine/xfa_field_values.hpp"
#include "engine/xfa_script_edits.hpp"
#include "forms/document_javascripts.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_creation.hpp"
#include "forms/field_deletion.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_properties.hpp"
#include "forms/field_values.hpp"
#include "forms/form_filling.hpp"
#include "forms/recalculation.hpp"
#include "forms/tab_order_edits.hpp"
#include "forms/widget_copies.hpp"
#include "ocr/text_layer.hpp"
#include "organize/bookmark_edits.hpp"
#include "organize/document_info.hpp"
#include "organize/initial_view.hpp"
#include "organize/page_boxes.hpp"
#include "organize/page_deletion.hpp"
#include "organize/page_duplication.hpp"
#include "organize/page_import.hpp"
#include "organize/page_labels.hpp"
#include "organize/page_operations.hpp"
#include "organize/page_refs.hpp"
#include "organize/transitions.hpp"
#include "preflight/pdfa_fixup.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/remove_marks.hpp"
#include "redact/sanitize.hpp"
#include "xfa/data_changes.hpp"
#include "xfa/data_import.hpp"
#include "xfa/form_state.hpp"
#include "xfdf/comment_import.hpp"

namespace ts::engine {
namespace {

using Result = std::expected<void, EngineError>;
using Kind = EngineError::Kind;

// A file that holds none of the kinds is left as it was: nothing to remove
// is no failure.
Result remove_hidden_information(cos::Document& document,
                                 const std::vector<redact::HiddenInfoKind>& kinds,
                                 const EditContext& context) {
    // Sanitizing works on a copy that replaces the document only on success, so an error halfway
    // leaves the caller's document as it was.
    cos::Document work = cos::copy_document(document);
    auto removed = redact::sanitize_document(work, kinds);
    if (removed) {
        document = std::move(work);
        log_hidden_information_removed(context.file_name, *removed);
        return {};
    }
    // NoMarks is the error for a document with nothing to remove. It is logged with an empty
    // result and reported as success, and the copy is dropped.
    if (std::holds_alternative<redact::RedactError::NoMarks>(removed.error().value())) {
        log_hidden_information_removed(context.file_name, {});
        return {};
    }
    // The log and the caller get the same text.
    const std::string reason = redact::redaction_error_text(removed.error());
    log_refusal(context.file_name, "Remove hidden information", reason);
    return fail(Kind::Redaction, reason);
}

// Drops the value of a successful result. A caller that needs it, such as insert_pages_from,
// passes the result here only for its error and reads the value itself.
template <class T>
Result organized(const organize::OrganizeResult<T>& result) {
    if (result) return {};
    return fail(Kind::Organize, result.error().message());
}

// Differs from organized only in the Kind, which lets a caller tell a bookmark failure from a page
// failure.
template <class T>
Result outlined(const organize::OutlineResult<T>& result) {
    if (result) return {};
    return fail(Kind::Outline, result.error().message());
}

// The numbering styles in the order the edit's style byte counts them.
constexpr organize::PageLabelStyle kLabelStyles[] = {
    organize::PageLabelStyle::Decimal,      organize::PageLabelStyle::LowerRoman,
    organize::PageLabelStyle::UpperRoman,   organize::PageLabelStyle::LowerLetters,
    organize::PageLabelStyle::UpperLetters, organize::PageLabelStyle::Unnumbered,
};

Result number_pages(cos::Document& document, const edits::NumberPages& edit) {
    // The style comes in as a number and is checked before it indexes the table. The table has six
    // entries, so 0 to 5 are valid, with 5 for Unnumbered, and 6 is refused. A new style needs its
    // entry at the position the edit's number gives it.
    if (edit.style >= std::size(kLabelStyles)) {
        return fail(Kind::Invalid, fmt::format("page-label style {} does not exist", edit.style));
    }
    return organized(organize::set_page_labels(document, edit.first_page, edit.last_page,
                                               kLabelStyles[edit.style], edit.prefix, edit.start));
}

// The carrying bookmark's title: the file name without its last extension.
std::string source_title(const std::string& name) {
    // Only the last extension and the folders go: "scans/report.v2.pdf" gives "report.v2".
    const std::filesystem::path path(name);
    // A name ending in a separator, such as "scans/", has no file name part. It is returned whole,
    // since its stem would be an empty title.
    if (path.filename().empty()) return name;
    return path.stem().string();
}

Result replace_pages(cos::Document& document, const edits::ReplacePages& edit) {
    // The source is opened before the document is touched, so an unreadable source changes
    // nothing.
    auto source = open_source_bytes(edit.source_name, edit.source, std::nullopt);
    if (!source) return std::unexpected(source.error());
    return organized(organize::replace_pages(document, edit.pages, *source, edit.source_pages));
}

Result insert_pages_from(cos::Document& document, const edits::InsertPagesFrom& edit,
                         EditContext& context) {
    // `parsed` owns a source opened here, while `source` points either to it or to the caller's
    // document. It is declared outside the branch because the pointer is used until the insertion
    // is done.
    std::optional<cos::Document> parsed;
    const cos::Document* source = edit.source_document.get();
    if (source) {
        // A document that was parsed beforehand skips open_source_bytes, so its fitness as a
        // source is checked here instead.
        if (auto usable = check_read_source(edit.source_name, *source); !usable) return usable;
    } else {
        auto opened = open_source_bytes(edit.source_name, edit.source, std::nullopt);
        if (!opened) return std::unexpected(opened.error());
        parsed = std::move(*opened);
        source = &*parsed;
    }
    std::vector<std::uint64_t> pages;
    // A missing list means the whole source: three pages give 0, 1, 2, as page indices count from
    // zero. A list that is present is passed on unchanged, even when it is empty.
    if (edit.source_pages) {
        pages = *edit.source_pages;
    } else {
        auto count = organize::count_pages(*source);
        if (!count) return organized(count);
        pages.resize(*count);
        for (std::uint64_t i = 0; i < *count; ++i) pages[i] = i;
    }
    auto inserted = organize::insert_pages_from_document(
        document, *source, source_title(edit.source_name), pages, edit.at, edit.keep_field_names);
    if (!inserted) return organized(inserted);
    // The names go back through the context because the Result of an edit carries no value. The
    // error check above has to come first, as `inserted` holds a value only on success.
    context.renamed_fields = std::move(inserted->renamed_fields);
    return {};
}

bool document_protected(const cos::Document& document) {
    // Once security_changed is set, new_security alone decides. Null there means unprotected, even
    // if the document was opened with security, so the answer follows unsaved changes and not the
    // file.
    if (document.security_changed) return document.new_security != nullptr;
    return document.security != nullptr;
}

Result protect_with_password(cos::Document& document, const PasswordProtection& protection,
                             EditContext& context) {
    // Unacceptable passwords end the edit before random bytes are drawn or the document is
    // touched.
    if (auto checked = check_protection_passwords(protection); !checked) return checked;
    auto id_seed = random_bytes_32(context);
    if (!id_seed) return std::unexpected(id_seed.error());
    // A second draw, because these bytes may become the owner password, which should not be the
    // same bytes as settings.seed.
    auto owner_seed = random_bytes_32(context);
    if (!owner_seed) return std::unexpected(owner_seed.error());

    crypt::ProtectionSettings settings;
    settings.seed = *id_seed;
    settings.user_password = protection.open_password.value_or("");
    // Without a permissions password, the hex text of the random bytes stands in, so the owner
    // password is set in either case. The generated text is not returned to the caller.
    settings.owner_password = protection.permissions_password.value_or(lower_hex(*owner_seed));
    settings.permissions = permission_value(protection);
    // The level is capped before the cast, so a number above that of Aes256 becomes Aes256 and not
    // an enum value without a name. With a compatibility of 200, for example, the result is
    // Aes256.
    settings.level = static_cast<crypt::ProtectionLevel>(std::min<std::uint8_t>(
        protection.compatibility, static_cast<std::uint8_t>(crypt::ProtectionLevel::Aes256)));
    settings.encrypt_metadata = protection.encrypt_metadata;
    if (auto set = cos::set_password_protection(document, settings); !set) {
        return fail(Kind::Invalid, set.error().message());
    }
    return {};
}

Result remove_security(cos::Document& document) {
    // Having nothing to remove is an error here, unlike in remove_hidden_information. The check
    // runs first, so remove_encryption is called only on a protected document.
    if (!document_protected(document)) return fail(Kind::Invalid, "the document isn't protected");
    cos::remove_encryption(document);
    return {};
}

// Accepts a result with any value type and drops the value. duplicate_field therefore reads its
// count itself before it reports success.
template <class T>
Result formed(const std::expected<T, forms::FormError>& result) {
    if (result) return {};
    return fail(Kind::Form, result.error().message());
}

Result duplicate_field(cos::Document& document, const edits::DuplicateField& edit) {
    auto copies = forms::duplicate_field_to_pages(document, edit.name, edit.pages);
    if (!copies) return formed(copies);
    // The forms call counts zero copies as a success. It becomes an error here, so that the user
    // hears why nothing was added.
    if (*copies == 0) {
        return fail(Kind::Form, fmt::format("{} is already on those pages", edit.name));
    }
    return {};
}

// A pixel count of the image object, 1 when missing or out of range.
std::uint32_t image_size_entry(const cos::Document& document, cos::Reference image,
                               std::string_view key) {
    // A missing object, an object that is no stream and a missing key all lead to a null or empty
    // value below, so they share one fallback.
    const cos::SharedObject object = cos::get_object(document, image.number);
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    const auto value = stream ? cos::dict_get_int(stream->dict, key) : std::nullopt;
    // The range is tested in 64 bits before the narrowing cast, which would otherwise wrap. 0 and
    // 4294967295 pass through, while -1 and 4294967296 give 1.
    if (!value || *value < 0 || *value > std::int64_t{UINT32_MAX}) return 1;
    return static_cast<std::uint32_t>(*value);
}

// The picture goes into the field's XFA data node, which the form is laid
// out from again (or, with no template kept, the field's own button shows).
Result put_xfa_field_picture(cos::Document& document, const edits::SetFieldImage& edit,
                             const forms::FormField& field, EditContext& context) {
    // The image handle must not be null; set_field_image has already dereferenced it by the time
    // it calls this.
    const std::span<const std::uint8_t> bytes(*edit.image);
    // The type is judged from the bytes, not from a file name, and an unsupported picture is
    // refused before any data is written.
    const std::optional<std::string> content_type = sniff_xfa_picture(bytes);
    if (!content_type) {
        return fail(Kind::Failed, "XFA image fields take JPEG, PNG or GIF pictures only");
    }
    // The template pointer is null when the session keeps none, so the path then has to come from
    // the document and the field.
    const std::vector<xfa::SomSegment> path =
        field_data_path(document, context.script_session.get(), field);
    auto stored =
        xfa::set_field_picture(document, path, *content_type, bytes, context.data_write_memo);
    if (!stored) return fail(Kind::Failed, stored.error().message());
    // A call can succeed without having written the picture. That counts as a failure here,
    // explained by the first warning if there is one.
    if (!stored->written) {
        return fail(Kind::Failed, stored->warnings.empty() ? "the picture was not written"
                                                           : stored->warnings.front());
    }
    // The memo is replaced only when the write names a datasets object. Otherwise the earlier
    // reference stays, and later writes are still given it.
    if (stored->datasets_ref) context.data_write_memo = stored->datasets_ref;
    return {};
}

Result set_field_image(cos::Document& document, const edits::SetFieldImage& edit,
                       EditContext& context) {
    // The picture is imported first on both paths, because an XFA form without a template also
    // needs the image object for its button.
    auto image = create::import_image_xobject(document, edit.name, *edit.image);
    if (!image) return std::unexpected(EngineError::other(image.error().file, image.error().text));
    const bool xfa_form = xfa::xfa_form_flags(document).has_value();
    // The XFA path needs both an XFA form and a field of this name. If either is missing, the code
    // falls through to the plain button call at the end.
    if (auto field = forms::field_named(document, edit.name); field && xfa_form) {
        if (Result put = put_xfa_field_picture(document, edit, *field, context); !put) return put;
        if (!context.script_session) {
            if (Result shown = formed(forms::set_button_image(
                    document, edit.name, image->reference,
                    image_size_entry(document, image->reference, "Width"),
                    image_size_entry(document, image->reference, "Height")));
                !shown) {
                return shown;
            }
        }
        // The merge comes last because it works from the form data, which must already hold the
        // picture.
        merge_form_data(document, context, false);
        return {};
    }
    return formed(forms::set_button_image(document, edit.name, image->reference,
                                          image_size_entry(document, image->reference, "Width"),
                                          image_size_entry(document, image->reference, "Height")));
}

// The result can be a reference into `context`, so it must not outlive it. The callers here pass
// it straight into a call.
const forms::FieldScriptRunner& script_runner(const EditContext& context) {
    return context.script_host ? *context.script_host : forms::pass_through_runner();
}

// The value texts a script run's value stands for, as its field change.
forms::FieldChange script_change(const std::string& name, const FieldValue& value) {
    // The change starts with an empty list and not with nullopt. An empty text, a cleared check
    // box or a radio group without a choice thus sends "no value", which differs from leaving the
    // value alone. Both flags stay unchanged.
    forms::FieldChange change{name, std::vector<std::string>{}, std::nullopt,
                              forms::FlagEdit::Unchanged, forms::FlagEdit::Unchanged};
    std::vector<std::string>& texts = *change.value;
    // Each kind of value becomes a list of texts. A ticked check gives {"Yes"} and an unticked one
    // {}, a radio gives its export value, and a choice gives its whole selection, which may hold
    // several texts.
    std::visit(base::Overloaded{
                   [&](const FieldValue::Text& t) {
                       if (!t.text.empty()) texts.push_back(t.text);
                   },
                   [&](const FieldValue::Check& c) {
                       if (c.on) texts.push_back("Yes");
                   },
                   [&](const FieldValue::Radio& r) {
                       if (r.export_value) texts.push_back(*r.export_value);
                   },
                   [&](const FieldValue::Choice& c) { texts = c.chosen; },
               },
               value.value);
    return change;
}

Result run_javascript(cos::Document& document, const edits::RunJavaScript& edit,
                      const EditContext& context) {
    std::vector<forms::FieldChange> changes;
    changes.reserve(edit.values.size());
    // The changes are gathered first and passed in one call, so recalculation starts from the full
    // set of values and not from a half-filled form.
    for (const auto& [name, value] : edit.values) changes.push_back(script_change(name, value));
    return formed(forms::set_values_and_recalculate(document, changes, script_runner(context)));
}

Result set_field_script(cos::Document& document, const edits::SetFieldScript& edit,
                        const EditContext& context) {
    // The script is stored before the recalculation so that the new script already takes part in
    // it. If storing fails, the recalculation is skipped.
    if (auto set = forms::set_field_actions(document, edit.name, edit.action, edit.script); !set) {
        return formed(set);
    }
    return formed(forms::recalculate_fields(document, script_runner(context)));
}

// The counterpart of organized for the edit module: the value is dropped and a failure becomes
// Kind::Edit.
template <class T>
Result executor_edited(const edit::EditResult<T>& result) {
    if (result) return {};
    return fail(Kind::Edit, result.error().message());
}

// A text edit's note goes to the session, for the interface to say.
Result noted_text_edit(const edit::EditResult<std::optional<std::string>>& result,
                       EditContext& context) {
    // A success overwrites the note even when there is none, which clears one left by an earlier
    // edit in the same context. A failure leaves the context as it was.
    if (result) context.edit_note = *result;
    return executor_edited(result);
}

// The picture file, when the edit names one, becomes an XObject whose
// reference and natural size the decoration draws.
std::expected<std::optional<edit::PlacedGraphic>, EngineError> placed_graphic(
    cos::Document& document, const std::optional<PictureSource>& picture) {
    // Having no picture is a success with an empty optional, which callers can tell apart from a
    // picture that failed to load.
    if (!picture) return std::nullopt;
    auto placed = picture_file_as_xobject(document, *picture);
    if (!placed) return std::unexpected(placed.error());
    // The last value is true for a picture that did not come from a PDF.
    return edit::PlacedGraphic{
        {placed->number, placed->generation}, placed->width, placed->height, !placed->from_pdf};
}

Result add_watermark(cos::Document& document, const edits::AddWatermark& edit) {
    // Works on a copy because the edit is const and the graphic's reference exists only once the
    // picture has been added to the document.
    edit::WatermarkSettings settings = edit.settings;
    if (edit.picture) {
        // A picture that can't be loaded ends the edit here, before a watermark is drawn without
        // it.
        auto graphic = placed_graphic(document, edit.picture);
        if (!graphic) return std::unexpected(graphic.error());
        settings.graphic = *graphic;
    }
    return executor_edited(edit::add_watermark(document, edit.pages, settings, edit.update));
}

Result add_background(cos::Document& document, const edits::AddBackground& edit) {
    // Follows the same order as add_watermark: copy the settings, add the picture to the document,
    // then draw with its reference.
    edit::BackgroundSettings settings = edit.settings;
    if (edit.picture) {
        auto graphic = placed_graphic(document, edit.picture);
        if (!graphic) return std::unexpected(graphic.error());
        settings.graphic = *graphic;
    }
    return executor_edited(edit::add_background(document, edit.pages, settings, edit.update));
}

Result remove_decoration(cos::Document& document, const edits::RemoveDecoration& edit) {
    // `which` is a raw number, so values above Background are refused before the cast to the enum.
    // They get the same message as a document without such a decoration.
    if (edit.which > static_cast<std::uint8_t>(edit::DecorationKind::Background)) {
        return fail(Kind::Edit, "there is nothing to remove");
    }
    const std::size_t count = cos::shared_pages(document)->size();
    std::vector<std::uint64_t> pages(count);
    // The edit names no pages, so the removal covers the whole document: four pages give 0, 1, 2,
    // 3.
    for (std::size_t i = 0; i < count; ++i) pages[i] = i;
    auto removed = edit::remove_page_decorations(document, pages,
                                                 static_cast<edit::DecorationKind>(edit.which));
    if (!removed) return fail(Kind::Edit, removed.error().message());
    // Removing nothing counts as a failure, so the user is told and doesn't take it for a finished
    // removal.
    if (*removed == 0) return fail(Kind::Edit, "there is nothing to remove");
    return {};
}

Result flatten(cos::Document& document, edit::CommentScope comments, bool form_fields,
               EditContext& context) {
    // Settled before the fields go: flattening empties /Fields, and the
    // removal report counts the data values no field shows.
    const std::optional<xfa::XfaFormFlags> xfa_flags =
        form_fields ? xfa::xfa_form_flags(document) : std::nullopt;
    // This also runs when only comments are flattened, but then with no flags, since they are read
    // only for form fields. A failure returns before any page is flattened.
    if (Result settled = settle_flattened_xfa(document, xfa_flags, context); !settled) {
        return settled;
    }
    std::vector<std::uint64_t> pages(cos::shared_pages(document)->size());
    // All pages are listed by index from zero; `comments` and `form_fields` decide what is
    // flattened on them.
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = i;
    auto flattened = edit::flatten_pages(document, pages, comments, form_fields);
    if (!flattened) return fail(Kind::Edit, flattened.error().message());
    return {};
}

Result import_data(cos::Document& document, const edits::ImportData& edit, EditContext& context) {
    // The general import, used in three cases: the document is no XFA form, the file is FDF, or
    // its text doesn't look like XFA data. Fields it skipped are reported through the context, as
    // the edit itself still succeeds.
    auto import_as_comments = [&]() -> Result {
        auto imported = xfdf::import_comment_and_form_data(document, *edit.data);
        if (!imported) return fail(Kind::FormData, xfdf::display_form_data_error(imported.error()));
        context.refused_imports = std::move(imported->skipped_fields);
        return {};
    };
    // Without an XFA form the file is not classified at all, so the refusals below apply only to
    // XFA forms.
    if (!xfa::xfa_form_flags(document)) return import_as_comments();
    const std::string_view bytes(reinterpret_cast<const char*>(edit.data->data()),
                                 edit.data->size());
    DataFileKind kind = classify_data_file(bytes);
    if (std::holds_alternative<FdfData>(kind)) return import_as_comments();
    // The classifier has already worded the refusal for the user, so it goes out unchanged as
    // Kind::Message.
    if (const auto* refusal = std::get_if<DataRefusal>(&kind)) {
        return fail(Kind::Message, refusal->message);
    }
    // `std::get` throws if `kind` holds another alternative, so the branches above must deal with
    // all the others. The reference points into `kind`, which therefore has to stay alive and
    // unchanged while `text` is in use.
    const std::string& text = std::get<DataText>(kind).text;
    if (looks_like_xfa_data(text)) {
        // The root name comes from the template; without one the import is called with no name.
        const std::optional<std::string> root_name =
            context.script_session ? context.script_session->root.props.name : std::nullopt;
        auto imported =
            xfa::import_xfa_data_file(document, text, root_name, context.data_write_memo);
        if (!imported) return fail(Kind::FormData, imported.error().message());
        // As with pictures, a successful call may still have written nothing, and the first
        // warning then serves as the reason.
        if (!imported->outcome.written) {
            return fail(Kind::FormData, imported->outcome.warnings.empty()
                                            ? "the XFA data was not written"
                                            : imported->outcome.warnings.front());
        }
        // Kept for the next data write, and only if this one names an object, so an earlier
        // reference isn't lost.
        if (imported->outcome.datasets_ref)
            context.data_write_memo = imported->outcome.datasets_ref;
        // The count is reported as a console line, beside the output of form scripts, because the
        // Result has no room for it.
        context.script_requests.console_lines.push_back(
            fmt::format("Imported XFA data: {} node(s)", imported->element_count));
        // Runs only after the imported data is in the document, since that data is what gets
        // merged into the form.
        merge_form_data(document, context, true);
        return {};
    }
    return import_as_comments();
}

}  // namespace

// `std::visit` needs a handler for each alternative of `edit.kind`, so a new kind of edit doesn't
// compile until a lambda here accepts it. The lambdas spell out their return type because visit
// requires the same one from all of them. On failure the error is returned as it is, and restoring
// the document is left to the caller.
std::expected<void, EngineError> execute_edit(cos::Document& document, const DocumentEdit& edit,
                                              EditContext& context) {
    return std::visit(
        base::Overloaded{
            [&](const edits::RotatePages& rotate) -> Result {
                return organized(organize::rotate_pages(document, rotate.pages, rotate.degrees));
            },
            [&](const edits::MovePages& move) -> Result {
                return organized(organize::move_pages(document, move.pages, move.to));
            },
            [&](const edits::ReversePages& reverse) -> Result {
                return organized(organize::reverse_pages(document, reverse.pages));
            },
            [&](const edits::InsertBlankPage& blank) -> Result {
                return organized(
                    organize::insert_blank_page(document, blank.at, blank.width, blank.height));
            },
            [&](const edits::SetPageBoxes& boxes) -> Result {
                return organized(
                    organize::set_page_boxes(document, boxes.pages, boxes.box, boxes.change));
            },
            [&](const edits::SetPageTransitions& transitions) -> Result {
                return organized(organize::set_page_transitions(
                    document, transitions.pages, transitions.transition, transitions.display_time));
            },
            [&](const edits::SetInfo& info) -> Result {
                return organized(
                    organize::set_document_info_fields(document, info.key, info.value));
            },
            [&](const edits::SetInitialView& view) -> Result {
                return organized(organize::set_initial_view(document, view.view));
            },
            [&](const edits::DeletePages& deletion) -> Result {
                return organized(organize::delete_pages(document, deletion.pages));
            },
            [&](const edits::DuplicatePages& duplicate) -> Result {
                return organized(
                    organize::duplicate_pages(document, duplicate.pages, duplicate.insert_at));
            },
            [&](const edits::ReplacePages& replace) -> Result {
                return replace_pages(document, replace);
            },
            [&](const edits::InsertPagesFrom& insert) -> Result {
                return insert_pages_from(document, insert, context);
            },
            [&](const edits::AddBookmark& add) -> Result {
                return outlined(
                    organize::add_bookmark(document, add.parent, add.index, add.title, add.page));
            },
            [&](const edits::RenameBookmark& rename) -> Result {
                return outlined(organize::rename_bookmark(document, rename.path, rename.title));
            },
            [&](const edits::DeleteBookmark& deletion) -> Result {
                return outlined(organize::delete_bookmark(document, deletion.path));
            },
            [&](const edits::MoveBookmark& move) -> Result {
                return outlined(
                    organize::move_bookmark(document, move.path, move.to_parent, move.index));
            },
            [&](const edits::SetBookmarkDestination& destination) -> Result {
                return outlined(organize::set_bookmark_destination(document, destination.path,
                                                                   destination.page));
            },
            [&](const edits::BookmarksFromStructure&) -> Result {
                // The headings come from the document's tags. As an argument they are collected
                // before the call starts, so they reflect the document as it was before the
                // bookmarks are written.
                return outlined(organize::bookmarks_from_headings(document, "Untitled",
                                                                  a11y::tagged_headings(document)));
            },
            [&](const edits::NumberPages& numbering) -> Result {
                return number_pages(document, numbering);
            },
            [&](const edits::AddComment& comment) -> Result {
                return add_comment(document, comment, context);
            },
            [&](const edits::AddMeasurement& m) -> Result {
                return add_measurement(document, m, context);
            },
            [&](const edits::SetMeasurementScale& scale) -> Result {
                return set_measurement_scale(document, scale);
            },
            [&](const edits::AddLink& link) -> Result { return add_link(document, link); },
            [&](const edits::EditLink& link) -> Result { return edit_link(document, link); },
            [&](const edits::DeleteLink& link) -> Result { return delete_link(document, link); },
            [&](const edits::RemoveAllLinks& links) -> Result {
                return remove_all_links(document, links);
            },
            [&](const edits::CreateLinks& links) -> Result {
                return create_links(document, links);
            },
            [&](const edits::DeleteComment& removal) -> Result {
                return delete_comment(document, removal);
            },
            [&](const edits::SetLocked& lock) -> Result { return set_locked(document, lock); },
            [&](const edits::Reply& answer) -> Result { return reply(document, answer, context); },
            [&](const edits::SetStatus& status) -> Result {
                return set_status(document, status, context);
            },
            [&](const edits::Erase& eraser) -> Result { return erase(document, eraser, context); },
            [&](const edits::AddStamp& stamp) -> Result {
                return add_stamp(document, stamp, context);
            },
            [&](const edits::RecognizeText& recognized) -> Result {
                // The recognized words are turned into a text layer first and then added as page
                // content under the name "OCR".
                return executor_edited(edit::stamp_page_content(
                    document, recognized.page, "OCR", ocr::ocr_text_layer(recognized.words)));
            },
            [&](const edits::ReplaceText& replace) -> Result {
                return replace_text(document, replace, context);
            },
            [&](const edits::EditComment& text) -> Result {
                return edit_text(document, text, context);
            },
            [&](const edits::SetCheckmark& mark) -> Result {
                return set_checkmark(document, mark, context);
            },
            [&](const edits::SetCommentProperties& style) -> Result {
                return set_properties(document, style, context);
            },
            [&](const edits::SetFillColour& fill) -> Result {
                return set_fill(document, fill, context);
            },
            [&](const edits::SetFontSize& size) -> Result {
                return set_font_size(document, size, context);
            },
            [&](const edits::SetNoteProperties& note) -> Result {
                return set_note_properties(document, note, context);
            },
            [&](const edits::MoveComment& move) -> Result {
                return move_comment(document, move, context);
            },
            [&](const edits::ResizeComment& resize) -> Result {
                return resize_comment(document, resize, context);
            },
            [&](const edits::AddText& text) -> Result { return add_text(document, text); },
            [&](const edits::AddImage& image) -> Result { return add_image(document, image); },
            [&](const edits::EditAddedItem& item) -> Result {
                return edit_added_item(document, item);
            },
            [&](const edits::DeleteAddedItem& item) -> Result {
                return delete_added_item(document, item);
            },
            [&](const edits::ReplaceAddedImage& image) -> Result {
                return replace_added_image(document, image);
            },
            [&](const edits::LoadDocumentFont& font) -> Result {
                // No bytes at all are refused by the font checks like any unreadable file.
                const std::span<const std::uint8_t> bytes =
                    font.font ? std::span<const std::uint8_t>(*font.font)
                              : std::span<const std::uint8_t>{};
                return executor_edited(edit::load_document_font(document, font.page, bytes));
            },
            [&](const edits::ImageOperation& image) -> Result {
                return apply_image_operation(document, image);
            },
            [&](const edits::MoveObjects& move) -> Result {
                // The selected objects all move by the same offset, dx and dy.
                return executor_edited(
                    edit::move_objects(document, move.page, move.objects, move.dx, move.dy));
            },
            [&](const edits::ImportData& data) -> Result {
                return import_data(document, data, context);
            },
            [&](const edits::EditLiveText& live) -> Result {
                return executor_edited(
                    edit::apply_live_paragraph_edit(document, live.page, live.region, live.text));
            },
            [&](const edits::EditParagraphText& text) -> Result {
                // Unlike the live edit above, this one can return a note about how the text was
                // written, so it goes through noted_text_edit and not executor_edited.
                return noted_text_edit(edit::edit_paragraph_text(document, text.page,
                                                                 text.paragraph, text.text,
                                                                 text.details),
                                       context);
            },
            [&](const edits::AddHeaderFooter& header) -> Result {
                // The date is taken from the context and not from the system clock, so the same
                // edit run with the same context writes the same date.
                const edit::DecorationDate today{context.today.year, context.today.month,
                                                 context.today.day};
                return executor_edited(edit::add_header_footer(
                    document, header.pages, header.settings, header.update, today));
            },
            [&](const edits::AddWatermark& watermark) -> Result {
                return add_watermark(document, watermark);
            },
            [&](const edits::AddBackground& background) -> Result {
                return add_background(document, background);
            },
            [&](const edits::RemoveDecoration& removal) -> Result {
                return remove_decoration(document, removal);
            },
            [&](const edits::Flatten& flattening) -> Result {
                // The two choices are independent: either comments or form fields can be flattened
                // alone, or both in one pass.
                return flatten(document,
                               flattening.comments ? edit::CommentScope::AllComments
                                                   : edit::CommentScope::NoComments,
                               flattening.form_fields, context);
            },
            [&](const edits::FlattenFillSign&) -> Result {
                // Form fields are off here, so flatten reads no XFA flags and limits itself to the
                // Fill & Sign items.
                return flatten(document, edit::CommentScope::FillSignItems, false, context);
            },
            [&](const edits::ConvertToStaticForm&) -> Result {
                return convert_to_static_form(document, context);
            },
            [&](const edits::ProtectWithPassword& protect) -> Result {
                return protect_with_password(document, protect.protection, context);
            },
            [&](const edits::RemoveSecurity&) -> Result { return remove_security(document); },
            [&](const edits::SaveAsPdfA& pdfa) -> Result {
                // A flag picks between two conformance levels, both of type "b": A-3b when part3
                // is set, otherwise A-2b.
                const auto level =
                    pdfa.part3 ? preflight::PdfaLevel::A3b : preflight::PdfaLevel::A2b;
                auto converted = preflight::run_pdfa_fixup(document, level);
                if (!converted) {
                    // A refusal is logged as well as returned, so the log records failed
                    // conversions beside the successful ones.
                    log_refusal(context.file_name, "Save as PDF/A", converted.error().message());
                    return fail(Kind::Message, converted.error().message());
                }
                log_pdfa_conversion(context.file_name, *converted);
                return {};
            },
            [&](const edits::SetDocumentJavaScript& script) -> Result {
                return formed(forms::set_document_javascript(document, script.name, script.script));
            },
            [&](const edits::FillField& fill) -> Result {
                // The runner goes along because filling one field can set off scripts that change
                // others.
                return formed(forms::fill_field_by_name(document, fill.name, fill.value,
                                                        script_runner(context)));
            },
            [&](const edits::ClearForm& clear) -> Result {
                return formed(forms::reset_fields(document, clear.names));
            },
            [&](const edits::RunJavaScript& run) -> Result {
                return run_javascript(document, run, context);
            },
            [&](const edits::SetPagesTabOrder& order) -> Result {
                return formed(forms::set_pages_tab_order(document, order.pages,
                                                         forms::tab_order_from_byte(order.order)));
            },
            [&](const edits::MoveFieldInTabOrder& move) -> Result {
                // Only a direction of 1 passes true. Any other number, 0 or 2 alike, passes false
                // and is not refused.
                return formed(
                    forms::move_field_in_tab_order(document, move.name, move.direction == 1));
            },
            [&](const edits::AddField& add) -> Result {
                const auto& r = add.rectangle;
                // The corners are passed on in the order x0, y0, x1, y1. Swapping or sorting, if
                // needed, is not done here.
                return formed(forms::create_field(document, add.page, {r.x0, r.y0, r.x1, r.y1},
                                                  add.definition, add.name));
            },
            [&](const edits::DuplicateField& duplicate) -> Result {
                return duplicate_field(document, duplicate);
            },
            [&](const edits::SetFieldImage& image) -> Result {
                return set_field_image(document, image, context);
            },
            [&](const edits::DeleteField& deletion) -> Result {
                return formed(forms::delete_field(document, deletion.name));
            },
            [&](const edits::SetFieldProperties& properties) -> Result {
                return formed(
                    forms::apply_field_properties(document, properties.name, properties.changes));
            },
            [&](const edits::SetFieldScript& script) -> Result {
                return set_field_script(document, script, context);
            },
            [&](const edits::ApplyRedactions& apply) -> Result {
                // A missing page list stays nullopt, while a list that is present becomes a span,
                // so an empty list is not the same as none. The span points into the edit, which
                // outlives this call.
                auto applied = redact::apply_redactions(
                    document, apply.pages ? std::optional(std::span(*apply.pages)) : std::nullopt,
                    xfa_removal_for_redaction());
                if (applied) {
                    // The log has to be written before the next statement, which moves the
                    // removed_whole entries out of the report.
                    log_redactions_applied(context.file_name, *applied);
                    // Appended and not assigned, so when a batch applies redactions more than once
                    // the entries of all runs are kept.
                    std::ranges::move(applied->removed_whole,
                                      std::back_inserter(context.removed_whole));
                    return {};
                }
                const std::string reason = redact::redaction_error_text(applied.error());
                log_refusal(context.file_name, "Apply redactions", reason);
                return fail(Kind::Redaction, reason);
            },
            [&](const edits::RemoveRedactionMarks&) -> Result {
                auto removed = redact::remove_redaction_marks(document, std::nullopt);
                if (removed) return {};
                return fail(Kind::Redaction, redact::redaction_error_text(removed.error()));
            },
            [&](const edits::RemoveHiddenInformation& remove) -> Result {
                return remove_hidden_information(document, remove.kinds, context);
            },
            [&](const edits::SanitizeDocument&) -> Result {
                // Works on the document itself, with no list of kinds. Any error is a refusal, as
                // there is no separate branch for NoMarks like the one in
                // remove_hidden_information.
                auto sanitized = redact::sanitize_all_kinds(document);
                if (sanitized) {
                    log_hidden_information_removed(context.file_name, *sanitized);
                    return {};
                }
                const std::string reason = redact::redaction_error_text(sanitized.error());
                log_refusal(context.file_name, "Sanitize", reason);
                return fail(Kind::Redaction, reason);
            },
            [&](const edits::Batch& batch) -> Result {
                // The parts run in order on the same document and context, so each sees the
                // changes of those before it. The first failure ends the batch: if the second of
                // three fails, the third doesn't run and the changes of the first stay in
                // `document`. An empty batch succeeds, and a batch inside a batch recurses.
                for (const DocumentEdit& sub : batch.edits) {
                    if (auto done = execute_edit(document, sub, context); !done) return done;
                }
                return {};
            },
            [&](const edits::DetectFormFields& detect) -> Result {
                return detect_form_fields(document, detect, context);
            },
            [&](const TagEditKind auto& tag_edit) -> Result {
                // A constrained generic lambda that takes each alternative satisfying TagEditKind.
                // A new tag edit covered by the concept reaches apply_tag_edit without a lambda of
                // its own here.
                return apply_tag_edit(document, tag_edit);
            },
            [&](const edits::RunFormScript& run) -> Result {
                // Gets the whole context, because a script run both reads from it, for example the
                // date and focus, and leaves its requests there.
                return run_form_script(document, run, context);
            },
        },
        edit.kind);
}

}  // namespace ts::engine
