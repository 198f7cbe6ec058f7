#pragma once
// Page pictures, page text, the images embedded in pages and printing pages
// as pictures, all rendered outside the session from a frozen copy of what
// the view draws, so that a worker can take it along.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "create/image_export.hpp"
#include "engine/engine.hpp"
#include "print/sheet_layout.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

// What the view draws, detached from the session: later edits do not reach
// it, and it may move to another thread.
struct RenderSnapshot {
    std::vector<std::array<float, 2>> page_sizes;  // displayed width, height in points
    render::RenderOptions options;
    cos::SharedBytes bytes = std::make_shared<const cos::Bytes>();
    std::uint64_t page_count = 0;
};

RenderSnapshot render_snapshot(const Session& session);

// One export job's renderer over a snapshot, used by one thread at a time.
struct PagePictureSource {
    std::vector<std::array<float, 2>> page_sizes;
    std::uint64_t page_count = 0;
    render::PageRenderer renderer;
};

PagePictureSource page_picture_source(const RenderSnapshot& snapshot);

enum class PictureFormat : std::uint8_t { Png = 0, Jpeg = 1, Tiff = 2 };

// The resolution (dots per inch) the renderer really draws a page of
// `size` points at when asked for `dpi`, within its raster limits.
double effective_resolution(std::array<float, 2> size, double dpi);

// The page as a picture file; the resolution is clamped to 18..1200 and JPEG
// and TIFF record the one the pixels were drawn at.
std::expected<cos::Bytes, std::string> export_page_picture(PagePictureSource& source,
                                                           std::uint64_t page, double dpi,
                                                           PictureFormat format,
                                                           std::uint8_t jpeg_quality);

std::expected<std::string, std::string> page_plain_text(PagePictureSource& source,
                                                        std::uint64_t page);

// The pages' texts in the order given, each trimmed at its end and ended by
// a line feed, with a form feed before every page but the first.
std::expected<std::string, std::string> pages_plain_text(PagePictureSource& source,
                                                         std::span<const std::uint64_t> pages);

std::expected<create::PageImageExport, std::string> export_embedded_images(
    const RenderSnapshot& snapshot, std::span<const std::uint64_t> pages, std::uint32_t min_side);

// An image-only PDF with one page per listed page, in list order, all drawn
// at one resolution (the lowest any of them can be drawn at), or the
// failure's text.
std::expected<cos::Bytes, std::string> print_pages_as_images(
    const Session& session, const std::vector<std::uint64_t>& pages,
    const print::ImagePrint& picture, bool hide_comments);

}  // namespace ts::engine
