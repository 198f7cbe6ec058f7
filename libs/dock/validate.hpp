#pragma once
// The limits of a valid layout and the bounded walks that test them; every
// entry point that takes a stored layout runs validate_layout first.
#include <expected>
#include <optional>
#include <vector>

#include "dock/layout.hpp"

namespace ts::dock {

using DockResult = std::expected<void, DockError>;

// Finite, not negative (either zero) and not above the variant's limit.
bool valid_split_size(SplitSize size);
// A stack height: finite, not negative and at most 1,000,000.
bool valid_height(float height);
// x and y finite within ±1,000,000; width and height finite, above 0, at
// most 1,000,000.
bool valid_rect(const DockRect& rect);

// The first broken limit, checked with an explicit stack in walk order
// (root first, first child before second, then the floating windows).
DockResult validate_layout(const Layout& layout);

// The layout's panels in walk order, bounded by the node, panel and window
// limits, so it is safe on a layout that was never validated.
std::vector<PanelId> collect_layout_panels(const Layout& layout);
bool layout_shows(const Layout& layout, PanelId panel);

}  // namespace ts::dock
