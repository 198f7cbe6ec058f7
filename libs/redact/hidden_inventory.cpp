/*
 * Counts hidden information by reading the catalog, pages, annotations, form, outline and name
 * trees. find_hidden_information gathers the inputs its tallies share and hands the tree-shaped
 * parts to two walkers. Those use an explicit stack and a set of visited references in place of
 * recursion, so deep or looping files cannot exhaust the call stack. Hidden text and layers come
 * from the page-content pass in counting mode, run on a copy of the document.
 */
#include "redact/hidden_inventory.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "annot/comment_model.hpp"
#include "cos/page_tree.hpp"
#include "forms/field_tree.hpp"
#include "redact/catalog_readers.hpp"
#include "redact/hidden_content.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// A Reference's object, or the value itself; marks whether it was seen.
struct Loaded {
    // Null when seen_before is set, so callers test that flag before they dereference this.
    cos::SharedObject object;
    bool seen_before = false;
};

// Only references enter the visited set. A direct value has no object number to remember and
// cannot contain itself, so it is never reported as seen.
Loaded load(const cos::Document& document, const cos::Object& value, ObjectIdSet& visited) {
    if (const cos::Reference* ref = value.as_ref()) {
        if (!visited.insert(*ref).second) return {nullptr, true};
    }
    return {cos::resolve_object(document, value), false};
}

// Counts the keys of a dictionary, given directly or by reference. A null pointer stands for an
// absent entry and counts 0, as does a value that is no dictionary.
std::uint64_t entries_of(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return 0;
    const std::optional<cos::Dictionary> dict = resolved_dictionary(document, *value);
    return dict ? dict->size() : 0;
}

// Presence alone counts: an empty /PieceInfo dictionary still gives 1. The result is a number so
// that callers can add it to a tally.
std::uint64_t has(const cos::Dictionary& dict, std::string_view key) {
    return cos::dict_contains(dict, key) ? 1 : 0;
}

std::uint64_t name_tree(const cos::Document& document, const cos::Dictionary& names,
                        std::string_view key) {
    const std::optional<cos::Dictionary> root = dict_get_dictionary(document, names, key);
    return root ? count_name_tree_entries(document, *root, 0) : 0;
}

// The total a counting pass finds on the working copy; an error counts 0.
std::uint64_t hidden_content(cos::Document& copy, bool text, bool layers) {
    // The final false asks for counting without removal.
    auto found = remove_hidden_page_content(copy, text, layers, false);
    return found ? found->total : 0;
}

std::vector<PageAnnotation> annotation_list(const cos::Document& document,
                                            const std::vector<cos::PageEntry>& pages) {
    std::vector<PageAnnotation> list;
    for (const cos::PageEntry& page : pages) {
        for (PageAnnotation& annotation : read_page_annotations(document, page.dict)) {
            // Entries without a dictionary are dropped here, which lets the tally dereference
            // dict() unchecked. An annotation that two pages list appears twice.
            if (annotation.dict() != nullptr) list.push_back(std::move(annotation));
        }
    }
    return list;
}

// The fields the form reader finds; when it finds none, each /Fields entry
// that is a dictionary, as a field without a type or widget still holds its
// value in the form.
std::uint64_t form_field_count(const cos::Document& document, const cos::Dictionary& catalog) {
    const std::uint64_t read = forms::read_form_fields(document).fields.size();
    if (read > 0) return read;
    const std::optional<cos::Dictionary> acroform =
        dict_get_dictionary(document, catalog, "AcroForm");
    const cos::Object* fields = acroform ? cos::dict_get(*acroform, "Fields") : nullptr;
    if (fields == nullptr) return 0;
    const cos::SharedObject array = cos::resolve_object(document, *fields);
    if (array->as_array() == nullptr) return 0;
    return static_cast<std::uint64_t>(
        std::ranges::count_if(*array->as_array(), [&](const cos::Object& entry) {
            // Entries are resolved first, so a referenced dictionary counts like a direct one,
            // while numbers and other stray values do not.
            return dictionary_of(*cos::resolve_object(document, entry)) != nullptr;
        }));
}

}  // namespace

// The inner loop follows /Next along one level, and each /First is pushed as a chain one level
// deeper for later. Depth therefore grows only through children, and a long row of siblings costs
// no stack.
std::uint64_t count_outline_items(const cos::Document& document, const cos::Object* first,
                                  std::uint32_t depth) {
    struct Chain {
        cos::Object item;
        std::uint32_t depth;
    };
    std::uint64_t total = 0;
    ObjectIdSet visited;
    std::vector<Chain> chains;
    if (first != nullptr) chains.push_back({*first, depth});
    while (!chains.empty() && total < kMaxOutlineItems) {
        Chain chain = std::move(chains.back());
        chains.pop_back();
        // Depth 64 is still walked and 65 is not, so a line of first children starting at depth 0
        // counts 65 items.
        if (chain.depth > kMaxOutlineDepth) continue;
        std::optional<cos::Object> item = std::move(chain.item);
        for (std::uint64_t length = 0; item && length < kMaxOutlineChain; ++length) {
            const Loaded loaded = load(document, *item, visited);
            // Must come before the dereference below. An item met again ends this chain, so two
            // items that point at each other count 2.
            if (loaded.seen_before) break;
            const cos::Dictionary* dict = dictionary_of(*loaded.object);
            if (dict == nullptr) break;
            // Leaves the inner loop exactly at the limit, and the outer condition then ends the
            // walk, so the result never exceeds kMaxOutlineItems.
            if (++total >= kMaxOutlineItems) break;
            if (const cos::Object* child = cos::dict_get(*dict, "First")) {
                chains.push_back({*child, chain.depth + 1});
            }
            const cos::Object* next = cos::dict_get(*dict, "Next");
            // Copies the value, because `loaded`, which holds the dictionary `next` points into,
            // ends with this pass of the loop.
            item = next ? std::optional<cos::Object>(*next) : std::nullopt;
        }
    }
    return total;
}

