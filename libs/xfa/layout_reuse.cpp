/*
 * Gathers two maps from a stored document. For images it goes from each referenced kid of the page
 * root through Resources and XObject to the streams, and keys their references by decoded digest.
 * For signatures it walks the AcroForm field tree with an explicit stack, handing name and field
 * type down from parent to child. An entry that is absent or of the wrong type ends that branch
 * quietly, so a damaged document gives a smaller map and no error. Budgets on kids, nodes and
 * depth bound both walks.
 */
#include "xfa/layout_reuse.hpp"

#include <optional>
#include <vector>

#include "cos/object_dictionary.hpp"

namespace ts::xfa {

namespace {

// Counts kids given by reference only; direct kids are passed over before the budget is touched.
constexpr std::size_t kMaxScannedKids = 10'000;
// Counts nodes taken off the stack, skipped ones included, so Kids arrays that lead back to an
// ancestor cannot keep the walk going.
constexpr std::size_t kMaxSignatureNodes = 20'000;
constexpr std::size_t kMaxSignatureDepth = 32;

// A reference is loaded, a direct value is used as it stands.
cos::SharedObject loaded_entry(const cos::Document& document, const cos::Object& value) {
    // The lookup goes by object number; the generation in the reference plays no part.
    if (const cos::Reference* ref = value.as_ref()) return cos::get_object(document, ref->number);
    // Cloning gives both branches the same result type, a shared object the caller holds for as
    // long as it reads from it.
    return std::make_shared<const cos::Object>(cos::clone_object(value));
}

std::optional<int> hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Each pair is read as a base-16 number, which also takes "+f" as 15.
std::optional<std::string> stored_digest(const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "TSXfaSHA256");
    const cos::PdfString* text = value != nullptr ? value->as_string() : nullptr;
    // 64 hex characters stand for the 32 bytes of a SHA-256 digest; any other length is refused
    // before the loop reads pairs.
    if (text == nullptr || text->bytes.size() != 64) return std::nullopt;
    std::string digest;
    for (std::size_t i = 0; i < 64; i += 2) {
        const char first = text->bytes[i];
        // The second character must be a hex digit in any case, so "+f" passes and "f+" does not.
        const std::optional<int> low = hex_digit_value(text->bytes[i + 1]);
        if (!low) return std::nullopt;
        int byte = *low;
        if (first != '+') {
            const std::optional<int> high = hex_digit_value(first);
            if (!high) return std::nullopt;
            // For "4F" the low digit gives 15 and the high one adds 4 * 16, which makes 79.
            byte += *high * 16;
        }
        digest.push_back(static_cast<char>(byte));
    }
    return digest;
}

// One field still to visit, with what it inherits: the full name of its parent and whether the
// nearest FT above it was Sig.
struct SignatureWalkItem {
    std::string parent_name;
    cos::Object node;
    bool signature = false;
    std::size_t depth = 0;
};

// Takes the first kid in array order that has an AP entry and returns the entry as stored, so a
// reference stays a reference.
std::optional<cos::Object> first_child_appearance(const cos::Document& document,
                                                  const cos::Array& kids) {
    for (const cos::Object& kid : kids) {
        const cos::SharedObject child = cos::resolve_object(document, kid);
        const cos::Dictionary* dict = cos::dictionary_of(*child);
        if (dict == nullptr) continue;
        if (const cos::Object* ap = cos::dict_get(*dict, "AP")) return *ap;
    }
    return std::nullopt;
}

}  // namespace

ImagesByDigest collect_reusable_images(const cos::Document& document, cos::Reference page_root) {
    ImagesByDigest found;
    const cos::SharedObject root = cos::get_object(document, page_root.number);
    const cos::Dictionary* root_dict = cos::dictionary_of(*root);
    if (root_dict == nullptr) return found;
    const cos::Object* kids_entry = cos::dict_get(*root_dict, "Kids");
    if (kids_entry == nullptr) return found;
    const cos::SharedObject kids_object = loaded_entry(document, *kids_entry);
    const cos::Array* kids = kids_object->as_array();
    if (kids == nullptr) return found;
    std::size_t budget = kMaxScannedKids;
    for (const cos::Object& kid : *kids) {
        const cos::Reference* kid_ref = kid.as_ref();
        if (kid_ref == nullptr) continue;
        if (budget == 0) break;
        --budget;
        // Type is not checked. A nested page tree node is read like a page, for its own Resources
        // only, and its Kids are not entered.
        const cos::SharedObject page = cos::get_object(document, kid_ref->number);
        const cos::Dictionary* page_dict = cos::dictionary_of(*page);
        if (page_dict == nullptr) continue;
        const cos::Object* resources_entry = cos::dict_get(*page_dict, "Resources");
        if (resources_entry == nullptr) continue;
        const cos::SharedObject resources = loaded_entry(document, *resources_entry);
        const cos::Dictionary* resources_dict = cos::dictionary_of(*resources);
        if (resources_dict == nullptr) continue;
        const cos::Object* xobjects_entry = cos::dict_get(*resources_dict, "XObject");
        if (xobjects_entry == nullptr) continue;
        const cos::SharedObject xobjects = cos::resolve_object(document, *xobjects_entry);
        const cos::Dictionary* xobject_dict = cos::dictionary_of(*xobjects);
        if (xobject_dict == nullptr) continue;
        for (const cos::DictEntry& entry : xobject_dict->entries) {
            const cos::Reference* image_ref = entry.value.as_ref();
            if (image_ref == nullptr) continue;
            // The limit is tested before the image is loaded, so a full map ends the whole scan
            // even if the next digest is already in it.
            if (found.size() >= kMaxRememberedImages) return found;
            const cos::SharedObject image = cos::get_object(document, image_ref->number);
            const cos::Stream* stream = image->as_stream();
            if (stream == nullptr) continue;
            const std::optional<std::string_view> subtype =
                cos::dict_get_name(stream->dict, "Subtype");
            // A missing Subtype is an empty optional, which compares unequal to "Image" and is
            // skipped too.
            if (subtype != "Image") continue;
            if (std::optional<std::string> digest = stored_digest(stream->dict)) {
                // Of several images with one digest, the one met last replaces the others.
                found.insert_or_assign(std::move(*digest), *image_ref);
            }
        }
    }
    return found;
}

