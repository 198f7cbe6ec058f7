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

constexpr std::uint8_t kNone = 0;
constexpr auto kFree = 1 + static_cast<std::uint8_t>(XrefEntry::Kind::Free);

// Whether the rows as read hold a row for each row that every part lists.
bool rows_fit_parts(const XrefSections& sections, const std::vector<XrefSectionRows>& as_read) {
    if (as_read.size() != sections.sections.size()) return false;
    const auto listed = [](const XrefSectionPart& part) {
        std::uint64_t rows = 0;
        for (const XrefSubsection& sub : part.subsections) rows += listed_rows(part, sub);
        return rows;
    };
    for (std::size_t s = 0; s < as_read.size(); ++s) {
        const XrefSection& section = sections.sections[s];
        if (as_read[s].primary.size() != listed(section.primary)) return false;
        const std::uint64_t hybrid = section.hybrid ? listed(*section.hybrid) : 0;
        if (as_read[s].hybrid.size() != hybrid) return false;
    }
    return true;
}

// Calls `visit(number, row)` for each row of a part, in reading order.
template <class Visit>
void for_each_row(const XrefSectionPart& part, const std::vector<XrefRow>& rows,
                  const Visit& visit) {
    auto row = rows.begin();
    for (const XrefSubsection& sub : part.subsections) {
        const std::uint64_t count = listed_rows(part, sub);
        for (std::uint64_t i = 0; i < count; ++i, ++row) {
            visit(static_cast<std::uint32_t>(sub.first + i), *row);
        }
    }
}

// A part's rows as read, found by number.
class PartRows {
  public:
    PartRows(const XrefSectionPart& part, const std::vector<XrefRow>& rows)
        : part_(part), rows_(rows) {
        std::uint64_t start = 0;
        starts_.reserve(part.subsections.size());
        for (const XrefSubsection& sub : part.subsections) {
            starts_.push_back(start);
            start += listed_rows(part, sub);
        }
    }

    // The row of `number`; none when the part does not list it.
    XrefRow row(std::uint32_t number) const {
        const auto& subs = part_.subsections;
        const auto after =
            std::upper_bound(subs.begin(), subs.end(), number,
                             [](std::uint32_t n, const XrefSubsection& s) { return n < s.first; });
        if (after == subs.begin()) return {};
        const auto at = static_cast<std::size_t>(after - subs.begin() - 1);
        const std::uint64_t k = number - subs[at].first;
        if (k >= listed_rows(part_, subs[at])) return {};
        return rows_[static_cast<std::size_t>(starts_[at] + k)];
    }

  private:
    const XrefSectionPart& part_;
    const std::vector<XrefRow>& rows_;
    std::vector<std::uint64_t> starts_;
};

}  // namespace

XrefRows::XrefRows(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                   const std::vector<XrefSectionRows>& as_read) {
    if (!as_read.empty()) built_.run([&] { build(index, file, as_read); });
}

void XrefRows::build(const std::shared_ptr<const XrefIndex>& index, FileSpan file,
                     const std::vector<XrefSectionRows>& as_read) {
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
    if (rows_fit_parts(sections, as_read)) {
        place(sections, as_read);
        return;
    }
    for (std::uint32_t n = 0; n < rows_.size(); ++n) {
        rows_[n] = XrefRow::of(xref_entry(*index, n, file));
    }
}

void XrefRows::place(const XrefSections& sections, const std::vector<XrefSectionRows>& as_read) {
    for (std::size_t s = sections.sections.size(); s-- > 0;) {
        const XrefSection& section = sections.sections[s];
        const XrefSectionRows& rows = as_read[s];
        // A row that gives no entry leaves the older one in force, as a
        // look-up passes on to the older section.
        for_each_row(section.primary, rows.primary, [&](std::uint32_t n, const XrefRow& row) {
            if (row.kind != kNone) rows_[n] = row;
        });
        if (!section.hybrid) continue;
        // The hybrid stream decides where the table gives no entry or a
        // free one.
        const PartRows table{section.primary, rows.primary};
        for_each_row(*section.hybrid, rows.hybrid, [&](std::uint32_t n, const XrefRow& row) {
            const std::uint8_t listed = table.row(n).kind;
            if (row.kind != kNone && (listed == kNone || listed == kFree)) rows_[n] = row;
        });
    }
}

void XrefRows::build_once(const std::shared_ptr<const XrefIndex>& index, FileSpan file) {
    built_.run([&] { build(index, file, {}); });
}

std::vector<std::uint32_t> XrefRows::object_numbers(const std::shared_ptr<const XrefIndex>& index,
                                                    FileSpan file) {
    if (!ready_for(index, file)) return xref_object_numbers(*index, file);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(rows_.size());
    for (std::uint32_t n = 0; n < rows_.size(); ++n) {
        if (rows_[n].kind > kFree) numbers.push_back(n);
    }
    return numbers;
}

}  // namespace ts::cos