// Adds the pairs of each node taken from the stack, then pushes its kids one level deeper. The
// order of the visits does not matter, as only the sum is returned.
std::uint64_t count_name_tree_entries(const cos::Document& document, const cos::Dictionary& node,
                                      std::uint32_t depth) {
    struct Node {
        cos::Dictionary dict;
        std::uint32_t depth;
    };
    std::uint64_t total = 0;
    ObjectIdSet visited;
    std::vector<Node> nodes{{node, depth}};
    while (!nodes.empty()) {
        const Node current = std::move(nodes.back());
        nodes.pop_back();
        if (current.depth > kMaxNameTreeDepth) continue;
        if (const cos::Object* names = cos::dict_get(current.dict, "Names")) {
            const cos::SharedObject value = cos::resolve_object(document, *names);
            // The array alternates names and values, and the division drops a name left without a
            // value: five elements make two pairs.
            if (const cos::Array* array = value->as_array()) total += array->size() / 2;
        }
        const cos::Object* kids_entry = cos::dict_get(current.dict, "Kids");
        if (kids_entry == nullptr) continue;
        const cos::SharedObject kids = cos::resolve_object(document, *kids_entry);
        const cos::Array* array = kids->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& kid : *array) {
            const Loaded loaded = load(document, kid, visited);
            // A reference already followed is skipped, so a node that lists the same kid twice
            // does not double the work at each level.
            if (loaded.seen_before) continue;
            if (const cos::Dictionary* dict = dictionary_of(*loaded.object)) {
                nodes.push_back({*dict, current.depth + 1});
            }
        }
    }
    return total;
}

std::vector<HiddenInfoCount> find_hidden_information(const cos::Document& document) {
    // Without a readable catalog this is an empty dictionary, so the lookups below find nothing
    // and add 0 without special cases.
    const cos::Dictionary catalog = read_catalog(document).value_or(CatalogEntries{}).entries;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    const std::vector<PageAnnotation> annotations = annotation_list(document, pages);
    const cos::Dictionary names =
        dict_get_dictionary(document, catalog, "Names").value_or(cos::Dictionary{});
    // The counting pass takes a document it may modify, and the caller's is const. One copy serves
    // both the text and the layer count.
    cos::Document copy = cos::copy_document(document);

    // Each key of the trailer's /Info counts singly, while a /Metadata entry counts 1 whatever it
    // holds. Three /Info keys plus entries on the catalog and one page give 5.
    std::uint64_t metadata =
        entries_of(document, cos::dict_get(document.trailer, "Info")) + has(catalog, "Metadata");
    std::uint64_t page_actions = 0;
    std::uint64_t private_data = has(catalog, "PieceInfo");
    for (const cos::PageEntry& page : pages) {
        metadata += has(page.dict, "Metadata");
        page_actions += has(page.dict, "AA");
        private_data += has(page.dict, "PieceInfo");
    }

    std::uint64_t attachments = name_tree(document, names, "EmbeddedFiles");
    std::uint64_t comments = 0;
    std::uint64_t links =
        page_actions + has(catalog, "AA") + name_tree(document, names, "JavaScript");
    for (const PageAnnotation& entry : annotations) {
        const cos::Dictionary& annotation = *entry.dict();
        const std::string_view subtype = entry.subtype();
        if (subtype == "FileAttachment") ++attachments;
        // A file attachment already has its own tally, and a redaction mark is kept out of the
        // comments.
        if (subtype != "Redact" && subtype != "FileAttachment" &&
            annot::is_comment_subtype(subtype)) {
            ++comments;
        }
        if (subtype == "Link") ++links;
        // A link with /AA adds 2, one for being a link and one here. A widget with both /A and /AA
        // adds 1, as the conditions are joined.
        if (cos::dict_contains(annotation, "AA") ||
            (subtype == "Widget" && cos::dict_contains(annotation, "A"))) {
            ++links;
        }
    }
    if (const cos::Object* open = cos::dict_get(catalog, "OpenAction")) {
        const cos::SharedObject action = cos::resolve_object(document, *open);
        // /OpenAction may also be an array that names a destination; that is no action and adds
        // nothing.
        if (dictionary_of(*action) != nullptr) ++links;
    }

    const std::optional<cos::Dictionary> outlines =
        dict_get_dictionary(document, catalog, "Outlines");
    const std::uint64_t bookmarks =
        outlines ? count_outline_items(document, cos::dict_get(*outlines, "First"), 0) : 0;

    // The records must follow the numeric order of the kinds, as callers may use a kind as index.
    // The layer count adds the groups hidden by default to the hidden sections found in page
    // content.
    return {
        {HiddenInfoKind::Metadata, metadata},
        {HiddenInfoKind::FileAttachments, attachments},
        {HiddenInfoKind::CommentsAndMarkups, comments},
        {HiddenInfoKind::FormFields, form_field_count(document, catalog)},
        {HiddenInfoKind::HiddenText, hidden_content(copy, true, false)},
        {HiddenInfoKind::HiddenLayers,
         default_hidden_groups(document).size() + hidden_content(copy, false, true)},
        {HiddenInfoKind::Bookmarks, bookmarks},
        {HiddenInfoKind::LinksActionsJavaScripts, links},
        {HiddenInfoKind::PrivateData, private_data},
    };
}

}  // namespace ts::redact