std::unordered_map<std::string, KeptSignature> collect_kept_signatures(
    const cos::Document& document, const cos::Dictionary& catalog) {
    std::unordered_map<std::string, KeptSignature> kept;
    const cos::Object* form_entry = cos::dict_get(catalog, "AcroForm");
    if (form_entry == nullptr) return kept;
    const cos::SharedObject form = loaded_entry(document, *form_entry);
    const cos::Dictionary* form_dict = cos::dictionary_of(*form);
    if (form_dict == nullptr) return kept;
    const cos::Object* fields_entry = cos::dict_get(*form_dict, "Fields");
    if (fields_entry == nullptr) return kept;
    const cos::SharedObject fields = loaded_entry(document, *fields_entry);
    const cos::Array* field_list = fields->as_array();
    if (field_list == nullptr) return kept;

    std::vector<SignatureWalkItem> stack;
    // The stack is last in, first out, so the last entry of Fields is visited first. Together with
    // the contains test below, this makes the later of two fields with one name win.
    for (const cos::Object& field : *field_list) stack.push_back({"", field, false, 0});
    std::size_t taken = 0;
    // When the node budget runs out, the signatures found so far are still returned.
    while (!stack.empty() && taken < kMaxSignatureNodes) {
        SignatureWalkItem item = std::move(stack.back());
        stack.pop_back();
        ++taken;
        const cos::SharedObject node = loaded_entry(document, item.node);
        const cos::Dictionary* dict = cos::dictionary_of(*node);
        // Fields the XFA writer made are its own to remake.
        if (dict == nullptr || cos::dict_contains(*dict, "TSSom")) continue;

        // A node without T, such as a bare widget, keeps its parent's name. With T, parent "a" and
        // partial name "b" give "a.b"; under an empty parent name it is just "b".
        std::string full_name = item.parent_name;
        if (const cos::Object* t = cos::dict_get(*dict, "T")) {
            const cos::SharedObject partial = cos::resolve_object(document, *t);
            if (const cos::PdfString* text = partial->as_string()) {
                const std::string decoded = cos::decode_text_string(text->bytes);
                full_name = item.parent_name.empty() ? decoded : item.parent_name + "." + decoded;
            }
        }
        bool signature = item.signature;
        if (const std::optional<std::string_view> type = cos::dict_get_name(*dict, "FT")) {
            // A field's own FT overrides the inherited one in both directions.
            signature = *type == "Sig";
        }
        std::optional<cos::Array> kids;
        if (const cos::Object* kids_entry = cos::dict_get(*dict, "Kids")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *kids_entry);
            // The array is copied because its elements are moved onto the stack below, while the
            // loaded object is const and shared.
            if (const cos::Array* array = resolved->as_array()) kids = *array;
        }
        const cos::Object* value = cos::dict_get(*dict, "V");
        // V is not inherited: the node must carry it itself, and it must resolve to a dictionary.
        // A string there does not count as a signature.
        if (signature && value != nullptr &&
            cos::dictionary_of(*cos::resolve_object(document, *value)) != nullptr &&
            !kept.contains(full_name)) {
            std::optional<cos::Object> appearance;
            if (const cos::Object* ap = cos::dict_get(*dict, "AP")) {
                appearance = *ap;
            } else if (kids) {
                // This must run before the kids are moved out below.
                appearance = first_child_appearance(document, *kids);
            }
            kept.emplace(full_name, KeptSignature{*value, std::move(appearance)});
        }
        // Fields entries have depth 0. A node at depth 32 is still examined, but its kids are not
        // pushed.
        if (kids && item.depth < kMaxSignatureDepth) {
            for (cos::Object& kid : *kids) {
                stack.push_back({full_name, std::move(kid), signature, item.depth + 1});
            }
        }
    }
    return kept;
}

}  // namespace ts::xfa
