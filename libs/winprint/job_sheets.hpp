#pragma once
// The sheets of a print-ready PDF as a print job sees them, the turns that
// put each one on the job's paper, and the job PDF with those turns made.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::winprint {

// A sheet's MediaBox origin and size in points and its rotation.
struct JobSheet {
    double x0 = 0;
    double y0 = 0;
    double width = 0;
    double height = 0;
    int rotation = 0;  // 0, 90, 180 or 270
    friend bool operator==(const JobSheet&, const JobSheet&) = default;
};

struct PrintReadyDocument {
    cos::Document document;
    std::vector<JobSheet> sheets;  // never empty
};

// A sheet that must change: only turned, keeping its content and size.
struct SheetPlacement {
    std::uint64_t sheet = 0;
    int rotation = 0;  // the new rotation, 0 to 359
    friend bool operator==(const SheetPlacement&, const SheetPlacement&) = default;
};

std::expected<PrintReadyDocument, std::string> read_print_ready_pdf(const cos::Bytes& bytes);

// The sheet's size as displayed: its box turned by its rotation.
std::pair<double, double> displayed_size(const JobSheet& sheet);

// The turn each sheet needs to lie on the paper (width × height points) the
// way the paper lies; fails for a sheet of another size, naming the first.
std::expected<std::vector<SheetPlacement>, std::string> place_sheets(
    const std::vector<JobSheet>& sheets, double paper_width, double paper_height);

// The document with the placements' rotations written into its pages.
std::expected<cos::Bytes, std::string> write_job_pdf(PrintReadyDocument& document,
                                                     const std::vector<SheetPlacement>& placements);

}  // namespace ts::winprint
