#pragma once
// Where a hidden panel came from, and putting it back there.
#include <optional>

#include "dock/layout.hpp"
#include "dock/validate.hpp"

namespace ts::dock {

// The panel's place as a location to restore later: its group neighbours,
// or for a panel alone in its group the other side of the innermost split
// that has panels; none when the panel is not in the layout.
std::optional<Location> location_of(const Layout& layout, PanelId panel);

// Puts a panel that is not in the layout back at the location. Works on a
// copy: the layout changes only when the result validates.
DockResult restore_panel(Layout& layout, PanelId panel, const Location& location);
// The layout restore_panel would make, leaving the given one alone.
std::expected<Layout, DockError> restored_layout(const Layout& layout, PanelId panel,
                                                 const Location& location);

}  // namespace ts::dock
