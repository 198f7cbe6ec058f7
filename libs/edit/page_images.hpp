#pragma once
// The images and forms one page's content draws directly, in drawing order,
// each with where it lies, under which matrix and clip, and at which
// operation: the one lookup behind every image tool.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/image_paths.hpp"
#include "edit/page_content_writing.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

struct ImagePlacement {
    std::optional<cos::Rect> visible_box;  // bounds within the clip box
    cos::Rect clip_box;
    std::string name;  // UTF-8, invalid sequences as U+FFFD
    ClipList clip_paths;
    cos::Rect bounds;  // the outline on the page, not clipped
    cos::Matrix matrix;
    std::size_t stream_index = 0;
    std::size_t operation_index = 0;
    cos::Matrix ctm;
    std::optional<cos::Reference> object;  // none for a direct stream
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool is_form = false;
    // The MCID of the page's marked content the image is drawn in, inside a
    // form the one around the form's "Do"; set by find_page_images_in_forms.
    std::optional<std::int64_t> mcid;
};

EditResult<std::vector<ImagePlacement>> find_page_images(const cos::Document& document,
                                                         std::size_t page);

bool image_contains_point(const ImagePlacement& placement, PathPoint point);

// The parts are joined by page_content_of (page_content_writing.hpp).
std::size_t operation_stream_index(const PageContent& content, const content::Operation& operation);

// The page's content parts, joined and parsed; fails when the content is
// too large to parse.
struct ParsedPage {
    cos::PageEntry entry;
    std::vector<ContentPart> parts;
    PageContent joined;
    std::vector<content::Operation> operations;
    std::size_t skipped = 0;  // damaged bytes the parse passed over
};
EditResult<ParsedPage> parse_page(const cos::Document& document, std::size_t page);
// The same images for the page dictionary's content already joined and
// parsed: its operations are not read again.
EditResult<std::vector<ImagePlacement>> find_page_images(
    const cos::Document& document, const cos::Dictionary& page, const PageContent& joined,
    std::span<const content::Operation> operations);

// A resource dictionary's entry followed through a reference, as a
// dictionary (a stream's dictionary counts); none when it is neither.
std::optional<cos::Dictionary> resolved_entry_dict(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key);

}  // namespace ts::edit
