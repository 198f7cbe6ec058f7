/*
 * Collects the widgets of each page, sorts every page by its own rule and then numbers them with
 * one running counter. Row and column order share order_lines, which swaps the roles of the two
 * axes.
 */
#include "forms/tab_order.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

namespace ts::forms {

namespace {

// A widget's rectangle and the indices needed to find it again after sorting.
struct Entry {
    std::array<double, 4> rect;
    std::size_t field = 0;
    std::size_t widget = 0;
    std::size_t annot = 0;
};

// The total order of 64-bit floats, so NaN sorts without breaking the sort.
bool less(double a, double b) { return std::strong_order(a, b) < 0; }

// Groups the entries, sorted along one axis, into lines whose leading edges
// lie within half the first entry's extent (at least 2), and sorts each line
// along the other axis.
void order_lines(std::vector<Entry>& entries, bool rows) {
    // PDF y grows upwards, so rect[3] is the top edge: rows run from the highest top down, columns
    // from the smallest left edge.
    auto lead = [rows](const Entry& e) { return rows ? e.rect[3] : e.rect[0]; };
    auto extent = [rows](const Entry& e) {
        return rows ? e.rect[3] - e.rect[1] : e.rect[2] - e.rect[0];
    };
    auto across = [rows](const Entry& e) { return rows ? e.rect[0] : e.rect[3]; };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return rows ? less(lead(b), lead(a)) : less(lead(a), lead(b));
    });
    std::size_t start = 0;
    while (start < entries.size()) {
        const Entry& first = entries[start];
        // With a first entry 20 high and its top at 100, the reach is 10: tops at 95 and 91 join
        // the line, and 90 starts the next. Distance is measured from the first entry, so a line
        // cannot drift.
        const double reach = std::max(extent(first) / 2, 2.0);
        std::size_t end = start + 1;
        while (end < entries.size() && std::fabs(lead(entries[end]) - lead(first)) < reach) ++end;
        // `reach` and `end` must be settled before this sort, which can put a different entry
        // where `first` refers.
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(start),
                         entries.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](const Entry& a, const Entry& b) {
                             return rows ? less(across(a), across(b)) : less(across(b), across(a));
                         });
        start = end;
    }
}

}  // namespace

void number_tab_order(std::vector<FormField>& fields, std::span<const PageTabs> page_orders,
                      const std::vector<std::vector<std::size_t>>& annot_positions) {
    std::vector<std::vector<Entry>> pages(page_orders.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        for (std::size_t w = 0; w < fields[f].widgets.size(); ++w) {
            FieldWidget& widget = fields[f].widgets[w];
            // Clears an earlier number, so widgets skipped by the next check do not keep a stale
            // one.
            widget.tab_index.reset();
            if (!widget.page || *widget.page >= pages.size()) continue;
            pages[*widget.page].push_back({widget.rect, f, w, annot_positions[f][w]});
        }
    }
    // Not reset between pages, which makes the numbers unique across the document.
    std::uint64_t next = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<Entry>& entries = pages[p];
        if (page_orders[p] == PageTabs::Annotations) {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.annot < b.annot; });
        } else {
            order_lines(entries, page_orders[p] == PageTabs::Rows);
        }
        for (const Entry& e : entries) fields[e.field].widgets[e.widget].tab_index = next++;
    }
}

}  // namespace ts::forms
