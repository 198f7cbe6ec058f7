/*
 * Converts a document toward PDF/A in place and reports each kind of change. run_pdfa_fixup edits
 * a local copy of the catalog first and stores it once, then works through the pages and the
 * remaining objects, and finally runs the check on the result. The pages must come before
 * fix_objects, which looks them up by reference. Objects are changed by copying their dictionary,
 * editing the copy and storing it under the same number. The PDF/A identification is written last,
 * and only when its absence is all the check can still complain of.
 */
#include "preflight/pdfa_fixup.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "cos/page_tree.hpp"
#include "cos/protection.hpp"
#include "cos/stream.hpp"
#include "preflight/device_colour.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/forbidden_action.hpp"
#include "preflight/pdfa_check.hpp"
#include "preflight/pdfa_fixup_steps.hpp"
#include "preflight/srgb_profile.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::preflight {
namespace {

using Report = std::vector<std::string>;

void remove_document_actions(cos::Dictionary& catalog, Report& report) {
    if (cos::dict_remove(catalog, "AA"))
        report.emplace_back("Removed the document's additional actions");
}

void remove_open_action(const cos::Document& document, cos::Dictionary& catalog, Report& report) {
    const cos::Object* open = cos::dict_get(catalog, "OpenAction");
    if (open == nullptr) return;
    // A destination array, an allowed action and a dangling reference stay.
    if (cos::resolve_object(document, *open)->as_dict() == nullptr) return;
    if (!is_forbidden_action(document, *open)) return;
    // `open` points into the catalog's entry, so it must not be used after this removal.
    cos::dict_remove(catalog, "OpenAction");
    report.emplace_back("Removed the open action");
}

void remove_document_javascript(const cos::Document& document, cos::Dictionary& catalog,
                                Report& report) {
    const cos::Object* names = cos::dict_get(catalog, "Names");
    if (names == nullptr) return;
    std::optional<cos::Dictionary> copy = cos::resolve_dict(document, *names);
    // The edit is made on a copy, and the catalog changes only if the key was there. Otherwise
    // /Names keeps its reference to the shared dictionary.
    if (!copy || !cos::dict_remove(*copy, "JavaScript")) return;
    // A direct copy: the indirect names dictionary may be shared.
    cos::dict_set(catalog, "Names", cos::Object(std::move(*copy)));
    report.emplace_back("Removed document-level JavaScript");
}

// An indirect form is stored back into the document here, and the catalog keeps its reference. A
// direct form lives inside the catalog copy, so its change reaches the document only when the
// caller writes the catalog.
cos::PdfResult<void> clear_need_appearances(cos::Document& document, cos::Dictionary& catalog,
                                            Report& report) {
    const cos::Object* form = cos::dict_get(catalog, "AcroForm");
    if (form == nullptr) return {};
    bool removed = false;
    if (const cos::Reference* reference = form->as_ref()) {
        auto object = editable_object(document, *reference);
        // A reference to something that is no dictionary ends the conversion, whereas a direct
        // value that is no dictionary is passed over.
        if (!object) return std::unexpected(object.error());
        // The dereference relies on editable_object having refused objects without a dictionary.
        cos::Dictionary copy = *dictionary_of(**object);
        removed = cos::dict_remove(copy, "NeedAppearances").has_value();
        cos::set_object(document, reference->number, reference->generation,
                        with_dictionary(**object, std::move(copy)));
    } else if (const cos::Dictionary* direct = form->as_dict()) {
        cos::Dictionary copy = *direct;
        removed = cos::dict_remove(copy, "NeedAppearances").has_value();
        if (removed) cos::dict_set(catalog, "AcroForm", cos::Object(std::move(copy)));
    }
    if (removed) report.emplace_back("Cleared NeedAppearances");
    return {};
}

cos::Dictionary srgb_output_intent(std::uint32_t profile_number) {
    const cos::PdfString condition = cos::text_string_object("sRGB IEC61966-2.1");
    cos::Dictionary intent;
    cos::dict_set(intent, "Type", cos::Object::name("OutputIntent"));
    // Despite its digit, this subtype is also the one that PDF/A-2 and PDF/A-3 use.
    cos::dict_set(intent, "S", cos::Object::name("GTS_PDFA1"));
    cos::dict_set(intent, "OutputConditionIdentifier", cos::Object(condition));
    cos::dict_set(intent, "Info", cos::Object(condition));
    cos::dict_set(intent, "DestOutputProfile", cos::Object(cos::Reference{profile_number, 0}));
    return intent;
}

// Only where no PDF/A intent is given and nothing draws in DeviceCMYK, which
// an sRGB intent would not cover.
void add_output_intent(cos::Document& document, cos::Dictionary& catalog, Report& report) {
    // This reads the stored catalog, not the copy being edited. That works because the steps
    // before this one leave /OutputIntents alone. Any result other than Absent leaves the intents
    // as they are.
    if (pdfa_output_intent(document).kind != OutputIntentProfile::Kind::Absent) return;
    if (scan_device_colour(document, collect_objects(document)).cmyk) return;
    cos::Dictionary profile_dict;
    // N is the number of colour components of the profile, three for RGB.
    cos::dict_set(profile_dict, "N", cos::Object::integer(3));
    const cos::Bytes profile = build_srgb_profile();
    const std::uint32_t profile_number = cos::add_object(
        document, cos::Object(cos::new_flate_stream(std::move(profile_dict), profile)));
    // Existing intents of other kinds are kept, with the new one after them. An entry that doesn't
    // resolve to an array is replaced by an array holding just the new intent.
    cos::Array intents;
    if (const cos::Object* entry = cos::dict_get(catalog, "OutputIntents")) {
        const cos::SharedObject old = cos::resolve_object(document, *entry);
        if (const cos::Array* array = old->as_array()) intents = *array;
    }
    intents.emplace_back(srgb_output_intent(profile_number));
    cos::dict_set(catalog, "OutputIntents", cos::Object(std::move(intents)));
    report.emplace_back("Added an sRGB output intent");
}

// New metadata from the document information, identifying the file as
// `level` only when given.
void write_metadata(cos::Document& document, cos::Dictionary& catalog,
                    std::optional<PdfaLevel> level) {
    // Each call adds a new stream object and points the given catalog at it; the caller still has
    // to store that catalog. In a run that ends with identification this happens twice, and the
    // catalog then refers to the second packet.
    const std::string packet = build_pdfa_xmp(document, level);
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Metadata"));
    cos::dict_set(dict, "Subtype", cos::Object::name("XML"));
    const std::uint32_t number = cos::add_object(
        document,
        cos::Object(cos::new_stream(std::move(dict), cos::Bytes(packet.begin(), packet.end()))));
    cos::dict_set(catalog, "Metadata", cos::Object(cos::Reference{number, 0}));
}

// Whether all that the check still finds is the missing identification.
bool only_unidentified(const std::vector<PdfaFinding>& findings) {
    // all_of is true for an empty list too, so a file without findings is also identified. The
    // template is compared because it stays the same whatever argument a message was filled with.
    return std::ranges::all_of(findings, [](const PdfaFinding& finding) {
        return finding.template_text == kUnidentifiedTemplate;
    });
}

cos::PdfResult<void> write_catalog(cos::Document& document, const cos::Reference& root,
                                   cos::Dictionary catalog) {
    auto object = editable_object(document, root);
    if (!object) return std::unexpected(object.error());
    // Storing under the root's own number and generation keeps the trailer's /Root valid.
    cos::set_object(document, root.number, root.generation,
                    with_dictionary(**object, std::move(catalog)));
    return {};
}

cos::PdfResult<void> remove_page_actions(cos::Document& document, FixupCounts& counts) {
    // Every page is stored again, and later steps find pages by reference:
    // a page written into /Kids is given an object of its own first.
    cos::give_direct_pages_objects(document);
    // The pages are collected after the step above, so each entry has a reference under which it
    // can be stored.
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const cos::Reference reference{page.number, page.generation};
        auto object = editable_object(document, reference);
        if (!object) return std::unexpected(object.error());
        cos::Dictionary dict = *dictionary_of(**object);
        if (cos::dict_remove(dict, "AA")) counts.actions += 1;
        cos::set_object(document, reference.number, reference.generation,
                        with_dictionary(**object, std::move(dict)));
    }
    return {};
}

