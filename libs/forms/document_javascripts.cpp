/*
 * Lists and edits the scripts reached from the trailer's /Root, which has to be a reference. The
 * listing walks the name tree with its own stack instead of recursion, passes each node's arrays
 * through one Listing that tracks what was read and how much text is left, and sorts at the end.
 * The edit works on a single node: it collects the old pairs, leaves out or adds the named one,
 * sorts them and stores a new tree inside the catalog through change_dictionary.
 */
#include "forms/document_javascripts.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "forms/action_script.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// The tree entry is returned unresolved, so a reference stays a reference and the walk can enter
// the root node in its visited set. A kid that points back to the root is then skipped.
std::optional<cos::Object> javascript_tree(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root || !root->as_ref()) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->as_ref()->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    const cos::Object* names_entry = dict ? cos::dict_get(*dict, "Names") : nullptr;
    if (!names_entry) return std::nullopt;
    const cos::SharedObject names = cos::resolve_object(document, *names_entry);
    const cos::Dictionary* names_dict = names->as_dict();
    const cos::Object* tree = names_dict ? cos::dict_get(*names_dict, "JavaScript") : nullptr;
    if (!tree) return std::nullopt;
    return *tree;
}

// The bytes of an action's /JS when it is a string; 0 otherwise (stream
// scripts are charged by StreamTexts).
std::uint64_t string_script_size(const cos::Document& document, const cos::Object& action) {
    const cos::SharedObject loaded = cos::resolve_object(document, action);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    const cos::Object* js = dict ? cos::dict_get(*dict, "JS") : nullptr;
    if (!js) return 0;
    const cos::SharedObject script = cos::resolve_object(document, *js);
    const cos::PdfString* text = script->as_string();
    return text ? text->bytes.size() : 0;
}

// What one listing has read: array objects are read once however many nodes
// name them, and the texts handed out stay within one budget, so a small
// file cannot make the listing copy one large script for thousands of
// entries.
struct Listing {
    StreamTexts streams;
    ReferenceSet arrays;
    // Falls by the name and script bytes of each accepted entry, and is shared by the whole walk
    // rather than reset for each node.
    std::uint64_t text_left = kStreamTextBudget;
    std::vector<DocumentScript> scripts;

    // The array under `key`, or nothing when it is missing, of another kind
    // or an array object read before.
    const cos::Array* array(const cos::Document& document, const cos::Dictionary& dict,
                            std::string_view key, cos::SharedObject& holder) {
        const cos::Object* value = cos::dict_get(dict, key);
        if (!value) return nullptr;
        if (const cos::Reference* ref = value->as_ref(); ref && !arrays.insert(*ref).second) {
            return nullptr;
        }
        // The returned pointer leads into the object that holder keeps alive, so it must not be
        // used after holder is assigned again. The walk passes one holder for /Kids and then
        // /Names, which works because the kids are copied to the stack before the second call.
        holder = cos::resolve_object(document, *value);
        return holder->as_array();
    }

    // Keys sit at even positions and their actions right after them. With five items the loop
    // reads pairs 0 and 2 and ignores the item at 4, which has no partner.
    void read_pairs(const cos::Document& document, const cos::Array& items) {
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
            const cos::SharedObject key = cos::resolve_object(document, items[i]);
            const cos::PdfString* name = key->as_string();
            if (!name) continue;
            // Checked before decoding: past the budget a large script is not
            // decoded again for every entry that names it.
            if (string_script_size(document, items[i + 1]) > text_left) continue;
            auto script = action_script_text(document, items[i + 1], streams);
            if (!script) continue;
            const std::uint64_t size = name->bytes.size() + script->size();
            // Goes on to the next pair instead of ending the loop, since a later, smaller script
            // may still fit in what is left.
            if (size > text_left) continue;
            text_left -= size;
            scripts.push_back({cos::decode_text_string(name->bytes), std::move(*script)});
        }
    }
};

}  // namespace

