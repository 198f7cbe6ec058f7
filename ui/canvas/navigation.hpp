#pragma once
// Moving through a tab's pages: going to a page, stepping pages or spreads,
// the back and forward history, and the page-layout switches. Every move
// leaves a scroll request that the document view carries out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Makes `page` current with a request to show its top; resets wheel momentum.
void settle_at(ViewState& view, std::uint64_t page);

// Before moving to `target`: the current page goes onto the back history
// (not twice in a row, at most kMaxBackHistory entries) unless it is the
// target, and the forward history is emptied unless the target is current.
void record_history(ViewState& view, std::uint64_t target);

// Goes to the page, capped at the last page, recording the history.
void go_to_page(ViewState& view, std::uint64_t page);

// Back (forward = false) or Forward through the history; nothing when the
// list is empty.
void step_view_history(ViewState& view, bool forward);

// The next or previous page, or spread in two-up; nothing at either end.
void step_page(ViewState& view, bool forward);

// Switches two-up and continuous, staying at the current page.
void set_page_layout(ViewState& view, bool two_up, bool continuous);

// The label when given and not empty, else the page number counted from 1.
std::string page_label_text(const ViewState& view, const std::optional<std::string>& label);

struct PageLayoutChoice {
    bool two_up = false;
    bool continuous = false;
    friend bool operator==(const PageLayoutChoice&, const PageLayoutChoice&) = default;
};

// "single", "continuous", "two-up", "two-page" or "two-up-single", in any
// letter case.
std::optional<PageLayoutChoice> parse_page_layout(std::string_view text);

}  // namespace ts::ui
