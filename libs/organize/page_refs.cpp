/*
 * Turns the page tree into an ordered list of PageRef and writes such a list back as a single flat
 * node. An edit collects the list, checks its indices, reorders or extends it and hands it to
 * write_page_tree, which moves inherited attributes into the pages before the nodes that held them
 * drop out. page_tree_root guards each way in, so a document without a usable /Pages reference
 * gives an error and not an empty list. PageRef values are snapshots: once objects are renumbered,
 * the list has to be collected again, as own_page_objects does.
 */
#include "organize/page_refs.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "cos/page_tree.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

// The four keys of kInheritable plus /Parent, which a root must not have. The attributes are in
// the pages by the time these are removed; left on the root, a /Rotate 90 would also turn any page
// added later without its own. A key added to kInheritable belongs here too.
constexpr std::array<std::string_view, 5> kRemovedFromRoot = {"Resources", "MediaBox", "CropBox",
                                                              "Rotate", "Parent"};

// Packs the generation into the low 16 bits and the number above it, so 3 0 gives 196608 and 3 1
// gives 196609. Distinct references stay distinct while generations fit in 16 bits.
std::uint64_t reference_key(cos::Reference reference) {
    return (static_cast<std::uint64_t>(reference.number) << 16) | reference.generation;
}

// Where the shared data of a dictionary or array value lives: pages that
// inherit one node's value see the same address.
const void* shared_address(const cos::Object& value) {
    // The address serves only as an identity and is meaningful just while the PageRef list keeps
    // the value alive. Null tells write_tree to clone the value into each page instead of sharing
    // it.
    if (const cos::Dictionary* dict = value.as_dict()) return dict;
    if (const cos::Array* array = value.as_array()) return array;
    return nullptr;
}

// Sets the catalog's /Pages, in its object or in the trailer that holds it.
OrganizeResult<void> point_catalog_at(cos::Document& document, cos::Reference node) {
    cos::Object* root = cos::dict_get_mut(document.trailer, "Root");
    if (!root) return std::unexpected(OrganizeError::no_page_tree());
    if (const cos::Reference* reference = root->as_ref()) {
        // Copied out because the pointer leads into the trailer of the document that is about to
        // be edited.
        const cos::Reference catalog = *reference;
        auto object = editable_dictionary(document, catalog);
        if (!object) return std::unexpected(object.error());
        cos::dict_set(*dictionary_of(*object), "Pages", cos::Object(node));
        cos::set_object(document, catalog.number, catalog.generation, std::move(*object));
        return {};
    }
    cos::Dictionary* direct = dictionary_of(*root);
    if (!direct) return std::unexpected(OrganizeError::no_page_tree());
    cos::dict_set(*direct, "Pages", cos::Object(node));
    return {};
}

// Writes the pages and the root; gives the reference each page is stored under.
OrganizeResult<std::vector<cos::Reference>> write_tree(cos::Document& document,
                                                       std::span<const PageRef> pages) {
    const auto root = page_tree_root(document);
    if (!root) return std::unexpected(root.error());

    std::vector<cos::Reference> kids;
    kids.reserve(pages.size());
    bool root_listed = false;
    // Has to be known before the loop, since it decides which node every page names as /Parent.
    for (const PageRef& entry : pages) root_listed = root_listed || entry.reference == *root;
    std::unordered_set<std::uint64_t> listed;
    std::unordered_map<const void*, cos::Reference> pushed;
    const bool root_is_page = root_listed;
    // Pages name the node that will be the root; a new one when the old
    // root is a page.
    const cos::Reference parent =
        root_is_page ? cos::Reference{cos::add_object(document, cos::Object::null()), 0} : *root;
    for (const PageRef& entry : pages) {
        cos::Object page;
        cos::Reference stored = entry.reference;
        if (entry.reference.number == 0) {
            page = entry.direct ? cos::Object(*entry.direct) : cos::Object(cos::Dictionary{});
            stored = {cos::add_object(document, cos::Object::null()), 0};
        } else {
            auto loaded = editable_dictionary(document, entry.reference);
            if (!loaded) return std::unexpected(loaded.error());
            page = std::move(*loaded);
            const bool is_root = entry.reference == *root;
            // One object cannot stand at two places of a flat tree, nor be
            // both the root and its kid.
            if (is_root || !listed.insert(reference_key(entry.reference)).second) {
                // The copy gets a new number and the first holder keeps the old one: a list of 3
                // 0, 5 0, 3 0 leaves the first two in place and stores the third elsewhere. For
                // the root page, the original object is not written at all.
                stored = {cos::add_object(document, cos::Object::null()), 0};
            }
        }
        cos::Dictionary& dict = *dictionary_of(page);
        for (const auto& [key, value] : entry.inherited) {
            // The page's own entry wins, so a /Rotate 0 on the page is not replaced by a node's
            // 90.
            if (cos::dict_contains(dict, key)) continue;
            const void* address = shared_address(value);
            if (!address) {
                cos::dict_set(dict, key, cos::clone_object(value));
                continue;
            }
            auto [at, added] = pushed.try_emplace(address);
            // The first page to meet an address creates the object; later pages with the same
            // address only refer to it. Two pages under a node with direct /Resources thus end up
            // with one resources object between them.
            if (added) at->second = {cos::add_object(document, cos::clone_object(value)), 0};
            cos::dict_set(dict, key, cos::Object(at->second));
        }
        cos::dict_set(dict, "Parent", cos::Object(parent));
        // `stored` may differ from the reference the page was loaded from, so kids must collect
        // `stored` for the new /Kids to name the right object.
        cos::set_object(document, stored.number, stored.generation, std::move(page));
        kids.push_back(stored);
    }

    // A root that is itself one of the pages (perhaps the catalog too) is
    // left as it is: a new node becomes the root.
    const cos::Reference node_reference = parent;
    cos::Object node = cos::Object(cos::Dictionary{});
    if (root_is_page) {
        if (auto pointed = point_catalog_at(document, node_reference); !pointed) {
            return std::unexpected(pointed.error());
        }
    } else {
        // Starting from the old root keeps its other entries; only the keys set or removed below
        // change.
        auto loaded = editable_dictionary(document, *root);
        if (!loaded) return std::unexpected(loaded.error());
        node = std::move(*loaded);
    }
    cos::Dictionary& dict = *dictionary_of(node);
    cos::dict_set(dict, "Type", cos::name_object("Pages"));
    cos::Array array;
    array.reserve(kids.size());
    for (cos::Reference kid : kids) array.emplace_back(kid);
    cos::dict_set(dict, "Kids", cos::Object(std::move(array)));
    // /Count means leaf pages, which equals the number of kids only because no kid is an
    // intermediate node.
    cos::dict_set(dict, "Count", cos::Object::integer(static_cast<std::int64_t>(kids.size())));
    for (std::string_view key : kRemovedFromRoot) cos::dict_remove(dict, key);
    cos::set_object(document, node_reference.number, node_reference.generation, std::move(node));
    return kids;
}

}  // namespace

