/*
 * Builds a new document from chosen pages of a source, and turns a split rule into page ranges.
 * Building copies the page objects first, then the information entries and carried metadata, and
 * last prunes XObject names that the copied pages don't draw; the first step that fails returns
 * its error in place of a document. Splitting reduces either rule to ascending cut points and
 * closes a range at each.
 */
#include "organize/derived_document.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "cos/open.hpp"
#include "organize/carried_metadata.hpp"
#include "organize/document_info.hpp"
#include "organize/page_copy.hpp"
#include "organize/page_refs.hpp"
#include "organize/xobject_usage.hpp"

namespace ts::organize {

OrganizeResult<cos::Document> build_document_from_pages(const cos::Document& source,
                                                        std::span<const std::uint64_t> indices) {
    cos::Document target = cos::new_document();
    auto copy = copy_objects_with_map(target, source, indices, 0, true);
    if (!copy) return std::unexpected(copy.error());
    for (std::string_view key :
         std::array<std::string_view, 4>{"Title", "Author", "Subject", "Keywords"}) {
        if (const std::optional<std::string> text = document_info_text(source, key)) {
            // A blank text writes no entry, because the setter takes blank as removal.
            if (auto set = set_document_info_fields(target, key, *text); !set) {
                return std::unexpected(set.error());
            }
        }
    }
    if (auto carried = write_info_and_xmp(target, &source, read_carried_metadata(source),
                                          std::move(copy->object_map));
        !carried) {
        return std::unexpected(carried.error());
    }
    auto pages = collect_page_refs(target);
    if (!pages) return std::unexpected(pages.error());
    XObjectUsage usage(target);
    for (const PageRef& page : *pages) record_page_xobject_uses(usage, page);
    // An unfinished record could miss a name that a page draws, so giving up leaves the
    // dictionaries whole.
    if (!usage.gave_up) {
        if (auto pruned = prune_unused_xobjects(target, usage); !pruned) {
            return std::unexpected(pruned.error());
        }
    }
    return target;
}

namespace {

std::vector<std::uint64_t> points_of(std::uint64_t page_count, const SplitSpec& rule) {
    std::vector<std::uint64_t> points;
    if (const auto* every = std::get_if<SplitSpec::Every>(&rule.rule)) {
        const std::uint64_t n = std::max<std::uint64_t>(every->n, 1);
        // 7 pages with n = 3 give the points 3 and 6. Inside the loop n is below page_count, so
        // page_count - n can't wrap.
        for (std::uint64_t p = n; p < page_count; p += n) {
            points.push_back(p);
            if (p > page_count - n) break;  // the next step would pass the end (or wrap)
        }
        return points;
    }
    for (const std::uint64_t p : std::get<SplitSpec::Starts>(rule.rule).starts) {
        // Page 0 already starts the first part, and a cut at page_count would leave an empty last
        // one.
        if (p > 0 && p < page_count) points.push_back(p);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

}  // namespace

std::vector<PartRange> split_points(std::uint64_t page_count, const SplitSpec& rule) {
    std::vector<PartRange> ranges;
    std::uint64_t start = 0;
    for (const std::uint64_t p : points_of(page_count, rule)) {
        if (p <= start) continue;
        ranges.emplace_back(start, p);
        start = p;
    }
    // The pages after the last cut form the final part; zero pages give no range.
    if (page_count > start) ranges.emplace_back(start, page_count);
    return ranges;
}

}  // namespace ts::organize
