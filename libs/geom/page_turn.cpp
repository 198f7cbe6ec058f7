/*
 * Turns page fractions clockwise and back in quarter turns, with one switch for each direction.
 */
#include "geom/page_turn.hpp"

namespace ts::geom {

Point unturned_fraction(Point shown, int rotation) {
    const double u = shown.x, v = shown.y;
    switch (rotation) {
        case 90:
            // At a turn of 90 the shown top left {0, 0} gives {0, 1}, the box's bottom left.
            return {v, 1 - u};
        case 180:
            return {1 - u, 1 - v};
        case 270:
            return {1 - v, u};
        default:
            return shown;
    }
}

Point turned_fraction(Point unturned, int rotation) {
    const double a = unturned.x, b = unturned.y;
    switch (rotation) {
        case 90:
            return {1 - b, a};
        case 180:
            return {1 - a, 1 - b};
        case 270:
            return {b, 1 - a};
        default:
            return unturned;
    }
}

}  // namespace ts::geom
