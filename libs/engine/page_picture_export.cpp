/*
 * Turns pages of an open document into picture files, plain text or an image-only PDF, working on
 * a copy of the session's render state. render_snapshot makes that copy, a renderer is built on
 * it, and the drawing and text functions send the renderer one request per page. Embedded images
 * take another path: the snapshot's bytes are loaded again as a document. Page numbers are
 * zero-based in calls and one-based in error texts.
 */
#include "engine/page_picture_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/white_space.hpp"
#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "create/images_to_pdf.hpp"
#include "engine/picture_codecs.hpp"
#include "engine/session_refresh.hpp"
#include "text/page_text_extraction.hpp"
#include "text/text_queries.hpp"

namespace ts::engine {

namespace {

constexpr double kMinPictureDpi = 18, kMaxPictureDpi = 1200;
constexpr double kMinPrintDpi = 72, kMaxPrintDpi = 600;
constexpr std::uint64_t kSnapshotDecodeLimit = 1'073'741'824;

std::string missing_page(std::uint64_t page) {
    return fmt::format("page {} does not exist", page + 1);
}

std::string page_failure(std::uint64_t page, const std::string& text) {
    return fmt::format("page {}: {}", page + 1, text);
}

// The smaller of two operands, a NaN one skipped.
float min_skipping_nan(float a, float b) {
    // std::min(NaN, b) would return NaN, since the comparison is false, so both operands are
    // tested. The result is NaN only when both are.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

render::RenderResult render_page_raster(render::PageRenderer& renderer, std::uint64_t page,
                                        double dpi) {
    render::RenderRequest request;
    request.page = page;
    // A point is 1/72 inch, so 144 dpi becomes scale 2.
    request.scale = static_cast<float>(dpi / 72.0);
    return render::run_render_request(renderer, request);
}

// The dpi stated by a picture of `page` drawn at `dpi`.
double page_resolution(const std::vector<std::array<float, 2>>& sizes, std::uint64_t page,
                       double dpi) {
    return page < sizes.size() ? effective_resolution(sizes[page], dpi) : dpi;
}

}  // namespace

RenderSnapshot render_snapshot(const Session& session) {
    RenderSnapshot snapshot;
    for (const inspect::SummaryPage& page : session.structure.inspected.pages)
        snapshot.page_sizes.push_back(page.size);
    snapshot.options = session.render_options;
    snapshot.bytes = session.render_source;
    snapshot.page_count = session.structure.inspected.pages.size();
    return snapshot;
}

PagePictureSource page_picture_source(const RenderSnapshot& snapshot) {
    return {snapshot.page_sizes, snapshot.page_count,
            render::new_page_renderer(snapshot.bytes, snapshot.options, &text::read_request_text)};
}

double effective_resolution(std::array<float, 2> size, double dpi) {
    // Sides under one point count as one, which keeps the divisions below away from zero. NaN
    // needs its own test, as std::max(NaN, 1.0f) returns NaN.
    const float pw = std::isnan(size[0]) ? 1.0f : std::max(size[0], 1.0f);
    const float ph = std::isnan(size[1]) ? 1.0f : std::max(size[1], 1.0f);
    const float by_side = static_cast<float>(render::kMaxWholeSide) / std::max(pw, ph);
    const float by_count = std::sqrt(static_cast<float>(render::kMaxWholePixels) / (pw * ph));
    // Both raster limits must hold, so the smaller scale wins. For 612 x 792 points at 1200 dpi,
    // 16.67 is asked for and the side limit gives 8192 / 792 = 10.34, about 744.7 dpi; for 2000 x
    // 2000 the pixel limit is the lower one and gives 4, or 288 dpi.
    const float limit = min_skipping_nan(by_side, by_count);
    float scale = min_skipping_nan(static_cast<float>(dpi / 72.0), limit);
    // A zero, negative or subnormal scale is replaced by the largest the limits allow, with the
    // smallest normal float as floor, so the result stays above zero. A dpi of 0 thus gives the
    // same answer as a very high one.
    if (!std::isnormal(scale) || scale <= 0)
        scale = std::max(std::min(by_side, by_count), std::numeric_limits<float>::min());
    return static_cast<double>(scale) * 72.0;
}

std::expected<cos::Bytes, std::string> export_page_picture(PagePictureSource& source,
                                                           std::uint64_t page, double dpi,
                                                           PictureFormat format,
                                                           std::uint8_t jpeg_quality) {
    if (page >= source.page_count) return std::unexpected(missing_page(page));
    // NaN is caught first because std::clamp would hand it back unchanged; it becomes 18 dpi.
    const double clamped =
        std::isnan(dpi) ? kMinPictureDpi : std::clamp(dpi, kMinPictureDpi, kMaxPictureDpi);
    render::RenderResult raster = render_page_raster(source.renderer, page, clamped);
    if (raster.error) return std::unexpected(page_failure(page, *raster.error));
    // A large page may be drawn below the clamped dpi, so the figure to record is worked out from
    // the page's size. PNG is given none.
    const double resolution = page_resolution(source.page_sizes, page, clamped);
    std::expected<cos::Bytes, std::string> file;
    switch (format) {
        case PictureFormat::Png:
            file = encode_png(raster.width, raster.height, raster.pixels);
            break;
        case PictureFormat::Jpeg:
            file =
                encode_jpeg(raster.width, raster.height, raster.pixels, jpeg_quality, resolution);
            break;
        case PictureFormat::Tiff:
            file = encode_tiff(raster.width, raster.height, raster.pixels, resolution);
            break;
    }
    return file;
}

std::expected<std::string, std::string> page_plain_text(PagePictureSource& source,
                                                        std::uint64_t page) {
    if (page >= source.page_count) return std::unexpected(missing_page(page));
    render::RenderRequest request;
    request.page = page;
    request.want_text = true;
    const render::RenderResult result = render::run_render_request(source.renderer, request);
    // Text decides success: the error is read only when no text came back.
    if (result.page_text)
        return text::join_text_runs(*result.page_text, 0, result.page_text->runs().size());
    return std::unexpected(page_failure(page, result.error.value_or("no text layer")));
}

std::expected<std::string, std::string> pages_plain_text(PagePictureSource& source,
                                                         std::span<const std::uint64_t> pages) {
    std::string all;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::expected<std::string, std::string> page = page_plain_text(source, pages[i]);
        // One failing page discards the text gathered so far, so callers get the whole list or an
        // error.
        if (!page) return std::unexpected(std::move(page.error()));
        if (i > 0) all += '\f';
        // Trimming comes before the line feed, so a blank page adds a bare line feed and keeps its
        // place in the sequence.
        all += base::trim_white_space_end(*page);
        all += '\n';
    }
    return all;
}

std::expected<create::PageImageExport, std::string> export_embedded_images(
    const RenderSnapshot& snapshot, std::span<const std::uint64_t> pages, std::uint32_t min_side) {
    std::optional<std::string> password;
    if (snapshot.options.password) password = *snapshot.options.password;
    cos::PdfResult<cos::Document> document = cos::load_document(
        snapshot.bytes, cos::OpenCredentials::password(std::move(password)), kSnapshotDecodeLimit);
    if (!document) return std::unexpected(document.error().message());
    return create::export_page_images(*document, pages, min_side);
}

std::expected<cos::Bytes, std::string> print_pages_as_images(
    const Session& session, const std::vector<std::uint64_t>& pages,
    const print::ImagePrint& picture, bool hide_comments) {
    RenderSnapshot snapshot = render_snapshot(session);
    // Set on the snapshot's own options, so the session's view keeps its setting.
    snapshot.options.hide_comments = hide_comments;
    const double clamped = std::isnan(picture.dpi)
                               ? kMinPrintDpi
                               : std::clamp(picture.dpi, kMinPrintDpi, kMaxPrintDpi);
    // Every page is drawn at the lowest resolution any of them allows, so
    // that the pictures and the resolution they are placed at agree.
    double lowest = clamped;
    // This pass must finish before drawing starts: the shared dpi isn't known until the last page
    // has been seen, and a missing page is refused before costly work is done.
    for (const std::uint64_t page : pages) {
        if (page >= snapshot.page_count) return std::unexpected(missing_page(page));
        lowest = std::min(lowest, page_resolution(snapshot.page_sizes, page, clamped));
    }
    render::PageRenderer renderer =
        render::new_page_renderer(snapshot.bytes, snapshot.options, &text::read_request_text);
    std::vector<std::string> names;
    std::vector<cos::Bytes> files;
    for (const std::uint64_t page : pages) {
        render::RenderResult raster = render_page_raster(renderer, page, lowest);
        if (raster.error) return std::unexpected(page_failure(page, *raster.error));
        for (render::Rgba& p : raster.pixels) {
            // Lays the pixel over white, taking its colour as already multiplied by alpha, so the
            // white showing through is 255 - a. Half-covered red (128, 0, 0, 128) has lift 127 and
            // becomes (255, 127, 127). The min stops a sum above 255 from wrapping when narrowed
            // to 8 bits.
            const unsigned lift = 255u - p.a;
            unsigned r = std::min(255u, p.r + lift), g = std::min(255u, p.g + lift),
                     b = std::min(255u, p.b + lift);
            // The weights add up to 1000, so white stays 255, and pure red gives 255 * 299 / 1000
            // = 76. The sum is complete before r, g and b are overwritten.
            if (picture.grayscale) r = g = b = (r * 299 + g * 587 + b * 114) / 1000;
            p = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b), 255};
        }
        std::expected<cos::Bytes, std::string> png =
            encode_png(raster.width, raster.height, raster.pixels);
        if (!png) return std::unexpected(std::move(png.error()));
        names.push_back(fmt::format("page-{}.png", page + 1));
        files.push_back(std::move(*png));
    }
    std::vector<create::ImageInput> inputs;
    for (std::size_t i = 0; i < files.size(); ++i) inputs.push_back({names[i], files[i]});
    // encode_png was given no resolution, so it is passed here to size the pages: 8000 pixels at
    // 288 dpi come out as 2000 points.
    std::expected<cos::Document, create::CreateError> document =
        create::create_pdf_from_images(inputs, true, lowest);
    if (!document) return std::unexpected(document.error().display());
    cos::PdfResult<cos::Bytes> written = cos::save_document(*document, refresh_save_options());
    if (!written) return std::unexpected(written.error().message());
    return std::move(*written);
}

}  // namespace ts::engine
