#include "cos/xref_rows.hpp"

#include <algorithm>

namespace ts::cos {

namespace {

// Numbers are held by number while they are at most about twice as many as
// the rows listed, so that a hostile index listing a few huge numbers costs
// no more memory than a plain one.
std::uint64_t dense_limit(std::uint64_t listed) { return 2 * listed + 1024; }

struct Extent {
    std::uint64_t top = 0;     // one past the highest number a row stands for
    std::uint64_t listed = 0;  // rows listed
    bool wraps = false;        // some row stands for a number past 32 bits
};

Extent extent_of(const XrefSections& sections) {
    Extent extent;
    for (const XrefSection& section : sections.sections) {
        for (const XrefSectionPart* part :
             {&section.primary, section.hybrid ? &*section.hybrid : nullptr}) {
            if (!part) continue;
            for (const XrefSubsection& sub : part->subsections) {
                const std::uint64_t end = std::uint64_t{sub.first} + sub.count;
                extent.top = std::max(extent.top, end);
                extent.wraps = extent.wraps || end > std::uint64_t{UINT32_MAX} + 1;
                extent.listed += listed_rows(*part, sub);
            }
        }
    }
    return extent;
}

}  // namespace

XrefRows::XrefRows(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                   const std::vector<XrefRow>& as_read) {
    if (!as_read.empty()) built_.run([&] { build(index, file, as_read); });
}

void XrefRows::build(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                     const std::vector<XrefRow>& as_read) {
    index_ = index;
    file_ = file;
    if (const auto* map = std::get_if<XrefMap>(index.get())) {
        const std::uint64_t top = map->empty() ? 0 : std::uint64_t{map->last_number()} + 1;
        complete_ = top <= dense_limit(map->size());
        if (!complete_) return;
        rows_.resize(static_cast<std::size_t>(top));
        for (const XrefMap::Item& item : map->items()) {
            rows_[item.number] = XrefRow::of(item.entry());
        }
        return;
    }
    const auto& sections = std::get<XrefSections>(*index);
    const Extent extent = extent_of(sections);
    complete_ = !extent.wraps && extent.top <= dense_limit(extent.listed);
    if (!complete_) return;
    rows_.resize(static_cast<std::size_t>(extent.top));
    if (sections.sections.size() == 1 && !sections.sections.front().hybrid &&
        as_read.size() == extent.listed) {
        // A lone table or stream is in force for every number it lists: the
        // rows its reader decoded go where their numbers say.
        auto row = as_read.begin();
        const XrefSectionPart& part = sections.sections.front().primary;
        for (const XrefSubsection& sub : part.subsections) {
            const std::uint64_t count = listed_rows(part, sub);
            std::copy_n(row, count, rows_.begin() + sub.first);
            row += static_cast<std::ptrdiff_t>(count);
        }
        return;
    }
    for (std::uint32_t n = 0; n < rows_.size(); ++n) {
        rows_[n] = XrefRow::of(xref_entry(*index, n, file));
    }
}

void XrefRows::build_once(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
    built_.run([&] { build(index, file, {}); });
}

std::vector<std::uint32_t> XrefRows::object_numbers(const std::shared_ptr<const XrefIndex>& index,
                                                    FileSpan file) {
    if (!ready_for(index, file)) return xref_object_numbers(*index, file);
    constexpr auto kFree = 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Free);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(rows_.size());
    for (std::uint32_t n = 0; n < rows_.size(); ++n) {
        if (rows_[n].kind > kFree) numbers.push_back(n);
    }
    return numbers;
}

}  // namespace ts::cos
