/*
 * Builds one record for each signature field it reaches, then adds records for document timestamps
 * that no field refers to. A field's dictionary is found in the current document, but what the
 * signature says of itself is read from the version it signed, once both are seen to carry the
 * same byte range. Fields are checked in the order of their signed starts and listed in the form's
 * order. The cache, the revocation data and the page tree are handed to the checks through one
 * ValidationInputs. Cancellation is looked at between signatures and leaves a shorter list.
 */
#include "sign/verify_signatures.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "annot/comment_model.hpp"
#include "base/cancel_scope.hpp"
#include "cos/object_dictionary.hpp"
#include "sign/byte_range.hpp"
#include "sign/change_helpers.hpp"
#include "sign/document_timestamp.hpp"
#include "sign/signature_checks.hpp"
#include "sign/signature_fields.hpp"
#include "sign/validation_cache.hpp"

namespace ts::sign {

namespace {

using PageMap = std::unordered_map<ObjectId, std::uint32_t, ObjectIdHash>;

// Maps annotation ids to zero-based page indices. An annotation listed on several pages gets the
// last of them, since a later entry replaces an earlier one.
PageMap page_map(const cos::Document& document, const std::vector<cos::Reference>& pages) {
    PageMap map;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const cos::SharedObject page = cos::get_object(document, pages[i].number);
        const cos::Dictionary* dict = dictionary_of(*page);
        for (const ObjectId& id :
             reference_list(dict ? cos::dict_get(*dict, "Annots") : nullptr, document)) {
            map.insert_or_assign(id, static_cast<std::uint32_t>(i));
        }
    }
    return map;
}

// The page whose /Annots lists the widget takes precedence over the widget's own /P. A direct
// widget has no id to look up, so /P is its one way to a page; a /P that names no listed page
// gives no index.
std::optional<std::uint32_t> page_of(const SignatureWidget& widget, const PageMap& map,
                                     const std::vector<cos::Reference>& pages) {
    if (widget.indirect) {
        if (const auto found = map.find(widget.id); found != map.end()) return found->second;
    }
    if (const std::optional<cos::Reference> p = cos::dict_get_ref(widget.dictionary, "P")) {
        const auto at = std::ranges::find(pages, *p);
        if (at != pages.end()) return static_cast<std::uint32_t>(at - pages.begin());
    }
    return std::nullopt;
}

// The certification level, held within 1 to 3: 0 becomes 1, 7 becomes 3 and 2.0 is read as 2. A
// missing value, a non-number or a fraction such as 1.5 gives 2, the default the PDF standard
// sets.
std::uint8_t permission_level(const cos::Object* p) {
    if (!p) return 2;
    if (const auto* i = p->as_int())
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*i, 1, 3));
    if (const auto* r = p->as_real()) {
        // Infinity equals its own truncation, so without the finite test it would be clamped to 3
        // instead of falling back to 2.
        if (std::isfinite(*r) && std::trunc(*r) == *r) {
            return static_cast<std::uint8_t>(std::clamp(*r, 1.0, 3.0));
        }
    }
    return 2;
}

// The first /Reference entry with /TransformMethod /DocMDP.
void read_certification(const cos::Document& document, const cos::Dictionary& dictionary,
                        SignatureInfo& record) {
    const cos::Object* references = cos::dict_get(dictionary, "Reference");
    if (!references) return;
    const cos::SharedObject array = cos::resolve_object(document, *references);
    const auto* elements = array->as_array();
    if (!elements) return;
    for (const cos::Object& element : *elements) {
        const std::optional<cos::Dictionary> reference = cos::resolve_dict(document, element);
        if (!reference || cos::dict_get_name(*reference, "TransformMethod") != "DocMDP") continue;
        // Set before the parameters are read, so an entry without /TransformParams still counts as
        // a certification, at level 2.
        record.certification = true;
        const cos::Object* params = cos::dict_get(*reference, "TransformParams");
        const std::optional<cos::Dictionary> params_dict =
            params ? cos::resolve_dict(document, *params) : std::nullopt;
        // /P may be a reference, so it is resolved first; a null pointer here makes
        // permission_level choose its default.
        const cos::SharedObject p =
            params_dict && cos::dict_get(*params_dict, "P")
                ? cos::resolve_object(document, *cos::dict_get(*params_dict, "P"))
                : nullptr;
        record.mdp_permission = permission_level(p.get());
        return;
    }
}