// The result points into this PageRef and lasts only as long as its list is unchanged; null means
// that neither the page nor an ancestor sets the key.
const cos::Object* PageRef::inherited_value(std::string_view key) const {
    for (const auto& [name, value] : inherited) {
        if (name == key) return &value;
    }
    return nullptr;
}

OrganizeResult<cos::Reference> page_tree_root(const cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    if (!root) return std::unexpected(OrganizeError::no_page_tree());
    const cos::SharedObject catalog = cos::resolve_object(document, *root);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (!dict) return std::unexpected(OrganizeError::no_page_tree());
    // A /Pages dictionary written directly in the catalog is refused, because write_tree stores
    // the root under its object number. The target is not looked up here, so a reference to a
    // missing node still succeeds and lists no pages.
    const std::optional<cos::Reference> pages = cos::dict_get_ref(*dict, "Pages");
    if (!pages) return std::unexpected(OrganizeError::no_page_tree());
    return *pages;
}

OrganizeResult<std::vector<PageRef>> collect_page_refs(const cos::Document& document) {
    if (auto root = page_tree_root(document); !root) return std::unexpected(root.error());
    std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    std::vector<PageRef> pages;
    pages.reserve(entries.size());
    for (cos::PageEntry& entry : entries) {
        PageRef page;
        page.reference = {entry.number, entry.generation};
        for (std::string_view key : kInheritable) {
            // entry.dict already combines the page's entries with the inherited ones, so one
            // lookup gives the effective value. This loop must run before the dictionary is moved
            // away below.
            if (const cos::Object* value = cos::dict_get(entry.dict, key)) {
                page.inherited.emplace_back(std::string(key), *value);
            }
        }
        if (entry.number == 0) {
            page.direct = std::make_shared<const cos::Dictionary>(std::move(entry.dict));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

OrganizeResult<std::uint64_t> count_pages(const cos::Document& document) {
    // Keeps two cases apart: no page tree is an error, while a tree that lists nothing counts 0.
    if (auto root = page_tree_root(document); !root) return std::unexpected(root.error());
    return cos::shared_pages(document)->size();
}

OrganizeResult<void> check_page_indices(std::span<const std::uint64_t> indices,
                                        std::uint64_t page_count) {
    for (std::uint64_t index : indices) {
        if (index < page_count) continue;
        // Reached only when some index was given; an empty list passes even for a document with no
        // pages.
        if (page_count == 0) {
            return std::unexpected(OrganizeError::invalid(
                "the document's page tree lists no pages: the file is damaged"));
        }
        return std::unexpected(OrganizeError::page_not_found(index));
    }
    return {};
}

OrganizeResult<void> write_page_tree(cos::Document& document, std::span<const PageRef> pages) {
    auto written = write_tree(document, pages);
    if (!written) return std::unexpected(written.error());
    return {};
}

OrganizeResult<void> own_page_objects(cos::Document& document, std::vector<PageRef>& pages,
                                      std::span<const std::uint64_t> indices) {
    const bool direct = std::any_of(indices.begin(), indices.end(), [&](std::uint64_t index) {
        // Indices past the end are skipped here and not reported; check_page_indices does that.
        return index < pages.size() && pages[index].reference.number == 0;
    });
    if (!direct || cos::give_direct_pages_objects(document) == 0) return {};
    auto listed = collect_page_refs(document);
    if (!listed) return std::unexpected(listed.error());
    // Replaces the whole list, so pointers and references into the old one must not be used after
    // this call.
    pages = std::move(*listed);
    return {};
}

}  // namespace ts::organize
