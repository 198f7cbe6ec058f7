/*
 * Explains in words how a page number or zoom will be clamped, without changing the document or
 * view. The entry function picks the check by option name; each check parses the value and returns
 * nothing when it can't be parsed or is already in range.
 */
#include "ui/app/launch_option_limits.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ui/app/app.hpp"
#include "ui/settings/number_text.hpp"
#include "ui/canvas/zoom.hpp"
#include "ui/app/dispatcher.hpp"

namespace ts::ui {

namespace {

std::optional<std::string> page_adjustment(const DocumentTab& tab, std::string_view value) {
    const auto number = parse_unsigned(value);
    if (!number) return std::nullopt;
    // A count of 0 gives no upper limit to compare with, so only page 0 is reported then. With 12
    // pages, 13 gives "showing page 12".
    const std::uint64_t count = tab.view.page_count;
    if (*number == 0) return std::string("pages count from 1; showing page 1");
    if (count > 0 && *number > count) {
        return fmt::format("the document has {} page{}; showing page {}", count,
                           count == 1 ? "" : "s", count);
    }
    return std::nullopt;
}

std::optional<std::string> zoom_adjustment(std::string_view value) {
    const auto factor = parse_percent(value);
    if (!factor) return std::nullopt;
    // Rounded, not cut off: a float factor such as 0.08 times 100 may land just under 8 and would
    // print as 7.
    const auto percent = [](float zoom) { return static_cast<long>(std::lround(zoom * 100.0f)); };
    if (*factor < kMinZoom || *factor > kMaxZoom) {
        const float used = *factor < kMinZoom ? kMinZoom : kMaxZoom;
        return fmt::format("zoom goes from {}% to {}%; using {}%", percent(kMinZoom),
                           percent(kMaxZoom), percent(used));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> launch_option_adjustment(const App& app, std::string_view name,
                                                    std::string_view value) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return std::nullopt;  // refused: needs an open document
    if (name == "page") return page_adjustment(*tab, value);
    if (name == "zoom") return zoom_adjustment(value);
    return std::nullopt;
}

}  // namespace ts::ui
