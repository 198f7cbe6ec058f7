#pragma once
// What every printed sheet carries: which pages, where, at what scale and
// turned how far, with which clip, and which borders and cut marks. Pure
// geometry in points, sheet origin at the lower-left corner, y up; page
// coordinates are the page as displayed (crop box, /Rotate, /UserUnit).
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "cos/geometry.hpp"
#include "print/print_error.hpp"

namespace ts::print {

enum class Scaling : std::uint8_t { Fit = 0, ActualSize = 1, Shrink = 2, Custom = 3 };
enum class PageOrder : std::uint8_t {
    Horizontal = 0,
    HorizontalReversed = 1,
    Vertical = 2,
    VerticalReversed = 3,
    CutAndStack = 4,
};
enum class BookletSubset : std::uint8_t { BothSides = 0, FrontOnly = 1, BackOnly = 2 };
enum class Binding : std::uint8_t { Left = 0, Right = 1 };
enum class Orientation : std::uint8_t { Auto = 0, Portrait = 1, Landscape = 2 };
enum class AnnotationPrint : std::uint8_t {
    DocumentOnly = 0,
    DocumentAndMarkups = 1,
    DocumentAndStamps = 2,
    FormFieldsOnly = 3,
};

// The printed area of a page for labels, in its display space. `turn`: 0
// turns it counter-clockwise when it must be turned, 1 clockwise, 2 means
// the page has no area.
struct LabelArea {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint8_t turn = 2;
    friend bool operator==(const LabelArea&, const LabelArea&) = default;
};

struct ImagePrint {
    double dpi = 300;
    bool grayscale = false;
    friend bool operator==(const ImagePrint&, const ImagePrint&) = default;
};

// One page per sheet.
struct Single {
    Scaling scaling = Scaling::Fit;
    double custom_percent = 100;
};
// Several pages per sheet in a grid.
struct Multiple {
    std::uint64_t columns = 1, rows = 2;
    std::uint64_t per_sheet = 2;
    PageOrder order = PageOrder::Horizontal;
    bool border = false;
    bool auto_rotate = true;
};
// Saddle-stitched: two pages on each side of a folded sheet.
struct Booklet {
    BookletSubset subset = BookletSubset::BothSides;
    Binding binding = Binding::Left;
};
// One page tiled over several sheets.
struct Poster {
    double tile_scale_percent = 100;
    double overlap = 0;
    bool cut_marks = false;
};
// Each page cut to its printed area, turned upright and fitted to a sheet.
struct Labels {
    bool upside_down = false;
};

using SheetLayout = std::variant<Single, Multiple, Booklet, Poster, Labels>;

struct PrintJobSettings {
    std::vector<std::uint64_t> pages;    // print order, repeats allowed
    std::vector<LabelArea> label_areas;  // by page index, read by Labels only
    std::optional<ImagePrint> as_image;  // read by the engine, not the layout
    SheetLayout layout = Single{};
    double paper_width = 612, paper_height = 792;  // only short and long side matter
    Orientation orientation = Orientation::Auto;
    AnnotationPrint comments_and_forms = AnnotationPrint::DocumentAndMarkups;
};

struct Segment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const Segment&, const Segment&) = default;
};

struct PlacedPage {
    cos::Rect clip;      // page display space: only this part is drawn
    cos::Matrix matrix;  // page display space to sheet space
    std::uint64_t page = 0;
    friend bool operator==(const PlacedPage&, const PlacedPage&) = default;
};

struct Sheet {
    std::vector<PlacedPage> placements;  // drawn in order
    std::vector<cos::Rect> borders;      // stroked page borders
    std::vector<Segment> marks;          // stroked cut marks
    double width = 0, height = 0;
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

// The preview lays out several times a frame and the print library refuses
// more, so a job never needs more sheets than this.
inline constexpr std::uint64_t kMaxPrintSheets = 100'000;

// `page_sizes` holds the display size of every page (its length is the
// page count). The sheets in print order, never empty, or the first
// failure; never a partial result.
std::expected<std::vector<Sheet>, PrintError> layout_sheets(
    std::span<const std::pair<double, double>> page_sizes, const PrintJobSettings& settings);

}  // namespace ts::print
