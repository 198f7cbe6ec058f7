#pragma once
// A click with a Fill & Sign tool on a page: the text tool opens an inline
// entry (finishing the one open before), the date, mark and signature tools
// make their item as the tab's pending edit, and a signature tool with
// nothing saved asks for the capture dialog.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/canvas/page_point.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/fill_sign_items.hpp"
#include "ui/forms/tool_commands.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct FillSignPlacementInputs {
    double text_size = 10;
    std::string_view author;
    const std::optional<SignGraphic>* signature = nullptr;
    const std::optional<SignGraphic>* initials = nullptr;
};

// What the placement asks of the program beyond the tab.
struct FillSignPlacementOutcome {
    bool open_capture = false;
    bool initials = false;              // the capture is for the initials
    std::optional<std::string> notice;  // why nothing was placed
};

// The point where a text item's top-left corner goes for a click at `at`:
// 0.6 × the size toward the top of the page as it is shown.
PdfPoint fill_text_anchor(PdfPoint at, double size, std::uint16_t rotation);

// `date_text` is asked for only by the date tool: today's date as Fill &
// Sign writes it, or why it can't.
FillSignPlacementOutcome fill_sign_placement(
    DocumentTab& tab, FillSignTool tool, std::uint64_t page, PdfPoint at,
    const FillSignPlacementInputs& in,
    const std::function<std::expected<std::string, std::string>()>& date_text);

}  // namespace ts::ui
