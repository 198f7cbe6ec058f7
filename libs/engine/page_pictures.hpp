#pragma once
// The pictures of a page for the interface: which placement lies under a
// point, the picture file a placement holds, its pixels for the clipboard,
// and where every picture of a page lies on the displayed page for export.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "create/image_export.hpp"
#include "edit/page_images.hpp"
#include "engine/engine.hpp"
#include "engine/page_display.hpp"

namespace ts::engine {

inline constexpr std::uint64_t kMaxClipboardPixels = 64'000'000;
inline constexpr std::size_t kClipboardDecodeHeap = 256'000'000;
// Forms searched for the picture that stands for them: their own resources
// and those of forms nested up to this many levels below.
inline constexpr std::size_t kFormPictureDepth = 12;

struct ClipboardImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // straight RGBA, rows from the top
};

struct PagePicture {
    cos::SharedBytes bytes;
    std::string extension;                  // "jpg" or "png"
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // on the displayed page
    double width = 0, height = 0;
    double angle = 0;                  // degrees
    std::optional<std::int64_t> mcid;  // of the page's marked content it is drawn in
};

// The topmost placement under the point (page space) that holds a picture.
std::optional<std::uint64_t> image_at_point(const Session& session, std::uint64_t page,
                                            edit::PathPoint point);

// The largest picture among a form's resources and those of its nested forms.
std::optional<cos::Reference> largest_form_picture(const cos::Document& document,
                                                   cos::Reference form);

std::expected<create::ImageFile, std::string> page_image_data(const Session& session,
                                                              std::uint64_t page,
                                                              std::uint64_t image);

std::expected<ClipboardImage, std::string> image_for_clipboard(const Session& session,
                                                               std::uint64_t page,
                                                               std::uint64_t image);

// A picture file decoded to RGBA under the clipboard's pixel and memory
// limits; the decoder's own text for a file it cannot read.
std::expected<ClipboardImage, std::string> decode_clipboard_picture(
    std::span<const std::uint8_t> file);

// The picture files of the image objects one export has met, by object
// number (none for an object that gave no picture): an image placed on many
// pages is encoded once and its bytes shared by every placement.
using ExportedPictures = std::map<std::uint32_t, std::optional<create::ImageFile>>;

// The exported pictures of a page's placements, made one at a time.
class PagePictures {
  public:
    PagePictures(std::vector<edit::ImagePlacement> placements, const cos::Document& document,
                 const PageGeometry& page, double scale, ExportedPictures& exported);
    std::optional<PagePicture> next();

  private:
    std::vector<edit::ImagePlacement> placements_;
    const cos::Document& document_;
    PageGeometry page_;
    double scale_;
    ExportedPictures& exported_;
    std::size_t at_ = 0;
};

// `exported` is shared by the pages of one export.
PagePictures page_pictures_for_export(std::vector<edit::ImagePlacement> placements,
                                      const cos::Document& document, const PageGeometry& page,
                                      double scale, ExportedPictures& exported);

}  // namespace ts::engine
