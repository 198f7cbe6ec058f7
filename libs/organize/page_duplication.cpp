/*
 * Duplicates pages within one document by importing them from a snapshot of that same document, so
 * duplication and the shared copy-in both run through import_pages. Indices are checked first,
 * then sorted and stripped of repeats before the copy.
 */
#include "organize/page_duplication.hpp"

#include <algorithm>

#include "organize/page_import.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {

OrganizeResult<std::vector<cos::Reference>> copy_pages_in(cos::Document& document,
                                                          const cos::Document& source,
                                                          std::span<const std::uint64_t> pages,
                                                          std::uint64_t position) {
    // The final true is the skip_field_renaming argument, which is how copied form fields keep
    // their names.
    auto imported = import_pages(document, source, pages, position, true);
    if (!imported) return std::unexpected(imported.error());
    return std::move(imported->new_pages);
}

OrganizeResult<void> duplicate_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                     std::optional<std::uint64_t> position) {
    auto count = count_pages(document);
    if (!count) return std::unexpected(count.error());
    if (auto checked = check_page_indices(pages, *count); !checked) return checked;
    if (pages.empty()) return {};
    // The checks above ensure there is a maximum and that it names an existing page. Pages {4, 1,
    // 4} give a default position of 5 and are reduced to {1, 4} below.
    const std::uint64_t at = position.value_or(*std::max_element(pages.begin(), pages.end()) + 1);
    std::vector<std::uint64_t> sorted(pages.begin(), pages.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The source is a snapshot, so the copy never reads what it is writing.
    const cos::DocumentCopy snapshot = cos::clone_document(document);
    auto copied = copy_pages_in(document, snapshot.document, sorted, at);
    if (!copied) return std::unexpected(copied.error());
    return {};
}

}  // namespace ts::organize
