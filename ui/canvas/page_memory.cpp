/*
 * Keeps cached page texts and thumbnails within byte budgets. Both trims work alike: they sum the
 * bytes, return at once if these fit, gather the entries that may go, sort them by distance and
 * erase until the total fits. Protected entries never become candidates, so the total can stay
 * above the budget when the candidates run out. The image budget is computed from what the two
 * caches hold at that moment, so trimming them first leaves more for images. The count of freed
 * bytes is static and shared by all callers.
 */
#include "ui/canvas/page_memory.hpp"

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace ts::ui {

namespace {

// Trimming walks the allocator's heaps: worth it once this much was let go.
constexpr std::uint64_t kTrimAfterBytes = std::uint64_t{16} << 20;

// Holds the page number rather than an iterator, so the list can be sorted freely and the map
// changed while walking it.
struct Candidate {
    std::uint64_t distance = 0;
    std::uint64_t page = 0;
};

// Farthest first; of two equally far, the earlier page first, as reading
// goes forward.
void sort_farthest_first(std::vector<Candidate>& candidates) {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.page < b.page;
    });
}

std::uint64_t text_bytes_of(const PageTexts& texts) {
    std::uint64_t total = 0;
    for (const auto& [page, text] : texts)
        if (text) total = saturating_add(total, page_text_bytes(*text));
    return total;
}

bool search_needs(const ViewState& view, std::uint64_t page) {
    return view.find && view.find->searching && !view.find->searched.contains(page);
}

}  // namespace

std::uint64_t page_text_bytes(const render::PageText& text) {
    // A run's text is usually one character, inside the string's own buffer.
    const std::uint64_t runs = text.size();
    // Sizes are counted, not capacities, so spare room in the buffers is left out. The division by
    // 8 counts eight entries to the byte, rounding down.
    return sizeof(render::PageText) + runs * (sizeof(render::TextRun) + sizeof(std::uint32_t)) +
           text.space_before().size() / 8 + text.search_text().folded.size() * sizeof(char32_t) +
           text.search_text().run_starts.size() * sizeof(std::uint32_t);
}

// The values are unsigned, so each side is compared before subtracting in the direction that
// cannot wrap. For the span 5 to 8, page 2 is 3 away and page 12 is 4 away.
std::uint64_t distance_from(VisibleSpan span, std::uint64_t page) {
    if (page < span.first) return span.first - page;
    if (page > span.last) return page - span.last;
    return 0;
}

std::uint64_t trim_page_texts(PageCaches& caches, const ViewState& view, VisibleSpan around,
                              std::uint64_t budget) {
    std::uint64_t total = text_bytes_of(caches.page_texts);
    if (total <= budget) return 0;
    std::vector<Candidate> candidates;
    for (const auto& [page, text] : caches.page_texts) {
        const std::uint64_t distance = distance_from(around, page);
        if (distance == 0 || search_needs(view, page)) continue;
        if (view.text_selection && view.text_selection->page == page) continue;
        candidates.push_back({distance, page});
    }
    sort_farthest_first(candidates);
    std::uint64_t freed = 0;
    for (const Candidate& candidate : candidates) {
        if (total <= budget) break;
        // The lookup cannot miss: the pages were collected from this map, and each is erased once.
        // An entry with a null text counts as 0 bytes but is erased when its turn comes.
        const auto it = caches.page_texts.find(candidate.page);
        const std::uint64_t bytes = it->second ? page_text_bytes(*it->second) : 0;
        caches.page_texts.erase(it);
        // The total may have saturated below the true sum, so the subtraction is capped to keep it
        // from wrapping.
        total -= std::min(total, bytes);
        freed += bytes;
    }
    return freed;
}

std::uint64_t trim_thumbnails(PageCaches& caches, std::span<const std::size_t> demand,
                              VisibleSpan around, std::uint64_t budget) {
    std::uint64_t total = texture_counts(caches.thumbnails).bytes;
    if (total <= budget) return 0;
    VisibleSpan centre = around;
    // minmax_element on an empty range gives the end, which must not be dereferenced. The centre
    // runs from the lowest to the highest demanded page: with demand 4 and 20, page 10 has
    // distance 0 but is not demanded, so it may still go, after all those outside.
    if (!demand.empty()) {
        const auto [low, high] = std::minmax_element(demand.begin(), demand.end());
        centre = {*low, *high};
    }
    std::vector<Candidate> candidates;
    for (const auto& [page, image] : caches.thumbnails) {
        if (std::find(demand.begin(), demand.end(), page) != demand.end()) continue;
        candidates.push_back({distance_from(centre, page), page});
    }
    sort_farthest_first(candidates);
    std::uint64_t freed = 0;
    for (const Candidate& candidate : candidates) {
        if (total <= budget) break;
        const auto it = caches.thumbnails.find(candidate.page);
        const std::uint64_t bytes = image_bytes(it->second);
        // The texture handle has to be queued before the erase below destroys the entry that holds
        // it.
        caches.textures_to_release.push_back(it->second.texture);
        caches.stale_thumbnails.erase(candidate.page);
        caches.thumbnails.erase(it);
        total -= std::min(total, bytes);
        freed += bytes;
    }
    return freed;
}

std::uint64_t image_budget(const PageCaches& caches) {
    const std::uint64_t others =
        saturating_add(text_bytes_of(caches.page_texts), texture_counts(caches.thumbnails).bytes);
    // When texts and thumbnails alone exceed the whole budget this gives 0 instead of wrapping to
    // a huge number.
    return kPageBudgetBytes - std::min(others, kPageBudgetBytes);
}

void give_back_freed_memory(std::uint64_t bytes) {
    // Called from the interface thread only.
    static std::uint64_t gathered = 0;
    // Small amounts add up across calls: 10 MiB does nothing, 7 MiB more makes 17 and trims. The
    // count then restarts at zero, without carrying the extra 1 over.
    gathered = saturating_add(gathered, bytes);
    if (gathered < kTrimAfterBytes) return;
    gathered = 0;
    malloc_trim(0);
}

}  // namespace ts::ui
