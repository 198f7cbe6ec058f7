/*
 * Gives a document whose page list is empty or unreadable a new page tree, made from the objects
 * whose /Type is Page. A scan collects their references, each gets its place in the file as a sort
 * key, and the sorted list is written under a fresh root node. write_page_tree is handed only the
 * document and the list, so the catalog is pointed at the new root first.
 */
#include "organize/rebuild_page_tree.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

struct FoundPage {
    std::uint64_t offset = 0;
    std::uint32_t index = 0;
    cos::Reference reference;

    // Pages in one object stream share its offset and are ordered by index, so (500, 2) comes
    // before (500, 7). Number and generation settle the remaining ties, which keeps the result the
    // same from run to run.
    auto key() const {
        return std::tuple(offset, index, reference.number, reference.generation);
    }
};

constexpr std::uint64_t kNoPlace = std::numeric_limits<std::uint64_t>::max();

// Where the object stands in the file: its own offset, or its object
// stream's offset and its index there; objects made since loading sort last.
FoundPage place_in_file(const cos::Document& document, cos::Reference reference) {
    FoundPage found{kNoPlace, 0, reference};
    if (document.changed_objects.contains(reference.number)) return found;
    const auto entry = cos::document_xref_entry(document, reference.number);
    if (!entry) return found;
    if (entry->kind == cos::XrefEntry::Kind::InUse) {
        found.offset = entry->offset;
    } else if (entry->kind == cos::XrefEntry::Kind::Compressed) {
        // A compressed object has no offset of its own and borrows that of its stream. If the
        // stream has changed or is not in use, the offset stays kNoPlace and only the index is
        // recorded.
        const auto stream = cos::document_xref_entry(document, entry->stream);
        if (stream && stream->kind == cos::XrefEntry::Kind::InUse &&
            !document.changed_objects.contains(entry->stream)) {
            found.offset = stream->offset;
        }
        found.index = entry->index;
    }
    return found;
}

}  // namespace

OrganizeResult<std::uint64_t> rebuild_page_tree(cos::Document& document) {
    // A failed read is treated like an empty list and goes on to the rebuild.
    if (auto pages = collect_page_refs(document); pages && !pages->empty()) return 0;
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(document.trailer);
    if (!catalog) return std::unexpected(OrganizeError::no_page_tree());

    std::vector<FoundPage> found;
    {
        // A copy of its own with trimmed caches: a scan of every object of a
        // large file must not keep them all.
        cos::DocumentCopy scan = cos::clone_document(document);
        for (std::uint32_t number : cos::object_numbers(document)) {
            const cos::SharedObject object = cos::get_object_trimming_cache(scan, number);
            const cos::Dictionary* dict = dictionary_of(*object);
            if (!dict || cos::dict_get_name(*dict, "Type") != "Page") continue;
            // Only references are kept, so nothing points into the scan copy once it is gone.
            found.push_back(
                place_in_file(document, {number, cos::object_generation(document, number)}));
        }
    }
    if (found.empty()) return 0;
    std::sort(found.begin(), found.end(),
              [](const FoundPage& a, const FoundPage& b) { return a.key() < b.key(); });

    const std::uint32_t root = cos::add_object(document, cos::Dictionary{});
    auto catalog_object = editable_dictionary(document, *catalog);
    if (!catalog_object) return std::unexpected(catalog_object.error());
    cos::dict_set(*dictionary_of(*catalog_object), "Pages", cos::Object(cos::Reference{root, 0}));
    cos::set_object(document, catalog->number, catalog->generation, std::move(*catalog_object));

    std::vector<PageRef> pages;
    pages.reserve(found.size());
    for (const FoundPage& page : found) pages.push_back(PageRef{page.reference, {}, nullptr});
    if (auto written = write_page_tree(document, pages); !written) {
        return std::unexpected(written.error());
    }
    return pages.size();
}

}  // namespace ts::organize