// The field's signature dictionary as the signed version holds it.
std::optional<cos::Dictionary> signed_signature_dictionary(const cos::Document& signed_version,
                                                           const SignatureField& field) {
    // An indirect field is read again by its number in the signed version, and its value is taken
    // from there. A direct field has no number, so the reference in /V leads to the dictionary; if
    // /V is no reference, nothing is returned and field_record reports a byte-range mismatch.
    if (field.indirect) {
        const cos::SharedObject object = cos::get_object(signed_version, field.id.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        return dict ? field_value_dictionary(signed_version, *dict) : std::nullopt;
    }
    if (const std::optional<cos::Reference> value = cos::dict_get_ref(field.dictionary, "V")) {
        const cos::SharedObject object = cos::get_object(signed_version, value->number);
        if (const cos::Dictionary* dict = dictionary_of(*object)) return *dict;
    }
    return std::nullopt;
}

// Shows that the dictionary found now and the one in the signed version describe the same
// signature. A range missing on either side is no match.
bool same_byte_range(const cos::Document& current, const cos::Dictionary& now,
                     const cos::Document& signed_version, const cos::Dictionary& then) {
    const auto numbers = dict_number_array(current, now, "ByteRange");
    return numbers && numbers == dict_number_array(signed_version, then, "ByteRange");
}

// Fills the record in stages: place on the page, the signed version's dictionary, then either the
// timestamp check or the signer's texts and the signature check. An unsigned field returns after
// the first stage.
SignatureInfo field_record(const ValidationInputs& inputs, const SignatureField& field,
                           const PageMap& map, const std::vector<cos::Reference>& pages) {
    SignatureInfo record;
    record.field_name = field.name;
    if (!field.widgets.empty()) {
        // A field with several widgets is placed by its first one.
        const SignatureWidget& widget = field.widgets.front();
        record.page_index = page_of(widget, map, pages);
        const auto numbers = dict_number_array(inputs.document, widget.dictionary, "Rect");
        if (numbers && numbers->size() == 4) {
            record.rect =
                normalized_rect({(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]});
            record.visible = rect_visible(*record.rect);
        }
    }
    std::optional<cos::Dictionary> dictionary =
        field_value_dictionary(inputs.document, field.dictionary);
    record.is_signed = dictionary.has_value();
    if (!dictionary) return record;
    // What a signature says of itself (its level, texts and format) is read
    // from the version it signed; a later update may not rewrite it.
    std::optional<cos::Document> signed_version;
    if (const auto range = read_signed_range(inputs.document, *dictionary, inputs.file)) {
        signed_version = cached_signed_version(inputs.cache, inputs.document, inputs.file, range->e,
                                               inputs.file_owner);
    }
    if (signed_version) {
        std::optional<cos::Dictionary> as_signed =
            signed_signature_dictionary(*signed_version, field);
        if (!as_signed ||
            !same_byte_range(inputs.document, *dictionary, *signed_version, *as_signed)) {
            mark_failed(record,
                        plain_message("The signature's byte range does not match the file."));
            // Returns before the texts are read, so the record shows no name, reason or date from
            // a dictionary that did not match.
            return record;
        }
        // From here the dictionary belongs to the signed version, and its references have to be
        // resolved there, through source.
        dictionary = std::move(as_signed);
    }
    // Without a loadable signed version the dictionary is still the current document's, so its
    // references resolve there.
    const cos::Document& source = signed_version ? *signed_version : inputs.document;
    // A document timestamp carries no signer's texts or certification to read, so it takes its own
    // check and returns.
    if (is_document_timestamp_dict(*dictionary)) {
        record.subfilter = "ETSI.RFC3161";
        record.is_document_timestamp = true;
        record.has_timestamp_token = true;
        verify_document_timestamps(inputs, *dictionary, record);
        return record;
    }
    record.signing_time_text = dict_text_value(source, *dictionary, "M");
    record.reason = dict_text_value(source, *dictionary, "Reason");
    record.location = dict_text_value(source, *dictionary, "Location");
    record.contact_info = dict_text_value(source, *dictionary, "ContactInfo");
    if (const auto subfilter = cos::dict_get_name(*dictionary, "SubFilter")) {
        // The prefix is the UTF-8 byte order mark, which makes decode_text_string take the name's
        // bytes as UTF-8.
        record.subfilter =
            cos::decode_text_string(std::string("\xEF\xBB\xBF") + std::string(*subfilter));
    }
    record.signed_by = dict_text_value(source, *dictionary, "Name");
    read_certification(source, *dictionary, record);
    check_signature_dictionary(inputs, *dictionary, record);
    return record;
}

// The fields' indices, those whose signed start is shorter first. Every
// signed range starts at the file's first byte, so each digest then goes on
// from the state the one before kept, whatever order the form lists them in.
std::vector<std::size_t> shortest_signed_start_first(const ValidationInputs& inputs,
                                                     const std::vector<SignatureField>& fields) {
    // Only an order: a range the check refuses may sort anywhere.
    std::vector<std::pair<double, std::size_t>> starts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Unsigned fields and those without four numbers keep 0 and sort to the front.
        double start = 0;
        if (const auto dictionary = field_value_dictionary(inputs.document, fields[i].dictionary)) {
            const auto numbers = dict_number_array(inputs.document, *dictionary, "ByteRange");
            // A NaN has no place in an ordering and would break the sort's precondition.
            if (numbers && numbers->size() == 4 && std::isfinite((*numbers)[1]))
                start = (*numbers)[1];
        }
        starts.emplace_back(start, i);
    }
    // Equal starts are ordered by index. Starts of 900, 300 and 300 for fields 0, 1 and 2 give the
    // order 1, 2, 0.
    std::ranges::sort(starts);
    std::vector<std::size_t> order;
    for (const auto& [start, index] : starts) order.push_back(index);
    return order;
}

}  // namespace

