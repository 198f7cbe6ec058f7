/*
 * Turns the summary's entries into headings and rows, and keeps the result until its source
 * changes. Each entry gets a sort key of page, tab position and summary index; one pass over the
 * sorted keys then opens a group wherever the page changes. field_panel_lines wraps this in a
 * cache check.
 */
#include "ui/panels/fields_list.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace ts::ui {

namespace {

// The largest value, so fields without a tab position sort behind those with one.
constexpr std::uint64_t kNoTabPosition = std::numeric_limits<std::uint64_t>::max();

// A field without widgets also yields kNoTabPosition.
std::uint64_t first_tab_position(const forms::FormField& field) {
    std::uint64_t first = kNoTabPosition;
    for (const forms::FieldWidget& widget : field.widgets)
        first = std::min(first, widget.tab_index.value_or(kNoTabPosition));
    return first;
}

// Entries without a page sort first, then by page.
std::uint64_t page_sort_key(const std::optional<std::size_t>& page) {
    // The shift by one keeps page 0 (key 1) apart from no page (key 0).
    return page ? static_cast<std::uint64_t>(*page) + 1 : 0;
}

}  // namespace

FieldPanelLines build_field_panel_lines(std::span<const inspect::InspectField> entries,
                                        std::span<const forms::FormField> fields) {
    // try_emplace keeps the first field of a name. The keys are views into `fields`, which
    // outlives the map.
    std::unordered_map<std::string_view, std::size_t> by_name;
    by_name.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) by_name.try_emplace(fields[i].name, i);

    struct Keyed {
        std::uint64_t page = 0;
        std::uint64_t tab = kNoTabPosition;
        std::size_t entry = 0;
        std::optional<std::size_t> field;
    };
    std::vector<Keyed> keyed(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed[i].page = page_sort_key(entries[i].page_index);
        keyed[i].entry = i;
        if (const auto found = by_name.find(entries[i].full_name); found != by_name.end()) {
            keyed[i].field = found->second;
            keyed[i].tab = first_tab_position(fields[found->second]);
        }
    }
    // The sort is not stable, so the entry index breaks ties and keeps summary order.
    std::ranges::sort(keyed, [](const Keyed& a, const Keyed& b) {
        return std::tie(a.page, a.tab, a.entry) < std::tie(b.page, b.tab, b.entry);
    });

    FieldPanelLines lines;
    lines.reserve(entries.size() + 16);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const inspect::InspectField& entry = entries[keyed[i].entry];
        if (i == 0 || keyed[i].page != keyed[i - 1].page) {
            FieldPanelLine heading;
            heading.heading = true;
            heading.page = entry.page_index;
            lines.push_back(heading);
        }
        FieldPanelLine row;
        row.page = entry.page_index;
        row.entry = keyed[i].entry;
        if (keyed[i].field) {
            const forms::FormField& field = fields[*keyed[i].field];
            for (std::size_t w = 0; w < field.widgets.size(); ++w) {
                // Two empty pages compare equal, so an unplaced entry matches the first unplaced
                // widget.
                if (field.widgets[w].page != entry.page_index) continue;
                row.field = keyed[i].field;
                row.widget = static_cast<std::uint32_t>(w);
                break;
            }
        }
        lines.push_back(row);
    }
    return lines;
}

std::shared_ptr<const FieldPanelLines> field_panel_lines(FieldsPanelCache& cache,
                                                         const engine::Session& session) {
    const std::vector<inspect::InspectField>& entries = session.structure.inspected.form_fields;
    // The lists are compared by address and count, not by content, which keeps the check cheap
    // enough for each frame.
    const FieldPanelSource source{session.id, session.form_fields.get(), entries.data(),
                                  entries.size(), session.edit_count};
    if (!cache.lines || cache.source != source) {
        cache.source = source;
        // A new list is made instead of refilling the old one, so a holder of the old pointer can
        // go on reading it.
        cache.lines = std::make_shared<const FieldPanelLines>(
            build_field_panel_lines(entries, *session.form_fields));
    }
    return cache.lines;
}

}  // namespace ts::ui
