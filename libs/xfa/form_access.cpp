/*
 * Reads the XFA packets and the AcroForm of a document without changing it. The template and
 * datasets readers both start from the packets and hand the joined text to a parser.
 * acroform_dictionary finds the form dictionary through the catalog, and for_each_acroform_field
 * walks the field tree from there. The two map builders are visitors on that walk, so they share
 * its order, its limits and its way of forming full names.
 */
#include "xfa/form_access.hpp"

#include <unordered_set>

#include "cos/object_dictionary.hpp"
#include "xfa/packets.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/template_reading.hpp"

namespace ts::xfa {

namespace {

// Entries of /Fields have depth 0; a field deeper than this is skipped together with its kids.
constexpr std::size_t kMaxFieldDepth = 64;
// The visitors check the size after inserting, so a map can end with one entry more than this.
constexpr std::size_t kMaxIndexed = 100'000;
// Counts the distinct object numbers the walk has queued, which bounds the memory of the visited
// set too.
constexpr std::size_t kMaxVisits = 1'000'000;

std::optional<std::string> text_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const cos::PdfString* text = value != nullptr ? value->as_string() : nullptr;
    if (text == nullptr) return std::nullopt;
    return cos::decode_text_string(text->bytes);
}

struct PendingField {
    cos::Reference ref;
    std::string parent;
    std::size_t depth;
};

}  // namespace

std::expected<XfaTemplate, XfaError> read_xfa_template(const cos::Document& document) {
    auto packets = read_xfa_packets(document);
    if (!packets) return std::unexpected(std::move(packets.error()));
    // An outer error means the packets could not be read; an empty inner value means that the
    // document has none.
    if (!*packets) return std::unexpected(XfaError(XfaError::NotXfa{}));
    if (trimmed((*packets)->xdp_text).empty()) {
        return std::unexpected(
            XfaError(XfaError::TemplateUnreadable{"the XFA packets hold no template"}));
    }
    return parse_xfa_template((*packets)->xdp_text);
}

std::optional<XfaDataNode> read_xfa_datasets(const cos::Document& document) {
    auto packets = read_xfa_packets(document);
    if (!packets || !*packets) return std::nullopt;
    return parse_xfa_datasets((*packets)->xdp_text);
}

std::optional<AcroFormRef> acroform_dictionary(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    // The shared object is held in a local, so the dictionary pointer into it stays valid through
    // the lookups below.
    const cos::SharedObject catalog_object = cos::get_object(document, root->number);
    const cos::Dictionary* catalog = cos::dictionary_of(*catalog_object);
    if (catalog == nullptr) return std::nullopt;
    const cos::Object* entry = cos::dict_get(*catalog, "AcroForm");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject form = cos::resolve_object(document, *entry);
    const cos::Dictionary* dict = cos::dictionary_of(*form);
    if (dict == nullptr) return std::nullopt;
    AcroFormRef found;
    // The test is made on the entry before it was resolved. It tells the caller whether to store a
    // changed form under its own object number or inside the catalog.
    if (const cos::Reference* ref = entry->as_ref()) {
        found.indirect = true;
        found.reference = *ref;
    }
    found.dictionary = *dict;
    return found;
}

void for_each_acroform_field(const cos::Document& document, const AcroFormFieldVisit& visit) {
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    if (!form) return;
    // Each object is visited once, so a /Kids cycle or shared kids end.
    std::unordered_set<std::uint32_t> met;
    std::vector<PendingField> pending;
    // Queues the kids of one field. An object is marked as met when it is queued, so a kid listed
    // by two parents belongs to the one whose list is read first. Entries that are not references
    // are passed over.
    const auto enter = [&](const cos::Object* list, const std::string& parent, std::size_t depth) {
        if (list == nullptr) return;
        const cos::SharedObject items = cos::resolve_object(document, *list);
        const cos::Array* array = items->as_array();
        if (array == nullptr) return;
        // Pushed in reverse so that they are taken in array order.
        for (auto item = array->rbegin(); item != array->rend(); ++item) {
            const cos::Reference* ref = item->as_ref();
            if (ref == nullptr || met.size() >= kMaxVisits || !met.insert(ref->number).second)
                continue;
            pending.push_back({*ref, parent, depth});
        }
    };
    enter(cos::dict_get(form->dictionary, "Fields"), "", 0);
    while (!pending.empty()) {
        // Taken out before the pop, since the call to enter below pushes onto the same vector.
        const PendingField field = std::move(pending.back());
        pending.pop_back();
        if (field.depth > kMaxFieldDepth) continue;
        const cos::SharedObject object = cos::get_object(document, field.ref.number);
        const cos::Dictionary* dict = cos::dictionary_of(*object);
        if (dict == nullptr) continue;
        const std::optional<std::string> partial = text_entry(*dict, "T");
        std::string full = field.parent;
        // With the parent "form1", /T (deep) gives "form1.deep". A node without /T passes its
        // parent's name on to its kids and is not visited itself.
        if (partial) full = field.parent.empty() ? *partial : field.parent + "." + *partial;
        // A false answer ends the whole walk, not just this branch.
        if (partial && !visit(full, *dict)) return;
        enter(cos::dict_get(*dict, "Kids"), full, field.depth + 1);
    }
}

std::unordered_map<std::string, std::string> collect_acroform_fields(
    const cos::Document& document) {
    std::unordered_map<std::string, std::string> index;
    for_each_acroform_field(document, [&](const std::string& full, const cos::Dictionary& dict) {
        if (const std::optional<std::string> som = text_entry(dict, "TSSom"))
            index.insert_or_assign(*som, full);
        return index.size() <= kMaxIndexed;
    });
    return index;
}

std::unordered_map<std::string, std::string> acroform_field_values(const cos::Document& document) {
    std::unordered_map<std::string, std::string> values;
    for_each_acroform_field(document, [&](const std::string& full, const cos::Dictionary& dict) {
        // True goes on with the walk, so kids of a skipped field are still looked at.
        if (cos::dict_contains(dict, "TSSom")) return true;  // a layout's own field
        // /V is read from the field's own dictionary; a value of another type, such as an array,
        // leaves the field out.
        if (std::optional<std::string> text = text_entry(dict, "V")) {
            values.insert_or_assign(full, std::move(*text));
        } else if (std::optional<std::string_view> state = cos::dict_get_name(dict, "V")) {
            values.insert_or_assign(full, std::string(*state));
        }
        return values.size() <= kMaxIndexed;
    });
    return values;
}

}  // namespace ts::xfa
