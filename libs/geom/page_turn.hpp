#pragma once
// Fractions of a page, from its top left, as shown turned and in its own
// unturned box. `rotation` is the page's clockwise turn (0, 90, 180 or 270;
// anything else counts as 0).
#include "geom/perspective.hpp"

namespace ts::geom {

// Where a point shown on the turned page lies across and down its box.
Point unturned_fraction(Point shown, int rotation);

// Where a point of the box shows on the turned page.
Point turned_fraction(Point unturned, int rotation);

}  // namespace ts::geom