// The file pointer is dereferenced at once, so it must not be null.
std::vector<SignatureInfo> verify_signatures(const cos::Document& document,
                                             const cos::SharedBytes& file,
                                             std::span<const Certificate> trusted,
                                             SignatureValidationCache& cache) {
    RevocationData revocation;
    std::optional<CurrentPageTree> current_tree;
    const ValidationInputs inputs{document, *file, file, trusted, cache, revocation, current_tree};
    const std::vector<SignatureField> fields = list_signature_fields(document);
    // Pages are mapped only for fields to place: the map reads every
    // annotation listing of every page.
    std::vector<cos::Reference> pages;
    if (!fields.empty()) {
        // If the pages cannot be listed, the vector stays empty: the fields are still validated,
        // but their records have no page index.
        if (const auto listed = annot::page_object_ids(document)) pages = *listed;
    }
    const PageMap map = fields.empty() ? PageMap{} : page_map(document, pages);

    // Dictionaries that a field holds by reference. The timestamp search finds objects without
    // regard to fields, so these are skipped below to avoid listing a timestamp twice.
    ObjectIdSet referenced;
    for (const SignatureField& field : fields) {
        if (const auto value = cos::dict_get_ref(field.dictionary, "V")) referenced.insert(*value);
    }
    // Checked in the order of their signed starts, listed in the form's.
    std::vector<std::optional<SignatureInfo>> by_field(fields.size());
    for (const std::size_t index : shortest_signed_start_first(inputs, fields)) {
        // A cancelled check drops its records, so it stops before the next
        // signature (and inside a digest of the file, keeping what it hashed).
        if (base::cancel_requested()) break;
        by_field[index] = field_record(inputs, fields[index], map, pages);
    }
    // Walking the slots restores the form's order. A slot is empty when cancellation came before
    // its field.
    std::vector<SignatureInfo> records;
    for (std::optional<SignatureInfo>& record : by_field) {
        if (record) records.push_back(std::move(*record));
    }
    if (base::cancel_requested()) return records;

    const std::vector<cos::Reference> timestamps = find_document_timestamps(document, cache);
    if (timestamps.empty()) return records;
    // Made after the check for an empty list, so a document without such timestamps is not cloned.
    cos::DocumentCopy copy = cos::clone_document(document);
    for (const cos::Reference& found : timestamps) {
        if (base::cancel_requested()) return records;
        // The set is keyed by number and generation, so the object's generation is looked up to
        // complete the id.
        const ObjectId id{found.number, cos::object_generation(document, found.number)};
        if (referenced.contains(id)) continue;
        const auto object = cos::load_object_trimming_cache(copy, found.number);
        if (!object) continue;
        const cos::Dictionary* dictionary = dictionary_of(**object);
        // The list gives object numbers, so what loads under a number is tested again before it is
        // treated as a timestamp.
        if (!dictionary || !is_document_timestamp_dict(*dictionary) ||
            !cos::dict_contains(*dictionary, "ByteRange")) {
            continue;
        }
        SignatureInfo record;
        // There is no form field to take a name from, hence a fixed one.
        record.field_name = "DocumentTimestamp";
        record.subfilter = "ETSI.RFC3161";
        record.is_signed = true;
        record.is_document_timestamp = true;
        record.has_timestamp_token = true;
        verify_document_timestamps(inputs, *dictionary, record);
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<SignatureInfo> verify_signatures(const cos::Document& document, ByteView file,
                                             std::span<const Certificate> trusted,
                                             SignatureValidationCache& cache) {
    const cos::Bytes& own = *document.file_bytes;
    // Address and length are compared, not content: the document's own buffer is shared, while
    // equal bytes held elsewhere are copied.
    if (file.data() == own.data() && file.size() == own.size()) {
        return verify_signatures(document, document.file_bytes, trusted, cache);
    }
    return verify_signatures(document, cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                             trusted, cache);
}

std::vector<SignatureInfo> verify_signatures_uncached(const cos::Document& document, ByteView file,
                                                      std::span<const Certificate> trusted) {
    // Lives for this call alone, but is still shared by the signatures of the one file.
    SignatureValidationCache cache;
    return verify_signatures(document, file, trusted, cache);
}

}  // namespace ts::sign