std::vector<DocumentScript> document_javascripts(const cos::Document& document) {
    const std::optional<cos::Object> tree = javascript_tree(document);
    if (!tree) return {};
    Listing listing;
    std::vector<cos::Object> stack{*tree};
    ReferenceSet visited;
    std::size_t counted = 0;
    while (!stack.empty() && counted < kMaxJavaScriptNodes) {
        const cos::Object node = std::move(stack.back());
        stack.pop_back();
        // Only references can be recognised as seen before; a direct node has no number and is
        // always read. Repeats are dropped before the count, so they use up none of the node
        // limit.
        if (const cos::Reference* ref = node.as_ref(); ref && !visited.insert(*ref).second) {
            continue;
        }
        ++counted;
        const cos::SharedObject loaded = cos::resolve_object(document, node);
        const cos::Dictionary* dict = dictionary_of(*loaded);
        if (!dict) continue;
        cos::SharedObject holder;
        if (const cos::Array* kids = listing.array(document, *dict, "Kids", holder)) {
            // Kids are taken from the back of the stack, so the last one is read first. The sort
            // below hides this order, but it does decide which scripts are reached before the text
            // budget or the node limit runs out.
            stack.insert(stack.end(), kids->begin(), kids->end());
        }
        if (const cos::Array* names = listing.array(document, *dict, "Names", holder)) {
            listing.read_pairs(document, *names);
        }
    }
    std::vector<DocumentScript> scripts = std::move(listing.scripts);
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const DocumentScript& a, const DocumentScript& b) {
                         return std::tie(a.name, a.script) < std::tie(b.name, b.script);
                     });
    return scripts;
}

// Everything that can be refused for a missing root or for kids is checked before the first write,
// so those errors leave the document untouched. A catalog that is no dictionary goes on with empty
// names and is refused by change_dictionary at the end.
std::expected<void, FormError> set_document_javascript(cos::Document& document,
                                                       std::string_view name,
                                                       const std::optional<std::string>& script) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root || !root->as_ref()) return std::unexpected(FormError::no_form_fields());
    const cos::Reference catalog = *root->as_ref();
    const cos::SharedObject stored = cos::get_object(document, catalog.number);
    const cos::Dictionary* catalog_dict = dictionary_of(*stored);
    // Starts from the existing entries, so other keys of /Names, such as /Dests, are written back
    // along with the new tree.
    cos::Dictionary names =
        catalog_dict ? dictionary_entry(document, *catalog_dict, "Names") : cos::Dictionary{};
    const cos::Dictionary node = dictionary_entry(document, names, "JavaScript");
    if (cos::dict_contains(node, "Kids")) {
        return std::unexpected(FormError::invalid(
            "the document's JavaScript name tree has kids; edit it with a full editor"));
    }

    std::vector<std::pair<std::string, std::pair<cos::Object, cos::Object>>> pairs;
    if (const cos::Object* entry = cos::dict_get(node, "Names")) {
        const cos::SharedObject list = cos::resolve_object(document, *entry);
        if (const cos::Array* items = list->as_array()) {
            for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
                const cos::SharedObject key = cos::resolve_object(document, (*items)[i]);
                const cos::PdfString* text = key->as_string();
                std::string key_name = text ? cos::decode_text_string(text->bytes) : std::string{};
                // Testing text first keeps pairs whose key is no string: their key_name is empty
                // too, and they would otherwise be dropped when name is empty.
                if (text && key_name == name) continue;
                // The key and value go in as they were found, references included; the decoded
                // name serves only for comparing and sorting.
                pairs.push_back({std::move(key_name), {(*items)[i], (*items)[i + 1]}});
            }
        }
    }
    if (script) {
        const cos::Reference action = new_javascript_action(document, *script);
        pairs.push_back({std::string(name), {text_string_value(name), cos::Object(action)}});
    }
    // A stable sort keeps pairs with equal names in their old order. Pairs without a string key
    // carry an empty name and so come first.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    cos::Array flat;
    flat.reserve(pairs.size() * 2);
    for (auto& [key, entry] : pairs) {
        flat.push_back(std::move(entry.first));
        flat.push_back(std::move(entry.second));
    }
    // The node is built from nothing, so old keys such as /Limits do not survive. It is nested
    // directly in names, which in turn goes directly into the catalog, even where either was a
    // separate object before.
    cos::Dictionary tree;
    cos::dict_set(tree, "Names", cos::Object(std::move(flat)));
    cos::dict_set(names, "JavaScript", cos::Object(std::move(tree)));
    return change_dictionary(document, catalog, [&](cos::Dictionary& dict) {
        // Moving names out is possible because change_dictionary runs the callback at most once.
        cos::dict_set(dict, "Names", cos::Object(std::move(names)));
    });
}

}  // namespace ts::forms