// Must run after fix_objects, which resolves an annotation's /A to judge it and would find null
// there if the action were already gone. This pass reaches action objects that hang from other
// places; references left to them then read as null.
void null_forbidden_action_objects(cos::Document& document, FixupCounts& counts) {
    for (const auto& [reference, object] : collect_objects(document)) {
        const cos::Dictionary* dict = object->as_dict();
        if (dict == nullptr || !forbidden_action_object(*dict)) continue;
        cos::set_object(document, reference.number, reference.generation, cos::Object::null());
        counts.actions += 1;
    }
}

void add_count_lines(const FixupCounts& counts, Report& report) {
    const std::pair<std::uint64_t, std::string_view> lines[] = {
        {counts.actions, "removed forbidden or additional actions"},
        {counts.printable, "set annotations to print and show"},
        {counts.images, "cleared image interpolation and alternates"},
        {counts.multimedia, "removed multimedia annotations"},
        {counts.embedded_files, "marked embedded files' relationship"},
    };
    // Steps that changed nothing give no line. A count of 3 multimedia annotations becomes "3:
    // removed multimedia annotations".
    for (const auto& [count, text] : lines) {
        if (count != 0) report.push_back(fmt::format("{}: {}", count, text));
    }
}

}  // namespace

// Puts an edited dictionary back in the form the object had. A stream is copied with its data and
// only its dictionary is replaced; storing the bare dictionary would lose the data.
cos::Object with_dictionary(const cos::Object& object, cos::Dictionary dict) {
    if (const cos::Stream* stream = object.as_stream()) {
        cos::Stream copy = *stream;
        copy.dict = std::move(dict);
        return cos::Object(std::move(copy));
    }
    return cos::Object(std::move(dict));
}

