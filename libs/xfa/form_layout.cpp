/*
 * Turns an XFA template and its data into pages and fields written into the document. Both entry
 * points read the packets, paginate with the stored overrides applied, and hand the result to
 * write_pages. The first layout parses the template from the packets and refuses a document that
 * needs none; a new layout takes the caller's template and first removes the fields of the earlier
 * layout. The document is changed only after pagination has given at least one page.
 */
#include "xfa/form_layout.hpp"

#include <unordered_map>

#include "base/white_space.hpp"
#include "cos/object_dictionary.hpp"
#include "xfa/acroform_store.hpp"
#include "xfa/datasets.hpp"
#include "xfa/form_access.hpp"
#include "xfa/overrides.hpp"
#include "xfa/packets.hpp"
#include "xfa/page_writer.hpp"
#include "xfa/pagination.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/xdp_packets.hpp"

namespace ts::xfa {

namespace {

XfaError no_pages() {
    return XfaError(XfaError::TemplateUnreadable{"the template laid out to no pages"});
}

// Folds the two ways of having no packets into one error channel: a read failure keeps its own
// error, and a document without packets becomes NotXfa.
std::expected<XfaPackets, XfaError> packets_of(const cos::Document& document) {
    auto packets = read_xfa_packets(document);
    if (!packets) return std::unexpected(std::move(packets.error()));
    if (!*packets) return std::unexpected(XfaError(XfaError::NotXfa{}));
    return std::move(**packets);
}

// Equal warnings in a row are shown once.
std::vector<std::string> without_repeats(std::vector<std::string> warnings) {
    // Only neighbours are merged: A, A, B, A becomes A, B, A, so the order of events stays
    // readable.
    warnings.erase(std::unique(warnings.begin(), warnings.end()), warnings.end());
    return warnings;
}

std::expected<XfaLayoutInfo, XfaError> write_pages(cos::Document& document, LaidOutForm laid_out,
                                                   std::uint64_t xdp_bytes) {
    std::expected<XfaLayoutInfo, XfaError> written =
        write_xfa_layout(document, laid_out.pages, std::move(laid_out.text_faces));
    if (!written) return written;
    // Layout warnings come before those of the page writer, and repeats are removed after joining,
    // so an equal pair across the seam is merged too. This changes the returned info, not the
    // record already written.
    std::vector<std::string> warnings = std::move(laid_out.warnings);
    warnings.insert(warnings.end(), written->warnings.begin(), written->warnings.end());
    written->warnings = without_repeats(std::move(warnings));
    written->xdp_bytes = xdp_bytes;
    return written;
}

// A full name with the steps of unnamed containers ("#subform[0]") left
// out, as the layout's SOM paths name fields.
std::string without_unnamed_steps(std::string_view name) {
    // Traced for "form1[0].#subform[0].Name[0]": the first step is kept, the second is skipped for
    // its "#", and the third is joined with a dot, which gives "form1[0].Name[0]".
    std::string path;
    while (!name.empty()) {
        const std::size_t dot = name.find('.');
        const std::string_view step = name.substr(0, dot);
        // After the last step the rest becomes empty, which ends the loop.
        name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
        if (step.starts_with('#')) continue;
        if (!path.empty()) path += '.';
        path += step;
    }
    return path;
}

// Without readable data, a text or choice field shows what the form's own
// AcroForm field of its SOM path holds.
void take_acroform_values(const cos::Document& document, LaidOutForm& laid_out) {
    std::unordered_map<std::string, std::string> by_path;
    // The map returned by the call lives until the loop ends, so its values can be moved out. If
    // two names shorten to the same path, the entry already present stays.
    for (auto& [name, value] : acroform_field_values(document))
        by_path.emplace(without_unnamed_steps(name), std::move(value));
    if (by_path.empty()) return;
    for (LaidOutPage& page : laid_out.pages) {
        for (PageItem& item : page.items) {
            auto* field = std::get_if<page_item::Field>(&item);
            // Items that are not fields, fields without a box and fields that already have a value
            // are left alone, so a value set by the template is not replaced.
            if (field == nullptr || !field->box || field->box->value) continue;
            FieldBox& box = *field->box;
            // Check boxes and other kinds are passed over, even if an AcroForm field of their path
            // has a value.
            if (!std::holds_alternative<field_kind::Text>(box.kind) &&
                !std::holds_alternative<field_kind::Choice>(box.kind))
                continue;
            if (const auto found = by_path.find(box.som_path); found != by_path.end())
                box.value = found->second;
        }
    }
}

// A template with the stored presence and access changes, paginated. When
// the form's data cannot be read, its AcroForm values stand in.
std::expected<LaidOutForm, XfaError> paginate(const cos::Document& document,
                                              const XfaTemplate& form_template,
                                              std::string_view xdp_text) {
    const std::optional<XfaDataNode> data = parse_xfa_datasets(xdp_text);
    // The overrides go into a separate template, so the caller's own is not modified.
    const XfaTemplate applied = apply_xfa_overrides(form_template, read_xfa_overrides(document));
    std::expected<LaidOutForm, XfaError> laid_out =
        lay_out_xfa_pages(applied, data ? &*data : nullptr);
    // Missing data alone is not enough: the packets must also hold a datasets packet. A form that
    // came without one keeps its fields as the template left them.
    if (laid_out && !data && xdp_packet_text(xdp_text, "datasets"))
        take_acroform_values(document, *laid_out);
    return laid_out;
}

// An entry written directly into /Fields is not a reference and so counts as the document's own.
bool made_by_a_layout(const cos::Document& document, const cos::Object& item) {
    const cos::Reference* ref = item.as_ref();
    if (ref == nullptr) return false;
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* dict = cos::dictionary_of(*object);
    return dict != nullptr && cos::dict_contains(*dict, "TSSom");
}

// /Fields without the fields an earlier layout made (those with /TSSom).
std::expected<void, XfaError> drop_laid_out_fields(cos::Document& document) {
    std::optional<AcroFormRef> form = acroform_dictionary(document);
    if (!form) return {};
    // Filled in the old order, so the document's own fields keep their places. Only the top
    // entries of /Fields are tested; kids stay with their parent.
    cos::Array kept;
    if (const cos::Object* fields = cos::dict_get(form->dictionary, "Fields")) {
        const cos::SharedObject items = cos::resolve_object(document, *fields);
        if (const cos::Array* array = items->as_array()) {
            for (const cos::Object& item : *array) {
                if (!made_by_a_layout(document, item)) kept.push_back(item);
            }
        }
    }
    // Set even when nothing was listed, so the form has a /Fields array afterwards.
    cos::dict_set(form->dictionary, "Fields", std::move(kept));
    // acroform_dictionary gave a copy, so the change has to be stored: under the form's own number
    // and generation when it is indirect, otherwise inside the catalog.
    if (form->indirect) {
        cos::set_object(document, form->reference.number, form->reference.generation,
                        cos::Object(std::move(form->dictionary)));
        return {};
    }
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(document.trailer);
    if (!catalog) return {};
    if (auto stored = store_acroform_in_catalog(document, *catalog, std::move(form->dictionary));
        !stored)
        return std::unexpected(XfaError(XfaError::Pdf{std::move(stored.error())}));
    return {};
}

}  // namespace

bool should_lay_out_xfa(const cos::Document& document) {
    // A readable layout record settles the answer before the packets are read. Packets that cannot
    // be read give false, just like a document without them.
    if (read_xfa_layout_warnings(document)) return false;
    const auto packets = read_xfa_packets(document);
    if (!packets || !*packets) return false;
    return (*packets)->needs_rendering || !(*packets)->has_fields;
}

std::expected<XfaLayoutInfo, XfaError> lay_out_xfa_form(cos::Document& document) {
    // A finished layout leaves its record in the document, so a second call ends here with NotXfa.
    if (!should_lay_out_xfa(document)) return std::unexpected(XfaError(XfaError::NotXfa{}));
    std::expected<XfaPackets, XfaError> packets = packets_of(document);
    if (!packets) return std::unexpected(std::move(packets.error()));
    if (base::trim_white_space(packets->xdp_text).empty()) {
        return std::unexpected(
            XfaError(XfaError::TemplateUnreadable{"the XFA packets hold no template"}));
    }
    std::expected<XfaTemplate, XfaError> parsed = parse_xfa_template(packets->xdp_text);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    std::expected<LaidOutForm, XfaError> laid_out = paginate(document, *parsed, packets->xdp_text);
    if (!laid_out) return std::unexpected(std::move(laid_out.error()));
    // The parser ran first, so its warnings go in front of those from pagination.
    laid_out->warnings.insert(laid_out->warnings.begin(), parsed->warnings.begin(),
                              parsed->warnings.end());
    // Checked before anything is written, so a template without pages leaves the document as it
    // was.
    if (laid_out->pages.empty()) return std::unexpected(no_pages());
    return write_pages(document, std::move(*laid_out), packets->xdp_text.size());
}

// Has no test for an earlier layout, so it also works on a form that was not laid out yet.
// Warnings held by the given template are not added to the result.
std::expected<XfaLayoutInfo, XfaError> relayout_xfa_form(cos::Document& document,
                                                         const XfaTemplate& form_template) {
    std::expected<XfaPackets, XfaError> packets = packets_of(document);
    if (!packets) return std::unexpected(std::move(packets.error()));
    std::expected<LaidOutForm, XfaError> laid_out =
        paginate(document, form_template, packets->xdp_text);
    if (!laid_out) return std::unexpected(std::move(laid_out.error()));
    if (laid_out->pages.empty()) return std::unexpected(no_pages());
    // The order matters. After pagination, a failed layout still has its old fields; before
    // writing, the new fields, which carry /TSSom as well, are not dropped with the old ones.
    if (auto dropped = drop_laid_out_fields(document); !dropped)
        return std::unexpected(std::move(dropped.error()));
    return write_pages(document, std::move(*laid_out), packets->xdp_text.size());
}

}  // namespace ts::xfa
