/*
 * Moves document-level attachments from source documents into one name tree of a target document.
 * collect_embedded_files finds a source's tree through its catalog, flattens it into name and
 * value pairs, and appends copies that belong to the target. It can be called for several sources
 * with the same list before write_embedded_files makes the names unique, sorts them and links the
 * tree into the catalog. Both calls need the same target, because the collected values may refer
 * to objects by its numbering.
 */
#include "organize/embedded_files.hpp"

#include <algorithm>
#include <unordered_set>

#include "organize/dictionary_like.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {
namespace {

// A reference's object, or a clone of the value itself.
cos::Object resolved_copy(const cos::Document& document, const cos::Object& value) {
    // Callers keep the returned object in a local variable, since the dictionary, array and string
    // pointers they take point into it.
    return cos::clone_object(*cos::resolve_object(document, value));
}

OrganizeResult<cos::Reference> catalog_ref(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    // Writing needs a catalog to attach the tree to, so a missing root is an error here, while
    // collect_embedded_files treats it as nothing to collect.
    if (!root) return std::unexpected(OrganizeError::no_page_tree());
    return *root;
}

}  // namespace

namespace {

// Each node object is read once: kids that name one node many times would
// otherwise multiply the work at every level.
void collect_from(const cos::Document& source, const cos::Object& node, std::uint8_t depth,
                  ReferenceSet& visited, std::vector<EmbeddedFileEntry>& out) {
    // The root is depth 0, so levels 0 to 32 are read. Stopping here also keeps depth + 1 well
    // within eight bits.
    if (depth > kMaxNameTreeDepth) return;
    // Only references can be remembered; a node written directly inside its parent is held back by
    // the depth limit alone. The set covers the whole walk and not just the current path, so a
    // node shared by two parents gives its pairs once.
    if (const cos::Reference* reference = node.as_ref()) {
        if (!visited.insert(*reference).second) return;
    }
    const cos::Object resolved = resolved_copy(source, node);
    const cos::Dictionary* dict = dictionary_of(resolved);
    if (!dict) return;
    if (const cos::Object* names = cos::dict_get(*dict, "Names")) {
        const cos::Object pairs = resolved_copy(source, *names);
        if (const cos::Array* array = pairs.as_array()) {
            // Keys and values alternate, and a last key without a value is ignored: with three
            // elements the loop reads 0 and 1, then stops because 2 + 1 is not below 3.
            for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                const cos::Object key = resolved_copy(source, (*array)[i]);
                if (const cos::PdfString* name = key.as_string()) {
                    // The key is resolved but the value is stored as found, so a reference stays a
                    // reference and the later copy can recognise objects that entries share.
                    out.emplace_back(name->bytes, (*array)[i + 1]);
                }
            }
        }
    }
    // Kids are read even when the node also had /Names, so a node holding both loses neither.
    if (const cos::Object* kids = cos::dict_get(*dict, "Kids")) {
        const cos::Object list = resolved_copy(source, *kids);
        if (const cos::Array* array = list.as_array()) {
            for (const cos::Object& kid : *array) {
                collect_from(source, kid, static_cast<std::uint8_t>(depth + 1), visited, out);
            }
        }
    }
}

}  // namespace

void collect_name_tree_entries(const cos::Document& source, const cos::Object& node,
                               std::uint8_t depth, std::vector<EmbeddedFileEntry>& out) {
    // Each call starts with an empty set, so walking the same tree again gives the same pairs.
    ReferenceSet visited;
    collect_from(source, node, depth, visited, out);
}

OrganizeResult<void> collect_embedded_files(cos::Document& target, const cos::Document& source,
                                            std::vector<EmbeddedFileEntry>& out) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(source.trailer);
    if (!root) return {};
    const cos::SharedObject catalog_object = cos::get_object(source, root->number);
    const cos::Dictionary* catalog = dictionary_of(*catalog_object);
    const cos::Object* names_value = catalog ? cos::dict_get(*catalog, "Names") : nullptr;
    if (!names_value) return {};
    const cos::Object names = resolved_copy(source, *names_value);
    const cos::Dictionary* names_dict = dictionary_of(names);
    const cos::Object* tree = names_dict ? cos::dict_get(*names_dict, "EmbeddedFiles") : nullptr;
    if (!tree) return {};
    // These values still use the source's object numbers, so they stay in a separate list until
    // copied. If a copy fails, `out` keeps the entries appended before it.
    std::vector<EmbeddedFileEntry> found;
    collect_name_tree_entries(source, *tree, 0, found);
    // One context serves the whole loop, which is what lets entries share copied objects; another
    // call starts with a fresh one.
    CopyContext context(source);
    for (EmbeddedFileEntry& entry : found) {
        auto copied = copy_object(context, target, entry.second);
        if (!copied) return std::unexpected(copied.error());
        out.emplace_back(std::move(entry.first), std::move(*copied));
    }
    return {};
}

OrganizeResult<void> write_embedded_files(cos::Document& document,
                                          std::vector<EmbeddedFileEntry> entries) {
    // With no entries the document is left as it is, including an attachment tree it may already
    // have.
    if (entries.empty()) return {};
    std::unordered_set<std::string> used;
    for (EmbeddedFileEntry& entry : entries) {
        if (used.insert(entry.first).second) continue;
        // Numbering follows the input order. For "a", "a", "a (2)" the second becomes "a (2)", and
        // the third, now taken, becomes "a (2) (2)". Checking each candidate against the set is
        // what keeps generated names from clashing with real ones.
        for (std::uint64_t n = 2;; ++n) {
            std::string candidate = entry.first + " (" + std::to_string(n) + ")";
            if (used.insert(candidate).second) {
                entry.first = std::move(candidate);
                break;
            }
        }
    }
    // Readers search a name tree by key order, so the pairs must be sorted. This has to follow the
    // renaming, because a suffix can change where a name belongs.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const EmbeddedFileEntry& a, const EmbeddedFileEntry& b) { return a.first < b.first; });
    cos::Array pairs;
    pairs.reserve(entries.size() * 2);
    for (EmbeddedFileEntry& entry : entries) {
        pairs.push_back(cos::Object::string(entry.first));
        pairs.push_back(std::move(entry.second));
    }
    cos::Dictionary tree;
    cos::dict_set(tree, "Names", cos::Object(std::move(pairs)));
    const std::uint32_t tree_number = cos::add_object(document, std::move(tree));
    auto root = catalog_ref(document);
    if (!root) return std::unexpected(root.error());
    auto catalog = editable_dictionary(document, *root);
    if (!catalog) return std::unexpected(catalog.error());
    cos::Dictionary& catalog_dict = *dictionary_of(*catalog);
    const cos::Object* existing = cos::dict_get(catalog_dict, "Names");
    cos::Dictionary names =
        existing && existing->as_dict() ? *existing->as_dict() : cos::Dictionary{};
    cos::dict_set(names, "EmbeddedFiles", cos::Object(cos::Reference{tree_number, 0}));
    cos::dict_set(catalog_dict, "Names", cos::Object(std::move(names)));
    // The edits were made on a separate copy of the catalog and take effect here. Number and
    // generation stay the same, so the trailer's /Root still finds it.
    cos::set_object(document, root->number, root->generation, std::move(*catalog));
    return {};
}

}  // namespace ts::organize