// Fetches an object that is about to be changed and guarantees that dictionary_of gives non-null
// for it. Callers don't edit the shared object itself: they copy its dictionary and store a new
// object.
cos::PdfResult<cos::SharedObject> editable_object(const cos::Document& document,
                                                  const cos::Reference& reference) {
    cos::SharedObject object = cos::get_object(document, reference.number);
    if (dictionary_of(*object) == nullptr) {
        return std::unexpected(cos::PdfError::not_dictionary(reference));
    }
    return object;
}

cos::PdfResult<PdfaFixupResult> run_pdfa_fixup(cos::Document& document, PdfaLevel level) {
    PdfaFixupResult result;
    Report& report = result.report;
    // Decryption comes first, before any step reads or replaces objects. The root entry is looked
    // up only afterwards, as it points into the trailer that this may change.
    if (cos::dict_contains(document.trailer, "Encrypt")) {
        cos::remove_encryption(document);
        report.emplace_back("Removed encryption");
    }
    const cos::Object* root_entry = cos::dict_get(document.trailer, "Root");
    if (root_entry == nullptr || root_entry->as_ref() == nullptr) {
        return std::unexpected(cos::PdfError::syntax("no catalog", 0));
    }
    const cos::Reference root = *root_entry->as_ref();
    // A copy: the steps down to write_catalog change only this, and the document doesn't see those
    // changes until it is stored.
    cos::Dictionary catalog = read_catalog(document);
    remove_document_actions(catalog, report);
    remove_open_action(document, catalog, report);
    remove_document_javascript(document, catalog, report);
    if (auto cleared = clear_need_appearances(document, catalog, report); !cleared) {
        return std::unexpected(cleared.error());
    }
    add_output_intent(document, catalog, report);
    // The identification waits for the check of the converted file: a
    // file that does not conform must not claim to.
    write_metadata(document, catalog, std::nullopt);
    if (auto written = write_catalog(document, root, std::move(catalog)); !written) {
        return std::unexpected(written.error());
    }
    // One set of counts runs through the three object passes, so actions removed from pages,
    // annotations and action objects end up in a single report line.
    FixupCounts counts;
    if (auto removed = remove_page_actions(document, counts); !removed) {
        return std::unexpected(removed.error());
    }
    if (auto fixed = fix_objects(document, level, counts); !fixed) {
        return std::unexpected(fixed.error());
    }
    null_forbidden_action_objects(document, counts);
    add_count_lines(counts, report);
    result.findings = check_pdfa(document, level);
    if (only_unidentified(result.findings)) {
        // The earlier copy was moved into write_catalog, so the catalog is read afresh from the
        // document.
        cos::Dictionary identified = read_catalog(document);
        write_metadata(document, identified, level);
        if (auto written = write_catalog(document, root, std::move(identified)); !written) {
            return std::unexpected(written.error());
        }
        report.push_back(
            fmt::format("Identified the file as {} in its XMP metadata", pdfa_level_label(level)));
        // The first findings may still list the missing identification, so the check runs again on
        // the identified file and its result replaces them.
        result.findings = check_pdfa(document, level);
    }
    // An update appended to the file would keep its first revision, damage
    // and claims included.
    document.rewrite_required = true;
    return result;
}

}  // namespace ts::preflight
