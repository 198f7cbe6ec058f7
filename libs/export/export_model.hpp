#pragma once
// What the engine hands the export writers: per page the positioned text
// runs and the pictures, in points of the page as shown (its rotation
// applied), x rightwards from the left edge and y upwards from the bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ts::export_ {

using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

// Each channel nominally 0 to 1.
struct RgbColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// One piece of text on one line in one font.
struct ExportRun {
    std::string text;  // UTF-8
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double font_size = 0;  // points, scaled to the page
    RgbColor color;
    double rotation = 0;  // degrees counter-clockwise against the page as shown
    bool bold = false;
    bool italic = false;
};

// One image drawn on the page. Placements of one image object share its
// encoded bytes, so a picture repeated on every page is held once.
struct ExportImage {
    SharedBytes data;       // PNG or JPEG
    std::string extension;  // "jpg" for JPEG data, otherwise "png"
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double shown_width = 0;  // drawn size in points before rotation
    double shown_height = 0;
    double rotation = 0;  // degrees counter-clockwise
    std::string alt;      // the alternate text of its figure; empty when it has none
};

struct ExportPage {
    std::vector<ExportRun> runs;  // in the order the text extraction gave them
    std::vector<ExportImage> images;
    double width = 0;  // points
    double height = 0;
};

}  // namespace ts::export_
