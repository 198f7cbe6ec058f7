/*
 * Works in two passes: the references of the selected marks are gathered into a set, then every
 * page of the document, chosen or not, is filtered against that set. This is how a mark listed by
 * two pages leaves both, and how a pop-up goes even when it sits on another page than its mark.
 */
#include "redact/remove_marks.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "redact/redaction_marks.hpp"

namespace ts::redact {
namespace {

bool entry_is_dropped(const cos::Document& document, const cos::Object& entry,
                      const std::set<cos::Reference>& removed) {
    const cos::Reference* ref = entry.as_ref();
    // An annotation written directly in the array has no reference to match, so it stays even when
    // it is a Redact dictionary.
    if (ref == nullptr) return false;
    if (removed.contains(*ref)) return true;
    // A pop-up goes with the mark it belongs to.
    cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* annot = dictionary_of(*object);
    if (annot == nullptr) return false;
    const cos::Object* parent = cos::dict_get(*annot, "Parent");
    return parent != nullptr && parent->as_ref() != nullptr && removed.contains(*parent->as_ref());
}

}  // namespace

RedactResult<std::uint64_t> remove_redaction_marks(
    cos::Document& document, std::optional<std::span<const std::uint64_t>> pages) {
    std::set<cos::Reference> removed;
    std::uint64_t selected = 0;
    for (const RedactionMark& mark : read_redaction_marks(document)) {
        if (pages && std::find(pages->begin(), pages->end(), mark.page) == pages->end()) continue;
        // Counts listings, while the set holds distinct objects: a mark listed by two selected
        // pages adds two here and one to `removed`.
        ++selected;
        removed.insert(mark.annotation);
    }
    if (selected == 0) return std::unexpected(RedactError::NoMarks{});

    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        std::vector<cos::Object> entries = page_annotations(document, page.dict);
        cos::Array kept;
        kept.reserve(entries.size());
        for (cos::Object& entry : entries) {
            if (!entry_is_dropped(document, entry, removed)) kept.push_back(std::move(entry));
        }
        // Moving entries out leaves the length of `entries` as it was, so equal sizes mean nothing
        // was dropped and the page object is not rewritten.
        if (kept.size() == entries.size()) continue;

        cos::Reference reference{page.number, page.generation};
        cos::Object object = cos::clone_object(*cos::get_object(document, page.number));
        cos::Dictionary* dict = dictionary_of(object);
        if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(reference));
        cos::dict_set(*dict, "Annots", cos::Object(std::move(kept)));
        cos::set_object(document, page.number, page.generation, std::move(object));
    }
    return selected;
}

}  // namespace ts::redact
