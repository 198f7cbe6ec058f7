/*
 * Reads a print-ready PDF into sheet sizes, works out which sheets must be turned to fit the job's
 * paper, and writes the PDF with those turns. read_print_ready_pdf comes first; its sheets go to
 * place_sheets, whose placements go to write_job_pdf with the same document. Sheets are known
 * throughout by their zero-based position in the document, and lengths are in points, 72 to the
 * inch.
 */
#include "winprint/job_sheets.hpp"

#include <fmt/format.h>

#include <cmath>

#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"

namespace ts::winprint {

namespace {

constexpr double kSideTolerance = 0.5;  // points

// A nearly square size counts as neither wide nor high: 612.3 by 612 is not wider than high, so it
// causes no turn.
bool wider_than_high(double width, double height) { return width > height + kSideTolerance; }

}  // namespace

std::expected<PrintReadyDocument, std::string> read_print_ready_pdf(const cos::Bytes& bytes) {
    cos::PdfResult<cos::Document> loaded = cos::load_document(
        cos::share_bytes(bytes), cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!loaded)
        return std::unexpected("the print-ready PDF could not be read for printing: " +
                               cos::pdf_error_text(loaded.error()));
    PrintReadyDocument out{std::move(*loaded), {}};
    for (const cos::PageEntry& page : cos::collect_pages(out.document)) {
        const cos::Object* media = cos::dict_get(page.dict, "MediaBox");
        // A page whose MediaBox is missing or unreadable is taken as Letter, 612 by 792 points.
        const cos::Rect box = (media ? cos::read_rect(out.document, media) : std::nullopt)
                                  .value_or(cos::Rect{0, 0, 612, 792});
        out.sheets.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0,
                              cos::page_rotation(page.dict, out.document)});
    }
    if (out.sheets.empty()) return std::unexpected("the print-ready PDF has no pages");
    return out;
}

// A quarter turn swaps the sides: 612 by 792 with rotation 90 is seen as 792 by 612. Sizes must be
// compared with the paper in this form.
std::pair<double, double> displayed_size(const JobSheet& sheet) {
    if (sheet.rotation == 90 || sheet.rotation == 270) return {sheet.height, sheet.width};
    return {sheet.width, sheet.height};
}

// Returns only the sheets that need a new rotation, so an empty result means that all fit as they
// are. The first sheet that does not fit ends the work with an error.
std::expected<std::vector<SheetPlacement>, std::string> place_sheets(
    const std::vector<JobSheet>& sheets, double paper_width, double paper_height) {
    if (!(std::isfinite(paper_width) && paper_width > 0 && std::isfinite(paper_height) &&
          paper_height > 0))
        return std::unexpected("the printer reported a paper size that is not usable");
    std::vector<SheetPlacement> placements;
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        auto [width, height] = displayed_size(sheets[k]);
        int turn = 0;
        // Turns only when paper and sheet clearly lie in different directions: 90 for wide paper,
        // 270 for high paper.
        if (wider_than_high(paper_width, paper_height) && wider_than_high(height, width))
            turn = 90;
        else if (wider_than_high(paper_height, paper_width) && wider_than_high(width, height))
            turn = 270;
        if (turn != 0) std::swap(width, height);
        if (std::abs(width - paper_width) > kSideTolerance ||
            std::abs(height - paper_height) > kSideTolerance)
            return std::unexpected(fmt::format(
                "CUPS prints one paper size per job: sheet {} is {:.2f} \u00d7 {:.2f} in, the "
                "job's paper {:.2f} \u00d7 {:.2f} in; print the sheets of each size separately",
                k + 1, width / 72.0, height / 72.0, paper_width / 72.0, paper_height / 72.0));
        // The turn is added to the page's own rotation. A 612 by 792 page with rotation 90 on 612
        // by 792 paper gets 90 + 270 = 360, which is stored as 0.
        if (turn != 0) placements.push_back({k, (sheets[k].rotation + turn) % 360});
    }
    return placements;
}

// Changes the given document in place before saving it, so the document no longer has its former
// rotations afterwards.
std::expected<cos::Bytes, std::string> write_job_pdf(
    PrintReadyDocument& document, const std::vector<SheetPlacement>& placements) {
    std::vector<std::uint64_t> chosen;
    for (const SheetPlacement& placement : placements) chosen.push_back(placement.sheet);
    std::vector<cos::PageEntry> pages = cos::pages_with_objects(document.document, chosen);
    for (const SheetPlacement& placement : placements) {
        // Placements index the page list directly, so one made for a longer document is refused
        // here instead of reading past the end.
        if (placement.sheet >= pages.size())
            return std::unexpected(fmt::format(
                "the job PDF could not be written: sheet {} is missing", placement.sheet + 1));
        cos::PageEntry& page = pages[placement.sheet];
        cos::dict_set(page.dict, "Rotate", cos::Object::integer(placement.rotation));
        // Puts the changed dictionary back under the page's own object number, so existing
        // references to the page still lead to it.
        cos::set_object(document.document, page.number, page.generation, std::move(page.dict));
    }
    cos::SaveOptions options;
    options.id_seed = cos::kWriterIdSeed;
    cos::PdfResult<cos::Bytes> saved = cos::save_document(document.document, options);
    if (!saved)
        return std::unexpected("the job PDF could not be written: " +
                               cos::pdf_error_text(saved.error()));
    return std::move(*saved);
}

}  // namespace ts::winprint
