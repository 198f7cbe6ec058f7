#include "cos/dangling_references.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/id_table.hpp"
#include "cos/object_references.hpp"

namespace ts::cos {

std::vector<std::uint32_t> find_dangling_references(const Document& document) {
    std::unordered_set<std::uint32_t> dangling;
    std::vector<Reference> found;
    // Pages may list the same objects many times over: each number is
    // looked up in the cross-reference data once.
    base::IdSet looked_up;
    auto keep_unlisted = [&] {
        for (const Reference& ref : found) {
            if (!looked_up.insert(ref.number, 0)) continue;
            if (!document_xref_entry(document, ref.number)) dangling.insert(ref.number);
        }
        found.clear();
    };
    collect_references(Object(document.trailer), found);
    keep_unlisted();
    DocumentCopy copy = clone_document(document);
    copy.document.changed_objects.clear();
    for (std::uint32_t n :
         document.xref_rows->object_numbers(document.xref_index, document_file(document))) {
        collect_references(*get_object_trimming_cache(copy, n), found);
        keep_unlisted();
    }
    std::vector<std::uint32_t> numbers(dangling.begin(), dangling.end());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::shared_ptr<const std::vector<std::uint32_t>> DanglingReferenceMemo::numbers_for(
    const Document& document) {
    std::lock_guard lock(mutex_);
    // Found for other bytes or another index (a repair installs a new one):
    // found again.
    if (!numbers_ || index_.lock() != document.xref_index || bytes_.lock() != document.file_bytes) {
        numbers_ =
            std::make_shared<const std::vector<std::uint32_t>>(find_dangling_references(document));
        index_ = document.xref_index;
        bytes_ = document.file_bytes;
    }
    return numbers_;
}

}  // namespace ts::cos
