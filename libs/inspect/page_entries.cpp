/*
 * Looks up the same five keys in each page's dictionary with one dict_get_each call and copies the
 * values out; an unreadable page keeps a default record, so positions still match page_ids.
 */
#include "inspect/page_entries.hpp"

#include <array>
#include <string_view>

namespace ts::inspect {

namespace {

// These values index kPageKeys and found, so both lists must keep the same order.
enum PageKey : std::size_t { kResources, kParent, kAnnots, kTrans, kDur };
constexpr EntryKeys kPageKeys{
    std::array<std::string_view, 5>{"Resources", "Parent", "Annots", "Trans", "Dur"}};

}  // namespace

std::vector<PageEntries> read_page_entries(InspectSource& source,
                                           const std::vector<ObjectId>& page_ids) {
    std::vector<PageEntries> pages(page_ids.size());
    // Reused for each page, so dict_get_each has to set absent keys to none.
    std::array<std::optional<ObjectView>, kPageKeys.size()> found;
    for (std::size_t i = 0; i < page_ids.size(); ++i) {
        const SourceResult<ObjectView> dict = source.dictionary_by_id(page_ids[i]);
        if (!dict) continue;
        dict_get_each(source.context(), *dict, kPageKeys, found);
        pages[i] = {*dict,         found[kResources], found[kParent],
                    found[kAnnots], found[kTrans],     found[kDur]};
    }
    return pages;
}

}  // namespace ts::inspect
