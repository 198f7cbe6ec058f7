#pragma once
// What the tool commands prime before opening a dialog or a page tool.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/header_footer.hpp"
#include "edit/watermarks.hpp"
#include "engine/picture_source.hpp"
#include "ui/comments/header_footer_state.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/hidden_info_scan.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/settings/records.hpp"
#include "ui/widgets/page_range_row.hpp"

namespace ts::ui {

// A mark's settings as the edit library makes them, but for the colour.
template <typename Settings>
Settings settings_in_colour(const std::array<double, 3>& colour) {
    Settings settings;
    settings.color = colour;
    return settings;
}

// The header & footer, watermark and background dialogs (the marks
// settings, kept between openings): the header and footer texts (Left,
// Center and Right Header, then Left, Center and Right Footer), the rest of
// each mark's settings, the picked source file of a watermark or background,
// its page when it is a PDF, whether it is used, whether existing marks are
// updated, and the pages.
struct MarksDialogState {
    HeaderFooterState header_footer;  // its texts are the six slots
    bool update = false;
    // A light grey watermark and a pale yellow background to start from.
    edit::WatermarkSettings watermark =
        settings_in_colour<edit::WatermarkSettings>({0.6, 0.6, 0.6});
    edit::BackgroundSettings background =
        settings_in_colour<edit::BackgroundSettings>({1.0, 1.0, 0.85});
    std::optional<engine::PictureSource> source;
    // The page of a picked PDF that OK places, 1-based; kept from one
    // picked PDF to the next.
    std::uint64_t file_page = 1;
    bool from_file = false;
    PageRangeChoice pages{true, 1, std::numeric_limits<std::uint64_t>::max(),
                          PageSubset::AllInRange};
    bool confirmed = false;  // the dialog's OK of this frame
};

// The Protect Using Password dialog; its command resets it on opening.
struct ProtectDialogState {
    std::string password;
    std::string password_again;
    bool allow_copying = false;
    bool allow_screen_readers = true;
    bool encrypt_metadata = true;    // the RC4 levels always encrypt it
    std::uint8_t printing = 2;       // 0 none, 1 low resolution, 2 high resolution
    std::uint8_t compatibility = 3;  // 0 RC4 40, 1 RC4 128, 2 AES 128, 3 AES 256
    std::uint8_t changes = 0;        // 0 none ... 4 any except extracting pages
    bool for_viewing = true;         // false: the permissions password
    bool advanced_open = false;
    bool apply_confirmed = false;  // the dialog's Apply of this frame
};

struct ToolDialogStates {
    MarksDialogState marks;
    ProtectDialogState protect;
    std::optional<ReplacePagesState> replace_pages;
    std::vector<HiddenItem> hidden_items;  // the last scan's rows
    HiddenScan hidden_scan;
    PendingStamp pending_stamp;
    ImagesToPdfDialog images_to_pdf;
    DocumentJsState document_js;
    PdfaDialogState pdfa;
    std::uint8_t summary_sort = 0;  // 0 page, 1 author, 2 date, 3 type
    bool summary_confirmed = false;  // Summarize's Create of this frame
};

}  // namespace ts::ui
