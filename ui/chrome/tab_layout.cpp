/*
 * Computes tab widths, scrolling decisions and drop targets from plain numbers, without drawing or
 * keeping state between calls. plan_tab_row decides on the arrows first, because they take room
 * from the tabs, and then asks tab_width_cap for a cap within what remains. For a drag, drop_count
 * turns the pointer into a count of other drawn tabs, which drop_index turns into a tab index and
 * drop_marker_x into a position. Positions among the drawn tabs and tab indexes are different
 * things, as a tab may be left undrawn.
 */
#include "ui/chrome/tab_layout.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ts::ui {

namespace {

float spacing_total(std::size_t count) {
    // There is one gap fewer than tabs: 10 tabs give 9 x 4 = 36. The zero case is apart because
    // count - 1 would wrap around.
    return count == 0 ? 0.0f : static_cast<float>(count - 1) * kTabSpacing;
}

// The drawn tabs other than the dragged one, in order.
std::vector<const TabRect*> others(std::span<const TabRect> tabs, std::size_t dragged) {
    std::vector<const TabRect*> out;
    for (const TabRect& tab : tabs) {
        if (tab.index != dragged) out.push_back(&tab);
    }
    return out;
}

std::optional<std::size_t> position_of(std::span<const TabRect> tabs, std::size_t index) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].index == index) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> tab_width_cap(std::span<const float> widths, float fit) {
    const float total = std::accumulate(widths.begin(), widths.end(), 0.0f);
    // Written as a negation so that a NaN total also ends here, with no cap.
    if (!(total > fit)) return std::nullopt;
    std::vector<float> sorted(widths.begin(), widths.end());
    std::sort(sorted.begin(), sorted.end(),
              [](float a, float b) { return std::strong_order(a, b) < 0; });
    float rest = fit;
    std::size_t count = sorted.size();
    // Goes from narrow to wide; a tab below the equal share keeps its width and leaves the rest to
    // the others. For 100, 100, 400 in 400 points the shares are 133.3, 150 and 200, and 400
    // exceeds the last, so the cap is 200. The floor of 180 can make the row wider than `fit`.
    for (const float width : sorted) {
        const float share = rest / static_cast<float>(count);
        if (width > share) return std::max(share, kNarrowestTab);
        rest -= width;
        --count;
    }
    return std::nullopt;
}

TabRowPlan plan_tab_row(std::span<const float> widths, float room) {
    TabRowPlan plan;
    float min_total = spacing_total(widths.size());
    // A tab already under 180 is counted at its own width, since the cap never narrows it.
    for (const float width : widths) min_total += std::min(width, kNarrowestTab);
    plan.arrows = min_total > room;
    // Two arrows with a gap each take (24 + 4) x 2 = 56 points, so 2000 becomes 1944.
    plan.room = plan.arrows ? std::max(0.0f, room - (kScrollArrowSize + kTabSpacing) * 2) : room;
    plan.max_tab_width = tab_width_cap(widths, plan.room - spacing_total(widths.size()));
    return plan;
}

bool bring_active_into_view(const std::optional<TabSelection>& previous,
                            const TabSelection& current) {
    if (!previous) return true;
    const bool combine_changed = previous->combine_active != current.combine_active;
    if (previous->document_active) {
        // The document id counts only when a document is active in both selections; otherwise the
        // change of kind decides.
        const bool same = current.document_active &&
                          current.document_id == previous->document_id &&
                          current.tab_count == previous->tab_count;
        return same ? combine_changed : true;
    }
    if (current.tab_count != previous->tab_count || current.document_active) return true;
    return combine_changed;
}

std::size_t drop_count(std::span<const TabRect> tabs, std::size_t dragged, float x) {
    std::size_t count = 0;
    for (const TabRect& tab : tabs) {
        // A centre exactly at `x` is not counted. With a centre at 154, x = 155 counts the tab and
        // 150 does not.
        if (tab.index != dragged && (tab.rect.Min.x + tab.rect.Max.x) / 2 < x) ++count;
    }
    return count;
}

std::optional<std::size_t> drop_index(std::span<const TabRect> tabs, std::size_t dragged,
                                      std::size_t count, std::size_t tab_count) {
    const std::optional<std::size_t> own = position_of(tabs, dragged);
    if (!own || count == *own) return std::nullopt;
    const std::vector<const TabRect*> rest = others(tabs, dragged);
    if (rest.empty() || dragged >= tab_count) return std::nullopt;
    // Tab indexes as they are once the dragged tab is taken out.
    const auto after_removal = [dragged](std::size_t index) {
        return index > dragged ? index - 1 : index;
    };
    // Lands right behind the last other tab passed, by its index and not by the count. With 0, 2
    // and 3 drawn, dropping 0 after one tab finds index 2, which becomes 1 once 0 is taken out,
    // plus 1 gives 2.
    const std::size_t to = count == 0 ? after_removal(rest.front()->index)
                                      : after_removal(rest[std::min(count, rest.size()) - 1]->index) + 1;
    if (to == dragged || to >= tab_count) return std::nullopt;
    return to;
}

std::optional<float> drop_marker_x(std::span<const TabRect> tabs, std::size_t dragged,
                                   std::size_t count, float spacing, float clip_left,
                                   float clip_right) {
    const std::optional<std::size_t> own = position_of(tabs, dragged);
    if (own && count == *own) return std::nullopt;
    const std::vector<const TabRect*> rest = others(tabs, dragged);
    if (rest.empty()) return std::nullopt;
    const float x = count > 0 ? rest[std::min(count, rest.size()) - 1]->rect.Max.x + spacing / 2
                              : rest.front()->rect.Min.x - spacing / 2;
    const float low = clip_left + 1.0f;
    // The upper bound is raised to `low` when the clip is under 2 points wide, because std::clamp
    // needs its bounds in order.
    return std::clamp(x, low, std::max(low, clip_right - 1.0f));
}

float drag_scroll_step(float x, float visible_left, float visible_right) {
    // The left edge is tested first, so it wins where the two 24-point zones overlap.
    if (x < visible_left + 24.0f) return -8.0f;
    if (x > visible_right - 24.0f) return 8.0f;
    return 0.0f;
}

}  // namespace ts::ui
