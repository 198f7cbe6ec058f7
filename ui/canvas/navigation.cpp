/*
 * Turns each page move into changes of the ViewState. A target is worked out and held within the
 * document, record_history notes the page being left, and settle_at makes the target current. That
 * order matters, because record_history reads the current page that settle_at overwrites. Stepping
 * through the history shifts pages between the two lists itself, and a layout switch only settles.
 */
#include "ui/canvas/navigation.hpp"

#include <algorithm>

#include "ui/canvas/page_layout.hpp"
#include "ui/settings/text_trim.hpp"

namespace ts::ui {

void settle_at(ViewState& view, std::uint64_t page) {
    view.scroll_request = ScrollRequest{page, 0.0f};
    view.current_page = page;
    view.scroll_momentum = WheelMomentum{};
}

void record_history(ViewState& view, std::uint64_t target) {
    if (target == view.current_page) return;
    auto& back = view.back_history;
    if (back.empty() || back.back() != view.current_page) {
        back.push_back(view.current_page);
        if (back.size() > kMaxBackHistory) back.erase(back.begin());
    }
    view.forward_history.clear();
}

void go_to_page(ViewState& view, std::uint64_t page) {
    const std::uint64_t target = std::min(page, last_page(view));
    record_history(view, target);
    settle_at(view, target);
}

void step_view_history(ViewState& view, bool forward) {
    auto& from = forward ? view.forward_history : view.back_history;
    auto& to = forward ? view.back_history : view.forward_history;
    if (from.empty()) return;
    const std::uint64_t page = from.back();
    from.pop_back();
    // Must come before settle_at, which replaces the current page with the one being returned to.
    to.push_back(view.current_page);
    settle_at(view, std::min(page, last_page(view)));
}

void step_page(ViewState& view, bool forward) {
    if (view.page_count == 0) return;
    const std::uint64_t page = std::min(view.current_page, last_page(view));
    std::optional<std::uint64_t> target;
    if (!view.two_up) {
        if (forward)
            target = page + 1;
        else if (page > 0)
            target = page - 1;
    } else {
        // Pages 2 and 3 share a row without a cover, so from 3 the next row starts at 2 + 2 = 4. A
        // cover stands alone, so its next row starts at 1. Backwards, the row wanted is the one
        // holding the page just before this row.
        const std::uint64_t start = row_start(view, page);
        if (forward)
            target = (view.cover_page && start == 0) ? 1 : start + 2;
        else if (start > 0)
            target = row_start(view, start - 1);
    }
    // The forward targets above may lie past the end; returning here leaves the history untouched
    // as well.
    if (!target || *target > last_page(view)) return;
    record_history(view, *target);
    settle_at(view, *target);
}

void set_page_layout(ViewState& view, bool two_up, bool continuous) {
    if (view.two_up != two_up) {
        view.two_up = two_up;
        settle_at(view, view.current_page);
    }
    if (view.continuous != continuous) {
        view.continuous = continuous;
        settle_at(view, view.current_page);
    }
}

std::string page_label_text(const ViewState& view, const std::optional<std::string>& label) {
    if (label && !label->empty()) return *label;
    return std::to_string(view.current_page + 1);
}

std::optional<PageLayoutChoice> parse_page_layout(std::string_view text) {
    std::string name(trim_space(text));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (name == "single") return PageLayoutChoice{false, false};
    if (name == "continuous") return PageLayoutChoice{false, true};
    if (name == "two-up") return PageLayoutChoice{true, true};
    if (name == "two-page" || name == "two-up-single") return PageLayoutChoice{true, false};
    return std::nullopt;
}

}  // namespace ts::ui
