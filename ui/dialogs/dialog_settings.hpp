#pragma once
// The settings of the page dialogs (split, extract, rotate, page boxes)
// and of the Export dialog, kept in the App from one opening to the next.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ui/dialogs/split_request.hpp"
#include "ui/widgets/page_range_row.hpp"

namespace ts::ui {

struct PageBoxesDialogState {
    std::uint8_t boxes_pages = 0;  // 0 all pages, 1 the current page, 2 from..to
    std::uint64_t boxes_from = 1;  // 1-based
    std::uint64_t boxes_to = 1;
    std::uint64_t boxes_loaded_page = 0;
    std::uint8_t boxes_loaded_kind = 5;     // 5: load the margins from the document
    std::array<double, 4> boxes_margins{};  // left, bottom, right, top, in points
    std::uint8_t boxes_unit = 0;            // 0 in, 1 mm, 2 cm, 3 pt
    std::uint8_t boxes_kind = 1;            // organize::BoxKind; CropBox
    bool confirmed = false;                 // the dialog's OK of this frame
};

struct SplitDialogState {
    std::uint8_t split_mode = 0;  // 0 pages per file, 1 before selected pages, 2 size, 3 bookmarks
    std::uint64_t split_pages_per_file = 1;
    double split_max_megabytes = 2.0;
    std::optional<SplitRequest> request;  // Split's choice of this frame
};

struct ExtractDialogState {
    std::string extract_base_name;
    bool extract_delete = false;
    bool extract_separate = false;
    bool confirmed = false;  // the dialog's Extract of this frame
};

struct RotatePagesState {
    std::int64_t rotate_degrees = 90;     // clockwise: 90, 180 or 270
    std::uint8_t rotate_page_choice = 0;  // 0 all, 1 the selection, 2 from..to
    std::uint64_t rotate_from = 1;        // 1-based
    std::uint64_t rotate_to = 1;
    std::uint8_t rotate_parity = 0;       // 0 every page, 1 even pages, 2 odd pages
    std::uint8_t rotate_orientation = 0;  // 0 any, 1 landscape, 2 portrait
    bool confirmed = false;               // the dialog's OK of this frame
};

struct ExportDialogState {
    double export_dpi = 150.0;
    PageRangeChoice export_range{true, 1, std::numeric_limits<std::uint64_t>::max(),
                                 PageSubset::AllInRange};
    std::uint32_t export_min_pixels = 0;
    std::uint8_t export_format = 0;  // 0 PNG, 1 JPEG, 2 TIFF
    std::uint8_t export_jpeg_quality = 85;
    bool confirmed = false;  // the dialog's Export of this frame
};

}  // namespace ts::ui
